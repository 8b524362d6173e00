#pragma once

#include <QString>
#include <QStringList>

// The ban list (BANS.qel: nicknames and wildcard patterns) and the anti-spam patterns (AntiSpam.QEL)
// as the protection lists window shows and edits them. The session's ProtectionState keeps them and
// is their only owner; the window shows what it has and asks it for each change.
class IBanLists
{
public:
    virtual ~IBanLists() = default;

    virtual QStringList bannedList() const = 0;
    virtual QStringList antiSpamList() const = 0;
    // Removes the ban at that row (and the ignore that went with it); the removed entry, "" for a
    // bad row.
    virtual QString RemoveBan(int row) = 0;
    // Adds a word unless it is empty, holds a line break or is there already (letter case ignored);
    // true when added.
    virtual bool AddSpamWord(const QString &word) = 0;
    // Removes the word at that row; the removed word, "" for a bad row.
    virtual QString RemoveSpamWord(int row) = 0;
    // The French text of the last refused write of either file ("" when none).
    virtual QString listError() const = 0;
};
