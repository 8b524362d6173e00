/*
 * Stands in for all four interfaces the protection lists window takes, so a test can pass one
 * object four times and then read back what the window did. Calls that change the session's lists
 * edit the public QStringList fields directly. Calls the tests only need to observe are appended
 * to a list or counted. Methods the window tests do not need return fixed values or do nothing.
 */
#pragma once

#include "IBanLists.h"
#include "IInfosHost.h"
#include "IProtections.h"
#include "IQuickNoteSource.h"

#include <QStringList>

// The main window and the session as the protection lists window sees them: it records what is
// asked of it; the ban and anti-spam lists are kept in memory.
class FakeInfosHost : public IInfosHost, public IProtections, public IBanLists, public IQuickNoteSource
{
public:
    QStringList bannedList() const override { return banList; }
    QStringList antiSpamList() const override { return spamList; }
    QString RemoveBan(int row) override
    {
        // The row is recorded before the range check, so even an out-of-range request shows up in
        // removedRows; such a request returns an empty string and leaves banList unchanged.
        removedRows << row;
        return row >= 0 && row < banList.size() ? banList.takeAt(row) : QString();
    }
    bool AddSpamWord(const QString &word) override
    {
        // Empty words and case-insensitive duplicates are refused; for example "SPAM" returns
        // false when "spam" is listed.
        if (word.isEmpty() || spamList.contains(word, Qt::CaseInsensitive))
            return false;
        spamList << word;
        return true;
    }
    QString RemoveSpamWord(int row) override
    {
        return row >= 0 && row < spamList.size() ? spamList.takeAt(row) : QString();
    }
    QString listError() const override { return error; }

    QStringList IgnoreList() const override { return ignores; }
    bool IsIgnored(const QString &alias) const override { return ignores.contains(alias); }
    void ToggleIgnore(const QString &alias) override
    {
        toggled << alias;
        // removeOne returns false when the alias was absent, so the same call adds it; every call
        // is logged in toggled first.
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
    QStringList banList;
    QStringList spamList;
    QList<int> removedRows;
    QString error;
    QStringList notes;
    bool tabSelected = false;
    int sounds = 0;
    int repaints = 0;
};
