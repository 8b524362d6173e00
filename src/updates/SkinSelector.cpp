/*
 * Builds the Skins menu, one checkable item per caption, and keeps the index of the applied skin
 * in m_current and in config.qel. An item's index is its position in m_captions, since the items
 * are added in that order to the exclusive group. load() must run before choose(). The SkinManager
 * is created on the first apply. A single SkinsDownload at a time runs behind a progress dialog,
 * and both are released when it finishes.
 */
#include "SkinSelector.h"

#include "ArchiveExtractor.h"
#include "DataFolder.h"
#include "IniFile.h"
#include "SkinFile.h"
#include "SkinManager.h"
#include "SkinsDownload.h"
#include "StartupSequence.h"
#include "UiMessages.h"

#include <QActionGroup>
#include <QMenu>
#include <QProgressDialog>

using namespace Qt::StringLiterals;

// The menu is the parent, so the selector lives as long as the menu. The exclusive group unchecks
// the other items when one is checked.
SkinSelector::SkinSelector(QMenu *menu, QString folder, QWidget *dialogParent,
                     std::function<void(const QString &)> debug)
    : QObject(menu)
    , m_menu(menu)
    , m_folder(std::move(folder))
    , m_dialogParent(dialogParent)
    , m_debug(std::move(debug))
    , m_group(new QActionGroup(this))
{
    m_group->setExclusive(true);
}

SkinSelector::~SkinSelector() = default;

void SkinSelector::load()
{
    const StartupSequence startup(m_folder);
    const QStringList folders = startup.scanSkins();
    m_captions = StartupSequence::skinCaptions(folders);
    // Old items are deleted on a new load so that indices match the new caption list.
    for (QAction *old : m_group->actions())
        delete old;
    for (int i = 0; i < m_captions.size(); ++i) {
        // The caption is a folder name: no '&' may turn into a hot key.
        QString caption = m_captions[i];
        caption.replace(u'&', u"&&"_s);
        QAction *item = m_menu->addAction(caption);
        item->setCheckable(true);
        item->setActionGroup(m_group);
        // i is captured by value: each item passes its own index.
        connect(item, &QAction::triggered, this, [this, i] { choose(i); });
    }
    // Index 1 is used when config.qel has no [General] skin.
    const int stored =
        IniFile(DataFolder::resolve(m_folder, u"config.qel"_s)).readInteger(u"General"_s, u"skin"_s, 1);
    m_current = StartupSequence::chooseSkin(stored, static_cast<int>(folders.size()));
    apply(m_current);
    // value() gives null for an out-of-range index, and then no item is checked.
    if (QAction *item = m_group->actions().value(m_current))
        item->setChecked(true);
}

void SkinSelector::choose(int index)
{
    // Choosing the applied skin again neither reapplies nor writes.
    if (index == m_current)
        return;
    if (QAction *item = m_group->actions().value(index))
        item->setChecked(true);
    apply(index);
    // A refused write is told to the user by the files' error handler; the choice holds for this run.
    static_cast<void>(
        IniFile(DataFolder::resolve(m_folder, u"config.qel"_s)).writeInteger(u"General"_s, u"skin"_s, index));
    m_current = index;
}

void SkinSelector::apply(int index)
{
    // 0: no skin, 1: the built-in look, 2 and up: the skin.ini of the folder. A folder without a
    // readable skin.ini leaves the platform look; the index is kept all the same.
    const QString skinFile = StartupSequence(m_folder).skinFile(m_captions, index);
    if (!m_manager)
        m_manager = std::make_unique<SkinManager>();
    // A caption recognised as the dark skin gets the built-in dark skin, not the index-based
    // choice.
    if (StartupSequence::isDarkSkin(m_captions, index))
        m_manager->apply(SkinFile::builtInDark());
    else
        m_manager->apply(index, skinFile);
}

void SkinSelector::download(const QString &address)
{
    // QPointer turns null once the download is deleted, so a new download can start only after the
    // previous one's finished handler has run.
    if (m_download) {
        if (m_dialog)
            m_dialog->raise();
        return;
    }
    auto *download = new SkinsDownload(m_folder, address, this);
    m_download = download;
    auto *dialog = new QProgressDialog(u"Etat du téléchargement :"_s, u"Annuler"_s, 0, 100, m_dialogParent,
                                       Qt::Dialog | Qt::WindowStaysOnTopHint);
    dialog->setObjectName(u"bsSkinProgressDialog1"_s);
    dialog->setWindowTitle(u"Téléchargement des skins"_s);
    dialog->setWindowModality(Qt::ApplicationModal);
    // Without these, reaching 100 would hide or reset the dialog before extraction ends and the
    // message appears.
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumDuration(0);
    dialog->setValue(0);
    m_dialog = dialog;
    connect(download, &SkinsDownload::progress, dialog, &QProgressDialog::setValue);
    connect(dialog, &QProgressDialog::canceled, download, &SkinsDownload::cancel);
    connect(download, &SkinsDownload::finished, this, [this, download, dialog](bool, const QString &message) {
        // Cuts the progress and cancel connections, so neither object signals the other while both
        // wait for deletion.
        dialog->disconnect(download);
        dialog->hide();
        dialog->deleteLater();
        download->deleteLater();
        // deleteLater is deferred, so the download's extraction result is still readable here.
        for (const ArchiveExtractor::Refusal &refusal : download->extraction().refused)
            m_debug(u"[Skins] Entrée refusée (%1) : %2"_s.arg(refusal.reason, refusal.entry));
        UiMessages::information(m_dialogParent, message);
    });
    dialog->show();
    download->start();
}
