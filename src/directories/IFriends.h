#pragma once

#include <QString>
#include <QStringList>

// What the command dispatcher asks of the friends window.
class IFriends
{
public:
    virtual ~IFriends() = default;
    // 330: the connected friends of the notify list.
    virtual void SetFriends(const QStringList &params) = 0;
    // 332 with p0 "0" or "-1": details of friends.
    virtual void UpdateFriends(const QStringList &params) = 0;
    // 332 with p0 "1": friends gone.
    virtual void FriendsGone(const QStringList &params) = 0;
    // A 56/58 answer to the presence poll.
    virtual void HandlePollAnswer(const QStringList &params) = 0;
    // Whether the presence poll waits for an answer, and clearing that flag.
    virtual bool PollWaiting() const = 0;
    virtual void ClearPollFlag() = 0;
    // The status edit of the window.
    virtual void ShowStatus(const QString &status) = 0;
    virtual void StopPollTimer() = 0;
    // Loads NOTIFY.qel and starts the poll timer when the session windows open.
    virtual void LoadNotifyList() = 0;
    // Adds a nickname to the notify list (NOTIFY.qel and the list view) unless it is there already,
    // compared without regard to case.
    virtual void AddToNotify(const QString &alias) = 0;
    // Whether a nickname is one of the friends (the answering machine's friends message).
    virtual bool IsFriend(const QString &alias) const = 0;
};
