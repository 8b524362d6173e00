#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

class CommandDispatcher;
class DesktopNotifier;
class INotificationHost;
class IProtections;
class UnreadMailWatcher;
struct TNotifyEvent;

// Turns what the session brings (a private line, a mention of the user's alias in the room, a
// friend's arrival, new unread mail) into desktop notifications, and a click on one into the
// conversation brought forward. It follows what the session publishes, so it only tells about lines
// the program kept: a line of an ignored person, or of a new conversation the screening refused,
// never reaches it. The rules of when are NotificationPolicy's.
class NotificationRouter : public QObject
{
    Q_OBJECT

public:
    // session and mail belong to the main window and outlive the router. A line of a person the
    // protections ignore never notifies.
    NotificationRouter(INotificationHost &host, const IProtections &protections, CommandDispatcher *session,
                       UnreadMailWatcher *mail, QDBusConnection bus = QDBusConnection::sessionBus(),
                       QObject *parent = nullptr);
    ~NotificationRouter() override;

    // Sends through another bus from now on (tests use a bus of their own).
    void useBus(const QDBusConnection &bus);
    DesktopNotifier *notifier() const { return m_notifier; }

    // An unread-mail check ended.
    void mailChecked();
    // The user is in a conversation now: its notification on screen has nothing more to tell.
    void conversationShown(const QString &conversation);

signals:
    // A notification was handed to the notifier (its conversation key).
    void notified(const QString &conversation);

private:
    void makeNotifier(const QDBusConnection &bus);
    void send(const TNotifyEvent &event);
    // A line of another person in an open private conversation.
    void privateLine(const QString &alias, const QString &text);
    // A room line as said (not replayed): notifies when it mentions the user.
    void roomLine(const QString &alias, const QString &text);
    void friendsArrived(const QStringList &aliases);

    INotificationHost &m_host;
    const IProtections &m_protections;
    UnreadMailWatcher *m_mail;
    DesktopNotifier *m_notifier = nullptr;
    qint32 m_lastMailCount = 0;
};
