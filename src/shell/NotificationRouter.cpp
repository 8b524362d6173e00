#include "NotificationRouter.h"

#include "ChatEvents.h"
#include "CommandDispatcher.h"
#include "DesktopNotifier.h"
#include "INotificationHost.h"
#include "IProtections.h"
#include "NotificationPolicy.h"
#include "TCaramail.h"
#include "UnreadMailWatcher.h"

using namespace Qt::StringLiterals;

namespace {

// A room or private text starts with its four style digits.
QString messageText(const QString &text)
{
    return text.mid(4);
}

} // namespace

NotificationRouter::NotificationRouter(INotificationHost &host, const IProtections &protections,
                                       TCaramail *session, const CommandDispatcher &dispatcher,
                                       UnreadMailWatcher *mail, QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_protections(protections)
    , m_dispatcher(dispatcher)
    , m_mail(mail)
{
    makeNotifier(bus);
    if (session)
        connect(session, &TCaramail::OnChatEvent, this, &NotificationRouter::afterEvent);
    if (mail)
        connect(mail, &UnreadMailWatcher::CheckFinished, this, &NotificationRouter::mailChecked);
}

NotificationRouter::~NotificationRouter() = default;

void NotificationRouter::useBus(const QDBusConnection &bus)
{
    delete m_notifier;
    makeNotifier(bus);
}

void NotificationRouter::makeNotifier(const QDBusConnection &bus)
{
    m_notifier = new DesktopNotifier(bus, this);
    connect(m_notifier, &DesktopNotifier::activated, this,
            [this](const QString &conversation) { m_host.bringForward(conversation); });
}

void NotificationRouter::send(const TNotifyEvent &event)
{
    TNotifyContext context;
    context.mainWindowActive = m_host.mainWindowActive();
    context.currentConversation = m_host.currentConversation();
    context.ownAlias = m_host.ownAlias();
    if (m_notifier->notifyEvent(event, context, m_host.switches()))
        emit notified(event.conversation);
}

void NotificationRouter::afterEvent(const ChatEvents::Event &event)
{
    if (const auto *e = std::get_if<ChatEvents::PrivateMessage>(&event)) {
        privateLine(e->ident.toString(), e->alias.toString(), e->text.toString());
    } else if (const auto *e = std::get_if<ChatEvents::RoomMessage>(&event); e && !e->replayed) {
        // A line of the room that names the user (the replay of earlier lines on entering does not).
        const QString alias = e->alias.toString();
        const QString room = m_host.roomName();
        const QString text = messageText(e->text.toString());
        // The user's own lines are no news to them.
        if (!room.isEmpty() && m_dispatcher.forcedRoom().isEmpty() && !m_protections.IsIgnored(alias) &&
            alias != m_host.ownAlias() && m_host.mentionsUser(text, alias))
            send({TNotifyKind::Mention, NotificationPolicy::roomKey(room), alias, text});
    } else if (const auto *e = std::get_if<ChatEvents::FriendPresence>(&event); e && e->kind == "0"_L1) {
        // "0": friends of the notify list who just arrived, "pseudo:..." from p1.
        for (const ChatField &entry : e->params.mid(1)) {
            const QString text = entry.toString();
            const QString alias = text.left(text.indexOf(u':')).left(32);
            if (!alias.isEmpty())
                send({TNotifyKind::FriendArrival, NotificationPolicy::friendKey(alias), alias, {}});
        }
    }
    if (!m_waiting.isEmpty())
        settleWaiting();
}

void NotificationRouter::privateLine(const QString &ident, const QString &alias, const QString &text)
{
    if (CommandDispatcher::isClientAnnouncement(text) || m_protections.IsIgnored(alias))
        return;
    if (m_host.hasPrivateWindow(alias)) {
        send({TNotifyKind::PrivateMessage, NotificationPolicy::privateKey(alias), alias, messageText(text)});
        return;
    }
    // A new conversation opens when the correspondent's profile comes, if the screening lets it.
    if (m_dispatcher.pendingPrivates().isWaiting(ident) &&
        (m_waiting.contains(ident) || m_waiting.size() < MaxWaiting))
        m_waiting.insert(ident, {alias, messageText(text)});
}

void NotificationRouter::settleWaiting()
{
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (m_dispatcher.pendingPrivates().isWaiting(it.key())) {
            ++it;
            continue;
        }
        const Waiting waiting = it.value();
        it = m_waiting.erase(it);
        if (m_host.hasPrivateWindow(waiting.alias))
            send({TNotifyKind::PrivateMessage, NotificationPolicy::privateKey(waiting.alias), waiting.alias,
                  waiting.text});
    }
}

void NotificationRouter::mailChecked()
{
    if (!m_mail)
        return;
    const qint32 count = m_mail->LastUnreadCount();
    const bool more = count > m_lastMailCount;
    m_lastMailCount = count;
    if (more)
        send({TNotifyKind::UnreadMail, NotificationPolicy::mailKey(), u"Messagerie"_s,
              NotificationPolicy::unreadMailText(count)});
}

void NotificationRouter::conversationShown(const QString &conversation)
{
    if (!conversation.isEmpty())
        m_notifier->withdraw(conversation);
}
