#include "FakeNotificationService.h"

using namespace Qt::StringLiterals;

FakeNotificationService::FakeNotificationService(QDBusConnection bus, QStringList capabilities)
    : m_bus(std::move(bus))
    , m_capabilities(std::move(capabilities))
{
}

FakeNotificationService::~FakeNotificationService()
{
    m_bus.unregisterObject(u"/org/freedesktop/Notifications"_s);
    m_bus.unregisterService(u"org.freedesktop.Notifications"_s);
}

bool FakeNotificationService::publish()
{
    return m_bus.registerObject(u"/org/freedesktop/Notifications"_s, this,
                                QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) &&
           m_bus.registerService(u"org.freedesktop.Notifications"_s);
}

uint FakeNotificationService::Notify(const QString &appName, uint replacesId, const QString &icon,
                                     const QString &summary, const QString &body, const QStringList &actions,
                                     const QVariantMap &hints, int timeout)
{
    Received r{appName, replacesId, icon, summary, body, actions, hints, timeout, 0};
    r.id = replacesId != 0 ? replacesId : m_nextId++;
    m_received.append(r);
    QStringList hintTexts;
    for (auto it = hints.cbegin(); it != hints.cend(); ++it)
        hintTexts << it.key() + u'=' +
                         (it.value().metaType().id() == QMetaType::UChar
                              ? QString::number(it.value().toUInt())
                              : it.value().toString());
    m_log
        << u"Notify app=\"%1\" replaces_id=%2 icon=\"%3\" summary=\"%4\" body=\"%5\" actions=[%6] hints={%7} "
           u"expire=%8 -> id %9"_s.arg(appName)
               .arg(replacesId)
               .arg(icon, summary, body, actions.join(u", "_s), hintTexts.join(u", "_s))
               .arg(timeout)
               .arg(r.id);
    return r.id;
}

QStringList FakeNotificationService::GetCapabilities()
{
    m_log << u"GetCapabilities -> [%1]"_s.arg(m_capabilities.join(u", "_s));
    return m_capabilities;
}

void FakeNotificationService::CloseNotification(uint id)
{
    m_closedByClient.append(id);
    m_log << u"CloseNotification id=%1"_s.arg(id);
}

void FakeNotificationService::click(uint id, const QString &action)
{
    m_log << u"(user clicks) ActionInvoked id=%1 action=\"%2\""_s.arg(id).arg(action);
    emit ActionInvoked(id, action);
}

void FakeNotificationService::close(uint id, uint reason)
{
    m_log << u"(desktop closes) NotificationClosed id=%1 reason=%2"_s.arg(id).arg(reason);
    emit NotificationClosed(id, reason);
}
