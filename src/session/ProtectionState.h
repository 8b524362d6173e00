#pragma once

#include "IBanLists.h"
#include "IProtections.h"
#include "ProtectionListFiles.h"

#include <QString>
#include <QStringList>

class CommandDispatcher;
class ISessionPort;

// The user's protections, with one owner: the ignores of this run, the bans kept in BANS.qel and
// the anti-spam patterns of AntiSpam.QEL. Every window asks it (IProtections, IBanLists); the
// session's dispatcher filters received lines by it and publishes its changes (ignoresChanged,
// protectionListsChanged). One's own account name or nickname is never ignored nor banned.
class ProtectionState : public IProtections, public IBanLists
{
public:
    ProtectionState(CommandDispatcher &dispatcher, ISessionPort &session);

    // Whether the alias is the user's own account name or nickname.
    bool isOwn(const QString &alias) const;

    // Exact comparison with the ignores of this run.
    bool IsIgnored(const QString &alias) const override;
    // Exact comparison with the ban list.
    bool IsBanned(const QString &alias) const override;
    // Adds to / removes from the ignores (without telling the service); false when unchanged.
    bool Ignore(const QString &alias);
    bool Unignore(const QString &alias);
    // Ignores or authorises, telling the service with command 18.
    void ToggleIgnore(const QString &alias) override;
    // Bans (ignore + BANS.qel) or lifts a ban (authorise + removed from BANS.qel).
    void ToggleBan(const QString &alias) override;
    // Adds to BANS.qel unless there already (without regard to case), then ignores.
    void AddBan(const QString &alias) override;
    // The friends window's notify list.
    void AddToNotify(const QString &alias) override;

    QStringList IgnoreList() const override { return m_ignored; }

    // Reads BANS.qel and AntiSpam.QEL again (the session's windows open).
    void LoadLists();
    // --- IBanLists -------------------------------------------------------------------------------
    QStringList bannedList() const override { return m_bans; }
    QStringList antiSpamList() const override { return m_antiSpam; }
    QString RemoveBan(int row) override;
    bool AddSpamWord(const QString &word) override;
    QString RemoveSpamWord(int row) override;
    QString listError() const override { return m_listError; }

private:
    // The two files, in the data folder as it is now.
    static ProtectionListFiles files();
    // Reloads BANS.qel, applies a change, saves it and keeps the result; false when unchanged.
    bool changeBans(const QString &alias, bool add);
    void listsChanged();

    CommandDispatcher &m_dispatcher;
    ISessionPort &m_session;
    QStringList m_ignored;
    QStringList m_bans;
    QStringList m_antiSpam;
    QString m_listError;
};
