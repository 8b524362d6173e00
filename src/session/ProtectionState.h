#pragma once

#include "IProtections.h"

#include <QString>
#include <QStringList>

#include <functional>

class CommandDispatcher;
class IProtectionLists;
class ISessionPort;

// The user's protections as every window uses them: the ignores of this run (the dispatcher's
// IgnoreList), the bans kept in BANS.qel and shown by the protection lists window, and the notify
// list of the friends window. One's own account name or nickname is never ignored nor banned.
class ProtectionState : public IProtections
{
public:
    ProtectionState(CommandDispatcher &dispatcher, ISessionPort &session);

    // The protection lists window, which keeps the ban list and the anti-spam patterns while it
    // is open (nullptr when closed).
    void setListsWindow(std::function<IProtectionLists *()> lists) { m_lists = std::move(lists); }
    IProtectionLists *listsWindow() const { return m_lists ? m_lists() : nullptr; }

    // Whether the alias is the user's own account name or nickname.
    bool isOwn(const QString &alias) const;

    // Exact comparison with the ignores of this run.
    bool IsIgnored(const QString &alias) const override;
    // Exact comparison with the ban list of the protection lists window; false without that window.
    bool IsBanned(const QString &alias) const override;
    // Adds to / removes the first entry from the ignores; the room window's members are redrawn.
    void Ignore(const QString &alias);
    void Unignore(const QString &alias);
    // Ignores or authorises, telling the service with command 18.
    void ToggleIgnore(const QString &alias) override;
    // Bans (ignore + BANS.qel) or lifts a ban (authorise + removed from BANS.qel).
    void ToggleBan(const QString &alias) override;
    // Adds to BANS.qel unless there already (without regard to case), then ignores.
    void AddBan(const QString &alias) override;
    // The friends window's notify list.
    void AddToNotify(const QString &alias) override;

    QStringList IgnoreList() const override;

private:
    // Reloads BANS.qel, applies a change, saves it and shows the result; false when unchanged.
    bool changeBans(const QString &alias, bool add);

    CommandDispatcher &m_dispatcher;
    ISessionPort &m_session;
    std::function<IProtectionLists *()> m_lists;
};
