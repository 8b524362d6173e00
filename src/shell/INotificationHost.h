#pragma once

#include "NotificationPolicy.h"

#include <QString>

// What the notification router asks of the main window: the state a notification depends on, and
// bringing a conversation forward when the user clicks its notification. The main window implements
// it; tests use a fake.
class INotificationHost
{
public:
    virtual ~INotificationHost() = default;

    // Whether the main window is the active window of the desktop.
    virtual bool mainWindowActive() const = 0;
    // The conversation the user is in (NotificationPolicy's keys): the selected tab's while the main
    // window is the active window ("" otherwise, and for windows that are no conversation).
    virtual QString currentConversation() const = 0;
    virtual QString ownAlias() const = 0;
    // Whether a room line mentions the user: the one rule the room's view and the Mentions window
    // use too (the nickname, the highlight words).
    virtual bool mentionsUser(const QString &text, const QString &sender) const = 0;
    // The preference switches as saved now.
    virtual TNotifySwitches switches() const = 0;
    // The room the room window shows ("" when there is none).
    virtual QString roomName() const = 0;
    // Brings the main window forward with the window and tab of a conversation.
    virtual void bringForward(const QString &conversation) = 0;
};
