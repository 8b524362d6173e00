#include "CommandDispatcher.h"

#include "ChatCommands.h"
#include "ChatGroups.h"
#include "ChatLineCodec.h"
#include "ChatLineView.h"
#include "ISessionPort.h"
#include "TChatIdentity.h"
#include "TConfig.h"

#include <QTime>

using namespace Qt::StringLiterals;
using ChatCommands::In;

namespace {

// Style of the protection log's notices.
constexpr int NoticeStyle = 38;

template <class... Handlers> struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

} // namespace

CommandDispatcher::CommandDispatcher(ISessionPort &session, const TConfig &config, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_config(config)
    , m_cache(session)
    , m_presence(m_cache, session)
    , m_protection(*this, session)
{
    m_cache.setSizeObserver([this](int n) { emit statusPanelChanged(5, u"Cache : "_s + QString::number(n)); });
    m_correspondents.setObserver([this](const PrivateCorrespondents::Change &c) { correspondentChanged(c); });
    m_members.setIgnoreTest([this](const QString &alias) { return m_protection.IsIgnored(alias); });
    // The members take their places again before anyone who follows the ignore list hears of it.
    connect(this, &CommandDispatcher::ignoresChanged, &m_members, &MemberModel::refreshIgnored);
}

QString CommandDispatcher::currentTime() const
{
    return m_clock ? m_clock() : QTime::currentTime().toString(u"hh:mm:ss"_s);
}

namespace {

bool isSearch(const QString &line)
{
    return line.startsWith(u"56\t"_s) || line.startsWith(u"58\t"_s);
}

// The people a member list or a search answer names, as (identifier, nickname) pairs: fields at
// `identAt` and `aliasAt` of each group of `size` fields from `first`.
template <class Visit>
void eachPerson(const QStringList &p, qsizetype first, qsizetype size, qsizetype identAt, qsizetype aliasAt,
                Visit visit)
{
    for (qsizetype at = first; at + aliasAt < p.size(); at += size)
        visit(p.at(at + identAt), p.at(at + aliasAt));
}

} // namespace

void CommandDispatcher::SendLine(const QString &line)
{
    if (!m_cache.NotInChat() && isSearch(line))
        m_searchOwners.append(QString());
    m_cache.SendLine(line);
}

QString CommandDispatcher::roomDisplayName(const QString &roomKey)
{
    QString name = roomKey;
    name.replace(u'#', u' ');
    if (name.endsWith(u" 0"_s))
        name.chop(2);
    return name;
}

int CommandDispatcher::JoinRoom(const QString &room, const QString &kind)
{
    if (room.isEmpty())
        return -1;
    SendLine(u"40\t"_s + ChatCommands::field(room) + u'\t' + kind);
    m_lastRoom = room;
    m_lastRoomKind = kind;
    m_session.Identity().setSalon(room);
    return 1;
}

QString CommandDispatcher::conversationWith(const QString &ident, const QString &alias) const
{
    const QString who = alias.isEmpty() ? m_correspondents.aliasOf(ident) : alias;
    return m_correspondents.isOpen(who) ? who : QString();
}

void CommandDispatcher::openConversation(const QString &ident, const QString &alias, bool userOpened,
                                         const QString &text, bool echo, const QString &ville, const QString &sexe,
                                         const QString &age)
{
    // A conversation that is already open (the same person with a new identifier) shows the line.
    if (hasConversation(ident, alias)) {
        if (!text.isEmpty())
            emit privateLine(alias, text, echo);
        return;
    }
    // The echo of a line the user wrote is a conversation the user opened: no filter answers it.
    if (m_screening && !m_screening(ident, alias, userOpened || echo, text, sexe))
        return;
    // An empty text is a conversation the user opened.
    const bool byUser = userOpened || text.isEmpty();
    emit statisticCounted(byUser ? u"NbrPvEnvoye"_s : u"NbrPvRecu"_s);
    emit conversationOpened(ident, alias, byUser, ville, sexe, age);
    // The session keeps who the correspondent is on this connection while the conversation is open;
    // its window, there now, is told where things stand.
    m_correspondents.open(alias);
    if (!text.isEmpty())
        emit privateLine(alias, text, echo);
}

void CommandDispatcher::RequestPrivateWith(const QString &ident, const QString &alias)
{
    if (ident.isEmpty())
        return;
    m_pending.request(ident, alias);
    SendLine(ChatCommands::profileRequest(ident));
}

void CommandDispatcher::privateWindowClosed(const QString &alias)
{
    m_correspondents.close(alias);
}

void CommandDispatcher::lookFor(const QString &alias)
{
    if (m_correspondents.want(alias))
        lookUpCorrespondents(true);
}

void CommandDispatcher::lookUpCorrespondents(bool withWanted)
{
    if (!m_inRoom || m_cache.NotInChat())
        return;
    for (const QString &alias : m_correspondents.takeLookups(withWanted)) {
        m_searchOwners.append(alias);
        m_cache.SendLine(ChatCommands::searchByNick(alias, u"-2"_s, u"-2"_s));
    }
}

void CommandDispatcher::correspondentChanged(const PrivateCorrespondents::Change &c)
{
    using State = PrivateCorrespondents::State;
    if (m_correspondents.isOpen(c.alias)) {
        emit correspondentStateChanged(c.alias, c.now);
        if (!c.opened && c.now == State::Present && (c.before == State::Absent || c.newIdent))
            emit correspondentBack(c.alias);
        // Not found after a reconnection (a departure the service announced is told by its own
        // line).
        if (!c.opened && c.now == State::Absent && c.before == State::Searching)
            emit correspondentLeft(c.alias);
    }
    // The service lets through, in the mode without new conversations, the people it was told
    // about: the correspondent's new identifier too.
    if (c.now == State::Present && (c.before != State::Present || c.newIdent) && !c.opened &&
        m_presence.mode() == PresenceModes::Mode::NoNewPrivates)
        SendLine(ChatCommands::keepPrivate(m_correspondents.currentIdent(c.alias)));
    if (c.now == State::Searching)
        lookUpCorrespondents(false);
}

void CommandDispatcher::forgetRequests()
{
    m_inRoom = false;
    m_pending.clear();
    for (const QString &owner : std::as_const(m_searchOwners)) {
        if (!owner.isEmpty())
            m_correspondents.lookupLost(owner);
    }
    m_searchOwners.clear();
    m_correspondents.connectionStarting();
}

bool CommandDispatcher::mayAnswerFilter(const QString &alias)
{
    if (m_filterReplied.contains(alias))
        return false;
    m_filterReplied.append(alias);
    return true;
}

// --- Events --------------------------------------------------------------------------------------

void CommandDispatcher::SessionConnectStarting()
{
    m_cache.setNotInChat(true);
    m_cache.resetDirectCount();
    // A loss noticed before this connect belongs to the connection it replaces.
    m_cache.forgetLoss();
    // Every identifier and every question belong to the connection that ends.
    forgetRequests();
}

void CommandDispatcher::ChatConnectionLost()
{
    if (!m_cache.NotInChat())
        m_cache.connectionLost();
    forgetRequests();
}

void CommandDispatcher::UserDisconnected()
{
    m_sessionOpen = false;
    // Out of the chat, nobody is in a room with the user.
    m_members.clear();
    m_forcedRoom.clear();
    m_forcedToggle = false;
    // Nothing goes out until the next welcome; the cache is kept. Leaving the chat first means the
    // close that follows is not taken for a lost connection.
    m_cache.setNotInChat(true);
    m_cache.forgetLoss();
}

void CommandDispatcher::serverEndedSession()
{
    // The server ended the session (11, 13): as when the user disconnects, there is no automatic
    // reconnection, and the next connect is a whole new login, not a return with the old
    // temporary identifier.
    UserDisconnected();
    m_session.Disconnect();
    m_session.setState(QelJsessionID);
    if (m_hooks.sessionEnded)
        m_hooks.sessionEnded();
    emit sessionClosed();
}

void CommandDispatcher::ChatCommande(const QString &commande, const QStringList &params)
{
    // The line as the session would have read it from the connection.
    QByteArray bytes = ChatLineCodec::encode(commande, params);
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    ChatLineView view;
    if (view.parse(bytes))
        handle(ChatEvents::decode(view));
}

void CommandDispatcher::handle(const ChatEvents::Event &event)
{
    namespace E = ChatEvents;
    std::visit(
        Overloaded{
            [this](const E::Identity &e) { identity(e.ident.toString()); },
            [this](const E::ConnectionError &) { serverEndedSession(); },
            [this](const E::AccessRefused &) {
                serverEndedSession();
                emit accessRefused();
            },
            [this](const E::IgnoreAck &e) {
                if (e.tookEffect())
                    emit statisticCounted(u"NbrGiveIgn"_s);
            },
            [this](const E::PrivateModeEcho &e) {
                if (!e.noNewPrivates())
                    return;
                const QStringList idents = m_correspondents.presentIdents();
                if (!idents.isEmpty())
                    SendLine(ChatCommands::keepPrivates(idents));
            },
            [this](const E::RoomEntered &e) { joinAnswered(e.room.toString()); },
            [this](const E::SearchResults &e) { searchResults(e.params.toStringList()); },
            [this](const E::RoomMessage &e) { roomLine(e); },
            [this](const E::ServiceInfo &e) { emit serviceText(e.text.toString(), u"[Info Caramail]"_s); },
            [this](const E::PrivateMessage &e) { privateMessage(e); },
            [this](const E::PrivateEcho &e) { ownPrivateEcho(e); },
            [this](const E::CorrespondentGone &e) { correspondentGone(e.ident.toString()); },
            [this](const E::PrivateRefused &e) {
                const QString ident = e.ident.toString();
                const QString alias = e.alias.toString();
                m_correspondents.seen(ident, alias);
                const QString who = conversationWith(ident, alias);
                if (!who.isEmpty())
                    emit privateRefused(who, alias.isEmpty() ? who : alias);
            },
            [this](const E::RoomNotice &e) { roomNotice(e); },
            [this](const E::Profile &e) { profile(e); },
            [this](const E::OwnStatus &e) {
                const QString status = e.text.toString();
                m_session.Identity().setStatus(status);
                emit ownStatusChanged(m_session.Identity().Status());
                emit statusPanelChanged(4, u"Status : "_s + status);
            },
            [this](const E::MemberList &e) { members(e); },
            [this](const E::RoomList &e) { emit roomListReceived(e.params.toStringList()); },
            [this](const E::Welcome &) {
                m_cache.setNotInChat(false);
                m_sessionOpen = true;
                SendLine(ChatCommands::sessionStart(m_session.TempID()));
                emit sessionOpened();
            },
            [this](const E::ConnectedCount &e) { emit connectedCount(e.count.toString()); },
            [this](const E::FriendPresence &e) {
                if (e.kind == "-1"_L1) {
                    emit friendsListed(e.params.toStringList());
                } else if (e.kind == "0"_L1) {
                    emit soundWanted(u"Notify"_s);
                    const QStringList params = e.params.toStringList();
                    emit friendsListed(params);
                    // "pseudo:..." from p1: the friends of the notify list who just arrived.
                    QStringList arrived;
                    for (const QString &entry : params.mid(1)) {
                        const QString alias = entry.left(entry.indexOf(u':')).left(32);
                        if (!alias.isEmpty())
                            arrived.append(alias);
                    }
                    if (!arrived.isEmpty())
                        emit friendsArrived(arrived);
                }
            },
            [this](const E::FriendInfo &e) {
                if (e.kind == "0"_L1 || e.kind == "-1"_L1) {
                    QStringList line = e.params.toStringList();
                    if (e.kind == "0"_L1 && line.size() == 8)
                        line.append(QString());
                    emit friendsUpdated(line);
                } else if (e.kind == "1"_L1) {
                    emit friendsLeft(e.params.toStringList());
                }
            },
            [this](const E::Ping &) { m_cache.SendNow(ChatCommands::pingAnswer()); },
            [this](const E::NoRoom &) {
                if (m_lastRoom.isEmpty())
                    JoinRoom(u"France"_s, u"0"_s);
            },
            // Known lines that ask for nothing, lines too short for their handler, unknown commands.
            [](const E::NoEffect &) {},
            [](const E::Malformed &) {},
            [](const E::Unknown &) {},
        },
        event);
}

void CommandDispatcher::identity(const QString &ownIdent)
{
    TChatIdentity &me = m_session.Identity();
    // 1. Own identifier and own profile.
    m_cache.resetDirectCount();
    me.setChatID(ownIdent);
    if (!ownIdent.isEmpty())
        SendLine(ChatCommands::profileRequest(ownIdent));
    // 2. Status bar, friends' status, tray and menus.
    emit statusPanelChanged(0, u"Alias : "_s + me.Alias());
    emit statusPanelChanged(1, u"Age : "_s + me.Age());
    const QString sex = me.Sexe() == 0 ? u"H"_s : me.Sexe() == 1 ? u"F"_s : u"I"_s;
    emit statusPanelChanged(2, u"Sexe : "_s + sex);
    emit statusPanelChanged(3, u"Ville : "_s + me.Ville());
    emit statusPanelChanged(4, u"Status : "_s + me.Status());
    emit ownStatusChanged(me.Status());
    emit identityShown(me.Alias());
    // 3. Back into the last room, or into the start room.
    if (!m_lastRoom.isEmpty())
        m_rejoinRoom = m_lastRoom;
    if (m_lastRoomKind.isEmpty())
        m_lastRoomKind = u"0"_s;
    if (me.Salon() == u"france"_s)
        me.setSalon(m_defaultRoom);
    if (!m_rejoinRoom.isEmpty())
        JoinRoom(m_rejoinRoom, m_lastRoomKind);
    else
        JoinRoom(me.Salon(), m_lastRoomKind);
    // 4. The room list.
    if (!m_config.DoNothing)
        SendLine(m_config.ListPerm ? ChatCommands::roomListPermanent() : ChatCommands::roomListAll());
    // 5. The presence mode chosen before a reconnection (the correspondents of the open
    // conversations are told to the service as they are found again).
    m_presence.enter(m_presence.mode(), PresenceModes::Origin::Reconnection, {},
                     m_correspondents.presentIdents());
    // 6. The message of the update information.
    if (!m_infoMessage.isEmpty())
        emit serviceText(m_infoMessage, u"[Info Orbelia]"_s);
}

void CommandDispatcher::joinAnswered(const QString &room)
{
    if (!m_forcedRoom.isEmpty()) {
        if (room != m_forcedRoom && m_forcedToggle) {
            m_forcedToggle = false;
            emit roomCaptionChanged(u"[Attendez SVP]"_s);
            emit forcedEntryWaiting();
            return;
        }
        if (room != m_forcedRoom) {
            m_forcedToggle = true;
            const QString detour = ChatCommands::joinRoom(m_session.Identity().Alias(), true);
            if (!m_cache.isWaiting(detour))
                SendLine(detour);
            return;
        }
        endForcedEntry();
        emit forcedEntryReached();
    }
    const QString name = roomDisplayName(room);
    emit statusPanelChanged(6, u"Salon : "_s + name);
    emit roomCaptionChanged(name);
    m_forcedRoom.clear();
    m_lastRoom = name;
    m_membersLoading = true;
    m_members.clear();
    emit roomEntered(name);
    SendLine(ChatCommands::memberListRequest());
}

void CommandDispatcher::searchResults(const QStringList &p)
{
    const ChatGroups::TSearchResults results = ChatGroups::readSearchResults(p);
    // Whatever the search, the people it names have these identifiers now.
    const auto learn = [this](const ChatGroups::TSearchGroup &g) { m_correspondents.seen(g.Ident, g.Pseudo); };
    for (const ChatGroups::TSearchGroup &g : results.people.groups)
        learn(g);
    if (results.people.partial)
        learn(*results.people.partial);
    const QString owner = m_searchOwners.isEmpty() ? QString() : m_searchOwners.takeFirst();
    if (!owner.isEmpty()) {
        // The session's own search for a correspondent: not the windows' business. A line that is
        // not its answer (a search typed in the console) goes to the windows as before.
        if (p.value(0).endsWith(u":-2:-2"_s)) {
            m_correspondents.lookupAnswered(owner);
            return;
        }
        m_correspondents.lookupLost(owner);
    }
    emit searchAnswered(p);
}

void CommandDispatcher::roomLine(const ChatEvents::RoomMessage &e)
{
    if (!m_forcedRoom.isEmpty() || !m_sessionOpen)
        return;
    const QString alias = e.alias.toString();
    if (m_protection.IsIgnored(alias))
        return;
    if (e.replayed || m_membersLoading) {
        TSalonText text;
        text.Ident = e.ident.toString(20);
        text.Indicateur = e.flag.toString(1);
        text.Pseudo = alias.left(32);
        text.Texte = e.text.toString();
        text.Replayed = e.replayed;
        emit roomTextQueued(text);
        return;
    }
    emit roomMessage(e.ident.toString(), e.text.toString(), alias);
}

void CommandDispatcher::privateMessage(const ChatEvents::PrivateMessage &e)
{
    const QString ident = e.ident.toString();
    const QString alias = e.alias.toString();
    QString text = e.text.toString();
    const bool fromOther = ident != m_session.Identity().ChatID();
    // Announcements of other clients of the same kind go to the debug console.
    if (fromOther && text.contains(u"::XZV.::"_s)) {
        text = text.mid(13);
        emit debugLine(u"["_s + currentTime() + u"] "_s + alias + u"> "_s + text, QelDWarning);
        return;
    }
    if (fromOther && text.contains(u"!rapJ'utilise"_s)) {
        text = text.mid(text.indexOf(u"!rap"_s) + 4);
        emit debugLine(u"["_s + currentTime() + u"] "_s + alias + u"> "_s + text, QelDWarning);
        return;
    }
    if (m_protection.IsIgnored(alias))
        return;
    m_correspondents.seen(ident, alias);
    const QString who = conversationWith(ident, alias);
    if (who.isEmpty()) {
        if (m_pending.addLine(ident, alias, text, false))
            SendLine(ChatCommands::profileRequest(ident));
        return;
    }
    emit privateLine(who, text, false);
}

void CommandDispatcher::ownPrivateEcho(const ChatEvents::PrivateEcho &e)
{
    const QString ident = e.ident.toString();
    const QString alias = e.alias.toString();
    const QString text = e.text.toString();
    m_correspondents.seen(ident, alias);
    const QString who = conversationWith(ident, alias);
    if (who.isEmpty()) {
        if (m_pending.addLine(ident, alias, text, true))
            SendLine(ChatCommands::profileRequest(ident));
        return;
    }
    emit privateLine(who, text, true);
    if (e.busy)
        emit busyNotice(who, e.reason.toString());
}

void CommandDispatcher::roomNotice(const ChatEvents::RoomNotice &e)
{
    using Kind = ChatEvents::RoomNotice::Kind;
    const QString stamp = u"["_s + currentTime() + u"] "_s;
    if (e.kind == Kind::Ejected) {
        emit protectionLog(stamp + e.alias.toString() + u" a été éjecté(e) par "_s + e.by.toString(), NoticeStyle,
                           true);
    } else if (e.kind == Kind::IgnoredYou) {
        const QString who = e.alias.toString();
        emit statisticCounted(u"NbrGotIgn"_s);
        emit protectionLog(stamp + u"Vous avez été ignoré par "_s + who, NoticeStyle, true);
        // The conversation with that person, found by its alias, says so too.
        if (!who.isEmpty() && m_correspondents.isOpen(who))
            emit ignoredBy(who);
        if (m_config.Revenge && !who.isEmpty() && !m_protection.IsIgnored(who))
            m_protection.ToggleIgnore(who);
    }
}

void CommandDispatcher::correspondentGone(const QString &ident)
{
    const QString alias = m_correspondents.aliasOf(ident);
    m_correspondents.gone(ident);
    if (!alias.isEmpty() && m_correspondents.isOpen(alias))
        emit correspondentLeft(alias);
}

void CommandDispatcher::profile(const ChatEvents::Profile &e)
{
    const QString ident = e.ident.toString();
    const QString named = e.alias.toString();
    m_correspondents.seen(ident, named);
    const std::optional<PendingPrivates::Entry> entry = m_pending.take(ident);
    if (!entry)
        return;
    QString age = e.age.toString();
    QString sexe = e.sex.toString();
    QString ville = e.city.toString();
    // The profile is someone else's: the identifier the conversation was asked with changed hands
    // (it came from a list made before a reconnection). The conversation opens with nobody's
    // profile and looks for its correspondent by nickname.
    if (!named.isEmpty() && !entry->alias.isEmpty() && named != entry->alias) {
        age.clear();
        sexe.clear();
        ville.clear();
    }
    QList<PendingPrivates::Line> lines = entry->lines;
    if (entry->userOpened || lines.isEmpty()) {
        openConversation(entry->ident, entry->alias, true, QString(), false, ville, sexe, age);
    } else {
        const PendingPrivates::Line first = lines.takeFirst();
        openConversation(entry->ident, entry->alias, false, first.text, first.echo, ville, sexe, age);
    }
    // What the person wrote while the profile was on its way follows in the conversation the
    // screening opened (none when it refused the conversation).
    if (lines.isEmpty() || !m_correspondents.isOpen(entry->alias))
        return;
    for (const PendingPrivates::Line &line : std::as_const(lines))
        emit privateLine(entry->alias, line.text, line.echo);
}

void CommandDispatcher::members(const ChatEvents::MemberList &e)
{
    using Kind = ChatEvents::MemberList::Kind;
    if (!m_forcedRoom.isEmpty())
        return;
    if (!m_sessionOpen || e.kind == Kind::Other)
        return;
    const QStringList p = e.params.toStringList();
    const QString who = e.movingAlias.toString(32);
    // The members' identifiers on this connection (a correspondent back in the room is found).
    if (e.kind == Kind::ListOrArrival) {
        eachPerson(p, 1, ChatGroups::MemberGroupSize, 0, 2,
                   [this](const QString &ident, const QString &alias) { m_correspondents.seen(ident, alias); });
    }
    if (e.kind == Kind::ListOrArrival && !m_membersLoading) {
        m_members.AddMembers(p, false);
        emit memberArrived(who);
    } else if (e.kind == Kind::Departure) {
        m_members.RemoveMembers(p);
        if (!m_membersLoading)
            emit memberLeft(who);
    } else {
        m_members.AddMembers(p, true);
        m_membersLoading = false;
        emit membersLoaded();
        if (m_hooks.roomJoined)
            m_hooks.roomJoined();
        // In a room again: the correspondents the member list did not name are looked for.
        m_inRoom = true;
        lookUpCorrespondents(false);
    }
}

// --- Timers --------------------------------------------------------------------------------------

void CommandDispatcher::EnvoiCacheTimer()
{
    if (m_cache.tick() == SendCache::TickResult::Reconnect) {
        reconnect();
        return;
    }
    // Profiles asked for and not come: asked again (a question is not sent outside the chat).
    if (!m_cache.NotInChat()) {
        for (const QString &ident : m_pending.tick())
            SendLine(ChatCommands::profileRequest(ident));
    }
}

void CommandDispatcher::reconnect()
{
    m_cache.clear();
    forgetRequests();
    emit soundWanted(u"Deconnexion"_s);
    emit debugLine(u"Connexion au serveur de Chat perdue : reconnexion"_s, QelDWarning);
    m_session.setState(QelJsessionID);
    m_forcedRoom.clear();
    m_forcedToggle = false;
    m_session.Connect();
    emit requestsForgotten();
}

void CommandDispatcher::Forcer_timerTimer()
{
    // One attempt at a time: while the last one still waits in the send cache, another would only
    // lengthen the queue (and go out after the entry succeeded, moving the user again).
    if (m_forcedRoom.isEmpty())
        return;
    const QString attempt = ChatCommands::joinRoom(m_forcedRoom, false);
    if (!m_cache.isWaiting(attempt))
        SendLine(attempt);
}

void CommandDispatcher::endForcedEntry()
{
    // The attempts and detours still waiting in the send cache have no purpose any more.
    if (!m_forcedRoom.isEmpty()) {
        m_cache.withdraw(ChatCommands::joinRoom(m_forcedRoom, false));
        m_cache.withdraw(ChatCommands::joinRoom(m_session.Identity().Alias(), true));
    }
    m_forcedRoom.clear();
    m_forcedToggle = false;
}

void CommandDispatcher::TimerVerifConnexTimer()
{
    m_filterReplied.clear();
    if (m_sessionOpen && !NotInChat())
        SendLine(ChatCommands::connectedCountRequest());
    // Correspondents still looked for, and the absent ones the user wrote to, are asked for again.
    lookUpCorrespondents(true);
}

void CommandDispatcher::Timer_OccupeTimer()
{
    emit statisticCounted(u"TempsPasse"_s);
    const int limit = m_config.TimeOccupe;
    if (limit > 30 || NotInChat() || !m_session.IsConnected())
        return;
    m_presence.idleMinute(limit);
}

void CommandDispatcher::ReturnFromAutoBusy()
{
    if (m_presence.userActive() && m_hooks.restartBusyTimer)
        m_hooks.restartBusyTimer();
}
