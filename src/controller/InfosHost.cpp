/*
 * Adapts the main window to the interface the protection lists window uses. Most calls forward to
 * it. HasQuickNote builds a QuickNotes over the data folder on each call, and renderOptions
 * rebuilds the options from the configuration on each call, so the host keeps no state of its own.
 */
#include "InfosHost.h"

#include "QuickNotes.h"
#include "TMDITab.h"
#include "Tform_main.h"

using namespace Qt::StringLiterals;

InfosHost::InfosHost(Tform_main &main)
    : m_main(main)
{
}

QStringList InfosHost::ignoreList() const
{
    return m_main.IgnoreList();
}

bool InfosHost::IsIgnored(const QString &alias) const
{
    return m_main.IsIgnored(alias);
}

void InfosHost::ToggleIgnore(const QString &alias)
{
    m_main.ToggleIgnore(alias);
}

void InfosHost::AddBan(const QString &alias)
{
    m_main.AddBan(alias);
}

bool InfosHost::HasQuickNote(const QString &pseudo) const
{
    // A fresh QuickNotes over the current data folder is made for each check; none is kept.
    return QuickNotes(m_main.DataFolder()).HasQuickNote(pseudo);
}

void InfosHost::PlayNotifySound()
{
    m_main.PlayGeneralSound(u"Notify"_s);
}

bool InfosHost::isInfosTabSelected() const
{
    QWidget *infos = m_main.SessionWindow(TChildKind::Infos);
    // Selected only when the Infos window exists and its tab is the current one.
    return infos && m_main.MDITab()->currentIndex() == m_main.MDITab()->indexOfWidget(infos);
}

void InfosHost::repaintTabs()
{
    m_main.repaintTabs();
}

QString InfosHost::dataFolder() const
{
    return m_main.DataFolder();
}

QString InfosHost::currentTime() const
{
    return m_main.currentTime();
}

TRenderOptions InfosHost::renderOptions() const
{
    return TRenderOptions::fromConfig(m_main.Config());
}
