#pragma once

#include "IInfosHost.h"
#include "IProtections.h"
#include "IQuickNoteSource.h"

#include <QStringList>

// The main window as the protection lists window sees it: it records what is asked of it.
class FakeInfosHost : public IInfosHost, public IProtections, public IQuickNoteSource
{
public:
    QStringList IgnoreList() const override { return ignores; }
    bool IsIgnored(const QString &alias) const override { return ignores.contains(alias); }
    void ToggleIgnore(const QString &alias) override
    {
        toggled << alias;
        if (!ignores.removeOne(alias))
            ignores << alias;
    }
    void AddBan(const QString &alias) override { bans << alias; }
    bool IsBanned(const QString &) const override { return false; }
    void ToggleBan(const QString &) override {}
    void AddToNotify(const QString &) override {}
    bool HasQuickNote(const QString &pseudo) const override { return notes.contains(pseudo); }
    QString quickNoteText(const QString &) const override { return {}; }
    void PlayNotifySound() override { ++sounds; }
    bool isInfosTabSelected() const override { return tabSelected; }
    void repaintTabs() override { ++repaints; }
    QString dataFolder() const override { return folder; }
    QString currentTime() const override { return u"12:34:56"_qs; }

    QString folder;
    QStringList ignores;
    QStringList toggled;
    QStringList bans;
    QStringList notes;
    bool tabSelected = false;
    int sounds = 0;
    int repaints = 0;
};
