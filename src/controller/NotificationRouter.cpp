/*
 * Turns chat commands and unread-mail checks into desktop notifications. afterCommand picks out
 * private lines, room lines that name the user and friend arrivals. send fills each event with the
 * host's current context and hands it to the notifier, then emits notified when the notifier
 * reports it shown. A private line from someone without a window is parked in m_waiting while the
 * dispatcher waits for that person's profile. It is sent after a later command, once the wait is
 * over and the window exists. Clicking a notification asks the host to bring its conversation
 * forward.
 */
#include "NotificationRouter.h"

#include "ChatCommands.h"
#include "CommandDispatcher.h"
#include "DesktopNotifier.h"
#include "INotificationHost.h"
#include "NotificationPolicy.h"
#include "TCaramail.h"
#include "UnreadMailWatcher.h"

using namespace Qt::StringLiterals;

namespace {

using In = ChatCommands::In;

QString field(const QStringList &p, int i)
{
    // An index past the end gives an empty string, so short commands never read out of range.
    return i < p.size() ? p.at(i) : QString();
}

// A room or private text starts with its four style digits.
QString messageText(const QString &text)
{
    // For example "1234salut" gives "salut"; a text shorter than four characters gives an empty
    // string.
    return text.mid(4);
}

} // namespace

NotificationRouter::NotificationRouter(INotificationHost &host, TCaramail *session,
                                       const CommandDispatcher &dispatcher, UnreadMailWatcher *mail,
                                       QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_dispatcher(dispatcher)
    , m_mail(mail)
{
    // A null session or mail watcher only leaves that source unconnected; the notifier is always
    // made.
    makeNotifier(bus);
    if (session)
        connect(session, &TCaramail::OnChatCommande, this, &NotificationRouter::afterCommand);
    if (mail)
        connect(mail, &UnreadMailWatcher::CheckFinished, this, &NotificationRouter::mailChecked);
}

NotificationRouter::~NotificationRouter() = default;

void NotificationRouter::useBus(const QDBusConnection &bus)
{
    // Deleting the old notifier drops its activated connection, so clicks on its notifications no
    // longer reach the host.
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
    // The context is read at sending time, so the window's activity and selected tab are those of
    // this moment.
    if (m_notifier->notifyEvent(event, context, m_host.switches()))
        emit notified(event.conversation);
}

void NotificationRouter::afterCommand(const QString &commande, const QStringList &p)
{
    switch (ChatCommands::codeOf(commande)) {
    case int(In::PrivateMessage):
        // Fields 0, 2 and 3 carry the identifier, the alias and the styled text.
        privateLine(field(p, 0), field(p, 2), field(p, 3));
        break;
    case int(In::RoomMessage): {
        // A line of the room that names the user (the replay of earlier lines on entering does not).
        const QString alias = field(p, 2);
        const QString room = m_host.roomName();
        const QString text = messageText(field(p, 3));
        // Skipped when there is no room, a forced room is set, the author is ignored, or the text
        // does not mention the user's alias.
        if (room.isEmpty() || !m_dispatcher.ForcedRoom.isEmpty() || m_host.isIgnored(alias) ||
            !NotificationPolicy::mentions(text, m_host.ownAlias()))
            break;
        send({TNotifyKind::Mention, NotificationPolicy::roomKey(room), alias, text});
        break;
    }
    case int(In::FriendPresence):
        // "0": friends of the notify list who just arrived, "pseudo:..." from p1.
        if (field(p, 0) == u"0"_s) {
            // Entries start at index 1; index 0 holds the "0" marker.
            for (qsizetype i = 1; i < p.size(); ++i) {
                const QString entry = p.at(i);
                // The alias is the text before the first colon, cut to 32 characters: "bob:x"
                // gives "bob". An entry with no colon is used whole, since left(-1) keeps all of
                // it.
                const QString alias = entry.left(entry.indexOf(u':')).left(32);
                if (!alias.isEmpty())
                    send({TNotifyKind::FriendArrival, NotificationPolicy::friendKey(alias), alias, {}});
            }
        }
        break;
    default:
        break;
    }
    // Every command, of any code, gives parked lines a chance to settle, so the one that ends a
    // profile wait also releases them.
    if (!m_waiting.isEmpty())
        settleWaiting();
}

void NotificationRouter::privateLine(const QString &ident, const QString &alias, const QString &text)
{
    // Client announcements and ignored senders never notify.
    if (CommandDispatcher::isClientAnnouncement(text) || m_host.isIgnored(alias))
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
    // erase returns the next iterator, so the loop advances without using an invalidated one.
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (m_dispatcher.pendingPrivates().isWaiting(it.key())) {
            ++it;
            continue;
        }
        const Waiting waiting = it.value();
        it = m_waiting.erase(it);
        // If the wait ended without a window, for example because screening refused it, the parked
        // line is dropped.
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
    // Only a rise notifies. Counts 3 then 5 notify; 5 then 2 do not, but 2 is stored, so a later 4
    // notifies.
    const bool more = count > m_lastMailCount;
    m_lastMailCount = count;
    if (more)
        send({TNotifyKind::UnreadMail, NotificationPolicy::mailKey(), u"Messagerie"_s,
              NotificationPolicy::unreadMailText(count)});
}

void NotificationRouter::conversationShown(const QString &conversation)
{
    // An empty key withdraws nothing.
    if (!conversation.isEmpty())
        m_notifier->withdraw(conversation);
}
