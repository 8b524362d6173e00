#pragma once

#include "ChatEvents.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class CommandDispatcher;
class DesktopNotifier;
class INotificationHost;
class IProtections;
class TCaramail;
class UnreadMailWatcher;
struct TNotifyEvent;

// Turns what the session brings (a private line, a mention of the user's alias in the room, a
// friend's arrival, new unread mail) into desktop notifications, and a click on one into the
// conversation brought forward. It reads each received line after the command dispatcher has
// handled it, so it only tells about lines the program kept: a line of an ignored person, or of a
// new conversation the screening refused, never notifies. The rules of when are NotificationPolicy's.
class NotificationRouter : public QObject
{
    Q_OBJECT

public:
    // session, dispatcher and mail belong to the main window and outlive the router; the router's
    // connection to the session must come after the dispatcher's. A line of a person the protections
    // ignore never notifies.
    NotificationRouter(INotificationHost &host, const IProtections &protections, TCaramail *session,
                       const CommandDispatcher &dispatcher, UnreadMailWatcher *mail,
                       QDBusConnection bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);
    ~NotificationRouter() override;

    // Sends through another bus from now on (tests use a bus of their own).
    void useBus(const QDBusConnection &bus);
    DesktopNotifier *notifier() const { return m_notifier; }

    // One received line, after the dispatcher.
    void afterEvent(const ChatEvents::Event &event);
    // An unread-mail check ended.
    void mailChecked();
    // The user is in a conversation now: its notification on screen has nothing more to tell.
    void conversationShown(const QString &conversation);

    // New conversations whose first lines wait for the correspondent's profile (bounded).
    int waitingCount() const { return int(m_waiting.size()); }
    static constexpr int MaxWaiting = 32;

signals:
    // A notification was handed to the notifier (its conversation key).
    void notified(const QString &conversation);

private:
    struct Waiting {
        QString alias;
        QString text;
    };
    void makeNotifier(const QDBusConnection &bus);
    void send(const TNotifyEvent &event);
    void privateLine(const QString &ident, const QString &alias, const QString &text);
    void settleWaiting();

    INotificationHost &m_host;
    const IProtections &m_protections;
    const CommandDispatcher &m_dispatcher;
    UnreadMailWatcher *m_mail;
    DesktopNotifier *m_notifier = nullptr;
    QHash<QString, Waiting> m_waiting; // identifier -> the newest line of a conversation not open yet
    qint32 m_lastMailCount = 0;
};
