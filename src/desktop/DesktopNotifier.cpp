/*
 * Sends one desktop notification per conversation over the freedesktop notification interface, and
 * every call is asynchronous. notify() sends at once unless a Notify of the same conversation
 * still waits for its id; in that case the newest request is parked in m_queued. answered()
 * records the id in both m_ids and m_keys, which mirror each other, then sends the parked request
 * so that it replaces the notification just shown. The service's ActionInvoked and
 * NotificationClosed signals are matched back to a conversation through m_keys, and forget()
 * clears an id from both maps.
 */
#include "DesktopNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

const QString kInterface = u"org.freedesktop.Notifications"_s;
// A request that the service leaves unanswered fails after this long instead of waiting forever.
constexpr int kCallTimeoutMs = 10000;

// Builds a method call to the service's fixed name, path and interface; callers append the
// arguments with operator<<.
QDBusMessage call(const QString &method)
{
    return QDBusMessage::createMethodCall(QString::fromUtf16(DesktopNotifier::ServiceName),
                                          QString::fromUtf16(DesktopNotifier::ObjectPath), kInterface,
                                          method);
}

} // namespace

DesktopNotifier::DesktopNotifier(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
    const QString service = QString::fromUtf16(ServiceName);
    const QString path = QString::fromUtf16(ObjectPath);
    // The SLOT signatures must match the D-Bus argument types of each signal, (uint, string) and
    // (uint, uint), or the connection does not deliver.
    m_bus.connect(service, path, kInterface, u"ActionInvoked"_s, this, SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(service, path, kInterface, u"NotificationClosed"_s, this,
                  SLOT(onNotificationClosed(uint, uint)));

    // Bodies are escaped unless the service says it shows them as plain text.
    auto *watcher =
        new QDBusPendingCallWatcher(m_bus.asyncCall(call(u"GetCapabilities"_s), kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<QStringList> reply = *w;
        // An invalid reply (no service, an error or the timeout) leaves m_bodyMarkup at true, so
        // bodies stay escaped; notifications sent before the answer also use that default.
        if (reply.isValid())
            m_bodyMarkup = reply.value().contains(u"body-markup"_s);
        w->deleteLater();
    });
}

bool DesktopNotifier::notifyEvent(const TNotifyEvent &event, const TNotifyContext &context,
                                  const TNotifySwitches &switches)
{
    if (!NotificationPolicy::shouldNotify(event, context, switches))
        return false;
    notify(event.conversation, event.sender, NotificationPolicy::body(event));
    return true;
}

void DesktopNotifier::notify(const QString &conversation, const QString &summary, const QString &body)
{
    const Request request{summary, body};
    // Until the service gives the id of the conversation's first notification, a newer line waits:
    // sent at once it would make a second notification instead of replacing the first.
    if (m_pending.contains(conversation)) {
        // insert overwrites an earlier queued request: lines A, B and C arriving while A's Notify
        // waits send A and then C, and B is never shown.
        m_queued.insert(conversation, request);
        return;
    }
    send(conversation, request);
}

void DesktopNotifier::send(const QString &conversation, const Request &request)
{
    // 0 when the conversation has nothing on screen, which asks the service for a new
    // notification.
    const quint32 replaces = m_ids.value(conversation);
    QVariantMap hints;
    hints.insert(u"desktop-entry"_s, QString::fromUtf16(IconName));
    hints.insert(u"category"_s,
                 conversation == NotificationPolicy::mailKey() ? u"email.arrived"_s : u"im.received"_s);
    hints.insert(u"urgency"_s, QVariant::fromValue(uchar(1)));
    QDBusMessage message = call(u"Notify"_s);
    // Notify's arguments in order: application name, replaced id, icon, summary, body, actions as
    // key and label pairs, hints, and the expiry timeout, where -1 leaves it to the server.
    message << QString::fromUtf16(AppName) << replaces << QString::fromUtf16(IconName) << request.summary
            << (m_bodyMarkup ? NotificationPolicy::escapeMarkup(request.body) : request.body)
            << QStringList{u"default"_s, u"Ouvrir"_s} << hints << qint32(-1);
    // Marked pending before the call, so a notify() made while it waits is queued.
    m_pending.insert(conversation, true);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, conversation](QDBusPendingCallWatcher *w) { answered(conversation, w); });
}

void DesktopNotifier::answered(const QString &conversation, QDBusPendingCallWatcher *watcher)
{
    // deleteLater rather than delete, because this runs inside the watcher's own finished signal.
    watcher->deleteLater();
    m_pending.remove(conversation);
    const QDBusPendingReply<uint> reply = *watcher;
    // On failure the old id is forgotten, so the next notify() starts a new notification, and the
    // queued line is dropped unsent.
    if (!reply.isValid()) {
        forget(m_ids.value(conversation));
        m_queued.remove(conversation);
        emit failed(conversation, reply.error().message());
        return;
    }
    const quint32 id = reply.value();
    const quint32 previous = m_ids.value(conversation);
    // The service may answer a replace with a new id; the old id's reverse entry goes, so a late
    // click or close on it no longer maps to the conversation.
    if (previous != 0 && previous != id)
        m_keys.remove(previous);
    m_ids.insert(conversation, id);
    m_keys.insert(id, conversation);
    emit shown(conversation, id);
    if (const auto it = m_queued.constFind(conversation); it != m_queued.cend()) {
        const Request next = *it;
        m_queued.erase(it);
        // send() marks the conversation pending again, so lines arriving meanwhile queue again.
        send(conversation, next);
    }
}

void DesktopNotifier::withdraw(const QString &conversation)
{
    // A Notify still waiting for its answer is shown anyway; only the queued line is dropped.
    m_queued.remove(conversation);
    const quint32 id = m_ids.value(conversation);
    if (id == 0)
        return;
    forget(id);
    QDBusMessage message = call(u"CloseNotification"_s);
    message << id;
    m_bus.call(message, QDBus::NoBlock);
}

void DesktopNotifier::onActionInvoked(uint id, const QString &actionKey)
{
    const auto it = m_keys.constFind(id);
    // Clicks on ids not recorded here, such as forgotten ones, and actions other than "default"
    // are ignored.
    if (it == m_keys.cend() || actionKey != u"default"_s)
        return;
    emit activated(*it);
}

void DesktopNotifier::onNotificationClosed(uint id, uint)
{
    // Every close reason drops the mapping, so the next notify() creates a notification instead of
    // replacing a vanished id.
    forget(id);
}

void DesktopNotifier::forget(quint32 id)
{
    if (id == 0)
        return;
    const QString conversation = m_keys.take(id);
    // The forward entry goes only if it still holds this id, since the conversation may already
    // have a newer one.
    if (!conversation.isEmpty() && m_ids.value(conversation) == id)
        m_ids.remove(conversation);
}
