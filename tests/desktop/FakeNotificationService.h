#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// A notification service of the test's own, exported on a private bus as
// org.freedesktop.Notifications: it keeps every request it receives and can click and close its
// notifications the way a desktop does.
class FakeNotificationService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Received {
        QString appName;
        uint replacesId = 0;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout = 0;
        uint id = 0; // the id answered
    };

    explicit FakeNotificationService(QDBusConnection bus,
                                     QStringList capabilities = {QStringLiteral("body"),
                                                                 QStringLiteral("body-markup"),
                                                                 QStringLiteral("actions")});
    ~FakeNotificationService() override;
    // Exports the object and takes the service name; false when the bus refuses.
    bool publish();

    const QList<Received> &received() const { return m_received; }
    QList<uint> closedByClient() const { return m_closedByClient; }
    // What the service was asked, one readable line per request.
    QStringList log() const { return m_log; }

    // The user clicks a notification / the desktop closes it.
    void click(uint id, const QString &action = QStringLiteral("default"));
    void close(uint id, uint reason = 2);

public slots:
    uint Notify(const QString &appName, uint replacesId, const QString &icon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout);
    QStringList GetCapabilities();
    void CloseNotification(uint id);

signals:
    void ActionInvoked(uint id, const QString &actionKey);
    void NotificationClosed(uint id, uint reason);

private:
    QDBusConnection m_bus;
    QStringList m_capabilities;
    QList<Received> m_received;
    QList<uint> m_closedByClient;
    QStringList m_log;
    uint m_nextId = 1;
};
