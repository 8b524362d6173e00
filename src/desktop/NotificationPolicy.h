#pragma once

#include <QString>

struct TConfig;

// What can become a desktop notification.
enum class TNotifyKind {
    PrivateMessage, // a line in a private conversation
    Mention,        // the user's alias in a room message
    FriendArrival,  // a friend of the notify list arrives
    UnreadMail,     // the mailbox has unread mail
};

// The preference switches of the four kinds ([General] NotifPrive, NotifMention, NotifAmis, NotifMail).
struct TNotifySwitches {
    bool prive = true;
    bool mention = true;
    bool amis = true;
    bool mail = true;

    static TNotifySwitches fromConfig(const TConfig &config);
};

// One thing that happened, as the main window hands it over.
struct TNotifyEvent {
    TNotifyKind kind = TNotifyKind::PrivateMessage;
    QString conversation; // key of the conversation it belongs to (the keys below)
    QString sender;       // who: the summary of the notification
    QString text;         // what arrived, plain text
};

// The state of the program when the event arrives.
struct TNotifyContext {
    bool mainWindowActive = false;
    QString currentConversation; // key of the conversation the user is in ("" none)
    QString ownAlias;            // the user's own lines never notify
};

// When a desktop notification is sent and what it says. Pure rules: no bus, no window.
class NotificationPolicy
{
public:
    // Sent only when its kind is switched on, the main window is not the active window, the event
    // does not belong to the conversation the user is in, and it does not come from the user.
    static bool shouldNotify(const TNotifyEvent &event, const TNotifyContext &context,
                             const TNotifySwitches &switches);

    // The first words of a text on one line: blanks and line breaks folded, at most maxWords words
    // and maxChars characters, "…" where it was cut.
    static QString firstWords(const QString &text, int maxWords = 12, int maxChars = 100);
    // Plain text for a service that may read markup: &, < and > become entities.
    static QString escapeMarkup(const QString &text);

    // The body of a notification of an event.
    static QString body(const TNotifyEvent &event);
    static QString friendArrivalText();
    static QString unreadMailText(int count);

    // Conversation keys: one per private correspondent, per room, the friends window and the mailbox.
    static QString privateKey(const QString &alias);
    static QString roomKey(const QString &room);
    static QString friendKey(const QString &alias);
    static QString mailKey();
};
