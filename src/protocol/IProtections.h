#pragma once

#include <QString>
#include <QStringList>

// The user's protections against other people, as every window with people in it uses them: the
// ignores of this session, the bans kept in BANS.qel, and the notify list of the friends. The
// session's ProtectionState implements it; tests use fakes.
class IProtections
{
public:
    virtual ~IProtections() = default;

    // Exact comparison with the ignores of this session, and with the ban list.
    virtual bool IsIgnored(const QString &alias) const = 0;
    virtual bool IsBanned(const QString &alias) const = 0;
    // The ignores of this session.
    virtual QStringList IgnoreList() const = 0;
    // Ignores or authorises, telling the service.
    virtual void ToggleIgnore(const QString &alias) = 0;
    // Bans (ignore and BANS.qel) or lifts a ban (authorise and removed from BANS.qel).
    virtual void ToggleBan(const QString &alias) = 0;
    // Adds to BANS.qel unless there already (without regard to case), then ignores. The protection
    // lists window is shown the new ban list.
    virtual void AddBan(const QString &alias) = 0;
    // Adds to the friends' notify list.
    virtual void AddToNotify(const QString &alias) = 0;
};
