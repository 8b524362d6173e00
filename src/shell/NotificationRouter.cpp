/*
 * Connects the session's private lines, room lines and friend arrivals, and the mail watcher's
 * checks, to a DesktopNotifier. Each becomes a TNotifyEvent keyed by a NotificationPolicy
 * conversation key. send() adds the host's view of the active window, current conversation and own
 * alias, and emits notified only when the notifier takes the event. A click on a notification asks
 * the host to bring that conversation forward, and conversationShown withdraws it.
 */
#include "NotificationRouter.h"

#include "CommandDispatcher.h"
#include "DesktopNotifier.h"
#include "INotificationHost.h"
#include "IProtections.h"
#include "NotificationPolicy.h"
#include "RenderLimits.h"
#include "UnreadMailWatcher.h"

using namespace Qt::StringLiterals;

namespace {

// A room or private text starts with its four style digits.
// The text without its style digits, as a view shows it (a flood's 500,000 characters are not copied).
QString messageText(const QString &text)
{
    // The view avoids copying the whole text before shownText limits its length.
    return RenderLimits::shownText(QStringView(text).mid(4));
}

} // namespace

NotificationRouter::NotificationRouter(INotificationHost &host, const IProtections &protections,
                                       CommandDispatcher *session, UnreadMailWatcher *mail,
                                       QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_protections(protections)
    , m_mail(mail)
{
    makeNotifier(bus);
    if (session) {
        connect(session, &CommandDispatcher::privateLine, this,
                [this](const QString &alias, const QString &text, bool own) {
                    // The session's echo of the user's own private lines carries own set and is
                    // dropped here.
                    if (!own)
                        privateLine(alias, text);
                });
        // roomMessage passes room, text and alias; the room argument is unused because roomLine
        // asks the host for the room shown.
        connect(
            session, &CommandDispatcher::roomMessage, this,
            [this](const QString &, const QString &text, const QString &alias) { roomLine(alias, text); });
        // Queued room texts marked Replayed are past lines shown again, so only new ones can
        // notify.
        connect(session, &CommandDispatcher::roomTextQueued, this, [this](const TSalonText &line) {
            if (!line.Replayed)
                roomLine(line.Pseudo, line.Texte);
        });
        connect(session, &CommandDispatcher::friendsArrived, this, &NotificationRouter::friendsArrived);
    }
    if (mail)
        connect(mail, &UnreadMailWatcher::CheckFinished, this, &NotificationRouter::mailChecked);
}

NotificationRouter::~NotificationRouter() = default;

void NotificationRouter::useBus(const QDBusConnection &bus)
{
    // The old notifier goes first; deleting it also drops its connection to bringForward.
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
    // The notifier decides from the event, this context and the host's switches whether to show
    // it; only then does notified carry the conversation key.
    if (m_notifier->notifyEvent(event, context, m_host.switches()))
        emit notified(event.conversation);
}

void NotificationRouter::privateLine(const QString &alias, const QString &text)
{
    if (!m_protections.IsIgnored(alias))
        send({TNotifyKind::PrivateMessage, NotificationPolicy::privateKey(alias), alias, messageText(text)});
}

void NotificationRouter::roomLine(const QString &alias, const QString &text)
{
    // The user's own lines are no news to them.
    const QString room = m_host.roomName();
    const QString said = messageText(text);
    // A room line notifies only with a room shown, a sender neither ignored nor the user, and a
    // text the host judges to mention the user.
    if (!room.isEmpty() && !m_protections.IsIgnored(alias) && alias != m_host.ownAlias() &&
        m_host.mentionsUser(said, alias))
        send({TNotifyKind::Mention, NotificationPolicy::roomKey(room), alias, said});
}

void NotificationRouter::friendsArrived(const QStringList &aliases)
{
    // Each arriving friend gets a notification of their own, keyed by their alias.
    for (const QString &alias : aliases)
        send({TNotifyKind::FriendArrival, NotificationPolicy::friendKey(alias), alias, {}});
}

void NotificationRouter::mailChecked()
{
    if (!m_mail)
        return;
    const qint32 count = m_mail->LastUnreadCount();
    // Only a rise notifies: from 0, counts 2 then 5 both notify; a later 5 or 3 does not, and
    // after 3 a 4 notifies again.
    const bool more = count > m_lastMailCount;
    m_lastMailCount = count;
    if (more)
        send({TNotifyKind::UnreadMail, NotificationPolicy::mailKey(), u"Messagerie"_s,
              NotificationPolicy::unreadMailText(count)});
}

void NotificationRouter::conversationShown(const QString &conversation)
{
    // An empty key names no conversation, so nothing is withdrawn.
    if (!conversation.isEmpty())
        m_notifier->withdraw(conversation);
}
