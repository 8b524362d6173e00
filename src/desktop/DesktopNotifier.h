#pragma once

#include "NotificationPolicy.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>

class QDBusPendingCallWatcher;

// Sends desktop notifications through the freedesktop notification service
// (org.freedesktop.Notifications on the session bus).
//
// One notification per conversation: a new one replaces the conversation's previous notification
// (its id goes back as replaces_id), and a click on it (the "default" action) is reported by
// activated() with the conversation's key. Every call is asynchronous: nothing waits for the
// service, and a missing service only costs a failed() signal.
class DesktopNotifier : public QObject
{
    Q_OBJECT

public:
    static constexpr const char16_t *ServiceName = u"org.freedesktop.Notifications";
    static constexpr const char16_t *ObjectPath = u"/org/freedesktop/Notifications";
    static constexpr const char16_t *AppName = u"Orbelia";
    static constexpr const char16_t *IconName = u"fr.orbelia.Orbelia";

    explicit DesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);

    // Applies the rules of NotificationPolicy and sends the notification when they allow it.
    // True when one was sent.
    bool notifyEvent(const TNotifyEvent &event, const TNotifyContext &context,
                     const TNotifySwitches &switches);

    // Shows (or replaces) the notification of a conversation. summary and body are plain text.
    void notify(const QString &conversation, const QString &summary, const QString &body);
    // Takes the conversation's notification down (the user went to the conversation).
    void withdraw(const QString &conversation);

    // The id the service gave to the conversation's notification on screen (0 when none).
    quint32 notificationId(const QString &conversation) const { return m_ids.value(conversation); }
    // Whether a request of the conversation still waits for the service's answer.
    bool isPending(const QString &conversation) const { return m_pending.contains(conversation); }
    // Whether the service reads markup in bodies (unknown counts as yes: the body is escaped).
    bool bodyMarkup() const { return m_bodyMarkup; }

signals:
    // The user clicked the notification of a conversation.
    void activated(const QString &conversation);
    // The service showed a notification (its id).
    void shown(const QString &conversation, quint32 id);
    // The service could not be reached or refused; the conversation's notification is forgotten.
    void failed(const QString &conversation, const QString &error);

private slots:
    void onActionInvoked(uint id, const QString &actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    struct Request {
        QString summary;
        QString body;
    };
    void send(const QString &conversation, const Request &request);
    void answered(const QString &conversation, QDBusPendingCallWatcher *watcher);
    void forget(quint32 id);

    QDBusConnection m_bus;
    bool m_bodyMarkup = true;
    QHash<QString, quint32> m_ids;    // conversation -> id on screen
    QHash<quint32, QString> m_keys;   // id on screen -> conversation
    QHash<QString, bool> m_pending;   // conversations whose Notify waits for its id
    QHash<QString, Request> m_queued; // the newest line of a conversation that waits
};
