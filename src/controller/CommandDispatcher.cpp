/*
 * Turns the server's chat commands into calls on the host's windows and on the session, and holds
 * the state they share: the last and forced rooms, the member-list loading flag, the ignore list
 * and the busy and idle counters. ChatCommande maps each command's code to a handler; unknown
 * codes are dropped. A connection runs SessionConnectStarting, then Welcome (which leaves the
 * not-in-chat state and sends the session start), then Identity (which joins a room), then the
 * room-entered and member-list commands. m_cache sends outgoing lines and reports lost connections
 * through its timer tick. m_pending holds private lines from people whose window waits for their
 * profile.
 */
#include "CommandDispatcher.h"

#include "ChatCommands.h"
#include "ChatGroups.h"
#include "IDispatcherHost.h"
#include "IFriends.h"
#include "IPrivateWindow.h"
#include "IProtectionLists.h"
#include "IRoomList.h"
#include "IRoomWindow.h"
#include "ISessionPort.h"
#include "IUserSearch.h"
#include "TChatIdentity.h"
#include "TConfig.h"

using namespace Qt::StringLiterals;
using ChatCommands::In;

namespace {

// Style of the protection log's notices.
constexpr int NoticeStyle = 38;

} // namespace

CommandDispatcher::CommandDispatcher(ISessionPort &session, IDispatcherHost &host)
    : m_session(session)
    , m_host(host)
    , m_cache(session)
{
    // Each change in the cache's size shows in status panel 5; for example, a size of 3 shows
    // "Cache : 3".
    m_cache.setSizeObserver([this](int n) { m_host.setStatusPanel(5, u"Cache : "_s + QString::number(n)); });
}

// Turns every '#' into a space and then drops a trailing " 0". For example, "Salon#Paris#0"
// becomes "Salon Paris 0" and then "Salon Paris".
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
    // An empty room sends nothing, changes no state and returns -1. Otherwise it returns 1.
    if (room.isEmpty())
        return -1;
    SendLine(u"40\t"_s + ChatCommands::field(room) + u'\t' + kind);
    // identity() reads LastRoom and LastRoomKind to rejoin the same room after a reconnection.
    LastRoom = room;
    LastRoomKind = kind;
    m_session.Identity().setSalon(room);
    return 1;
}

int CommandDispatcher::FindPrivateWindow(const QString &ident, const QString &alias)
{
    // Identifiers shorter than 3 characters never match a window.
    if (ident.size() < 3)
        return -1;
    for (int i = 0; i < m_host.privateWindowCount(); ++i) {
        IPrivateWindow *window = m_host.privateWindow(i);
        if (!window)
            continue;
        // A window whose alias matches takes the new identifier before the test below, so a
        // conversation known under an older identifier is found, and its index is returned in the
        // same pass.
        if (!alias.isEmpty() && window->alias() == alias)
            window->setIdent(ident);
        if (window->ident() == ident)
            return i;
    }
    return -1;
}

void CommandDispatcher::RequestPrivateWith(const QString &ident, const QString &alias)
{
    // The profile is requested only when the pending list returns true. profile() later opens the
    // window once the answer arrives.
    if (m_pending.request(ident, alias))
        SendLine(ChatCommands::profileRequest(ident));
}

bool CommandDispatcher::IsIgnored(const QString &alias) const
{
    return IgnoreList.contains(alias);
}

void CommandDispatcher::ToggleIgnore(const QString &alias)
{
    if (alias.isEmpty())
        return;
    // removeAll drops every copy of the alias, so a duplicate is undone by one toggle. Either
    // branch sends exactly one command.
    if (IgnoreList.removeAll(alias) > 0) {
        SendLine(ChatCommands::stopIgnoring(alias));
    } else {
        IgnoreList.append(alias);
        SendLine(ChatCommands::ignore(alias));
    }
    // The member list is rebuilt so the ignore mark shows at once.
    if (IRoomWindow *room = m_host.roomWindow())
        room->RebuildMemberList();
}

// --- Events --------------------------------------------------------------------------------------

void CommandDispatcher::SessionConnectStarting()
{
    // Until Welcome arrives, the dispatcher counts as not in the chat, so a close during the
    // connect is not reported as a loss.
    m_cache.setNotInChat(true);
    m_cache.resetDirectCount();
    // A loss noticed before this connect belongs to the connection it replaces.
    m_cache.forgetLoss();
}

void CommandDispatcher::ChatConnectionLost()
{
    // Losses are passed on only while in the chat. A close after leaving (UserDisconnected or
    // serverEndedSession) is not counted.
    if (!m_cache.NotInChat())
        m_cache.connectionLost();
}

void CommandDispatcher::UserDisconnected()
{
    ForcedRoom.clear();
    ForcedToggle = false;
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
    // UserDisconnected runs before Disconnect, so the close that Disconnect causes finds the
    // not-in-chat flag already set.
    m_session.Disconnect();
    m_session.setState(QelJsessionID);
    m_host.SessionEnded();
    m_host.CloseSessionWindows();
    m_host.OpenDebugConsole();
}

void CommandDispatcher::ChatCommande(const QString &commande, const QStringList &p)
{
    // Each handler reads its parameters from p through at(). The order of the fields is fixed per
    // command.
    const int code = ChatCommands::codeOf(commande);
    switch (code) {
    case int(In::Identity):
        identity(p);
        return;
    case int(In::ConnectionError):
        serverEndedSession();
        return;
    case int(In::AccessRefused):
        serverEndedSession();
        m_host.ShowAccessRefused();
        return;
    case int(In::IgnoreAck):
        // Only an answer of "-1" counts the statistic.
        if (at(p, 0) == u"-1"_s)
            m_host.CountStatistic(u"NbrGiveIgn"_s);
        return;
    case int(In::NoEffect19):
        return;
    case int(In::PrivateModeEcho):
        // Answer "2" sends the identifiers of all open private windows in one line. Nothing is
        // sent when there are none.
        if (at(p, 0) == u"2"_s) {
            QStringList idents;
            for (int i = 0; i < m_host.privateWindowCount(); ++i) {
                if (IPrivateWindow *w = m_host.privateWindow(i))
                    idents.append(w->ident());
            }
            if (!idents.isEmpty())
                SendLine(ChatCommands::keepPrivates(idents));
        }
        return;
    case int(In::RoomEntered40):
    case int(In::RoomEntered41):
    case int(In::RoomEntered):
        roomEntered(p);
        return;
    case int(In::SearchByNickResults):
    case int(In::SearchByCityResults):
        searchResults(p);
        return;
    case int(In::RoomMessage):
        roomMessage(p, false);
        return;
    case int(In::RoomMessageReplay):
        roomMessage(p, true);
        return;
    case int(In::ServiceInfo):
        if (IProtectionLists *prot = m_host.protectionLists(); prot && !p.isEmpty())
            prot->LogServiceText(p.at(0), u"[Info Caramail]"_s);
        return;
    case int(In::PrivateMessage):
        privateMessage(p);
        return;
    case int(In::OwnPrivateEcho):
        ownPrivateEcho(p, false);
        return;
    case int(In::OwnPrivateEchoBusy):
        ownPrivateEcho(p, true);
        return;
    case int(In::CorrespondentGone): {
        // The lookup uses the identifier only. The empty alias means no window has its identifier
        // rewritten.
        const int n = FindPrivateWindow(at(p, 0), QString());
        if (IPrivateWindow *w = n >= 0 ? m_host.privateWindow(n) : nullptr)
            w->ShowCorrespondentGone();
        return;
    }
    case int(In::PrivateRefused): {
        const int n = FindPrivateWindow(at(p, 0), QString());
        if (IPrivateWindow *w = n >= 0 ? m_host.privateWindow(n) : nullptr)
            w->ShowPrivateRefused(at(p, 1));
        return;
    }
    case int(In::RoomNotice):
        roomNotice(p);
        return;
    case int(In::Profile):
        profile(p);
        return;
    case int(In::OwnStatus):
        if (!p.isEmpty()) {
            // The new status goes to the identity first, so the friends window reads the stored
            // value.
            m_session.Identity().setStatus(p.at(0));
            if (IFriends *friends = m_host.friends())
                friends->ShowStatus(m_session.Identity().Status());
            m_host.setStatusPanel(4, u"Status : "_s + p.at(0));
        }
        return;
    case int(In::RoomMembers):
        members(p);
        return;
    case int(In::RoomListAll):
    case int(In::RoomListPermanent):
        if (IRoomList *list = m_host.roomList())
            list->FillRoomList(p);
        return;
    case int(In::Welcome):
        // From here on, connection losses count and TimerVerifConnexTimer may send its count
        // request.
        m_cache.setNotInChat(false);
        SendLine(ChatCommands::sessionStart(m_session.TempID()));
        m_host.OpenSessionWindows();
        return;
    case int(In::ConnectedCount):
        if (IUserSearch *search = m_host.userSearch())
            search->ShowConnectedCount(at(p, 0));
        return;
    case int(In::FriendPresence):
        if (IFriends *friends = m_host.friends()) {
            if (at(p, 0) == u"-1"_s) {
                // "-1" and "0" both replace the friends list; only "0" plays the notify sound
                // first.
                friends->SetFriends(p);
            } else if (at(p, 0) == u"0"_s) {
                m_host.PlayGeneralSound(u"Notify"_s);
                friends->SetFriends(p);
            }
        }
        return;
    case int(In::FriendInfo):
        if (IFriends *friends = m_host.friends()) {
            const QString kind = at(p, 0);
            if (kind == u"0"_s || kind == u"-1"_s) {
                QStringList line = p;
                // A "0" line with 8 fields is padded to 9 with an empty field before UpdateFriends
                // gets it.
                if (kind == u"0"_s && line.size() == 8)
                    line.append(QString());
                friends->UpdateFriends(line);
            } else if (kind == u"1"_s) {
                friends->FriendsGone(p);
            }
        }
        return;
    case int(In::Ping):
        // The ping answer goes through SendNow, not SendLine.
        m_cache.SendNow(ChatCommands::pingAnswer());
        return;
    case int(In::NoRoom):
        // The start room is joined only when no room has been joined yet. Otherwise the command
        // does nothing.
        if (LastRoom.isEmpty())
            JoinRoom(u"France"_s, u"0"_s);
        return;
    default:
        return; // unknown commands are ignored
    }
}

void CommandDispatcher::identity(const QStringList &p)
{
    TChatIdentity &me = m_session.Identity();
    // 1. Own identifier and own profile.
    m_cache.resetDirectCount();
    me.setChatID(at(p, 0));
    SendLine(ChatCommands::profileRequest(at(p, 0)));
    // 2. Status bar, friends' status, tray and menus.
    m_host.setStatusPanel(0, u"Alias : "_s + me.Alias());
    m_host.setStatusPanel(1, u"Age : "_s + me.Age());
    // Sexe 0 shows "H", 1 shows "F", and any other value shows "I".
    const QString sex = me.Sexe() == 0 ? u"H"_s : me.Sexe() == 1 ? u"F"_s : u"I"_s;
    m_host.setStatusPanel(2, u"Sexe : "_s + sex);
    m_host.setStatusPanel(3, u"Ville : "_s + me.Ville());
    m_host.setStatusPanel(4, u"Status : "_s + me.Status());
    if (IFriends *friends = m_host.friends())
        friends->ShowStatus(me.Status());
    m_host.IdentityShown(me.Alias());
    // 3. Back into the last room, or into the start room.
    if (!LastRoom.isEmpty())
        RejoinRoom = LastRoom;
    if (LastRoomKind.isEmpty())
        LastRoomKind = u"0"_s;
    // A stored salon of "france" is replaced by DefaultRoom before it can be joined.
    if (me.Salon() == u"france"_s)
        me.setSalon(DefaultRoom);
    if (!RejoinRoom.isEmpty())
        JoinRoom(RejoinRoom, LastRoomKind);
    else
        JoinRoom(me.Salon(), LastRoomKind);
    // 4. The room list.
    const TConfig &config = m_host.config();
    // DoNothing skips the room list request. ListPerm chooses the permanent list over the full
    // list.
    if (!config.DoNothing)
        SendLine(config.ListPerm ? ChatCommands::roomListPermanent() : ChatCommands::roomListAll());
    // 5. The presence mode chosen before a reconnection.
    switch (m_host.checkedPresence()) {
    case IDispatcherHost::Presence::Normal:
        break;
    case IDispatcherHost::Presence::NoNewPrivates:
        // The chosen mode is selected after passing through Normal, so the selection is made again
        // rather than left as already checked.
        m_host.selectPresence(IDispatcherHost::Presence::Normal);
        m_host.selectPresence(IDispatcherHost::Presence::NoNewPrivates);
        break;
    case IDispatcherHost::Presence::Busy:
        // Same steps as the automatic busy mode in Timer_OccupeTimer, but it sends BusyReason and
        // leaves AutoBusy false, so ReturnFromAutoBusy does not undo it.
        m_host.checkPresence(IDispatcherHost::Presence::Busy);
        PresenceMode = 2;
        Busy = true;
        SendLine(ChatCommands::privateMode(ChatCommands::PrivateMode::Busy));
        SavedStatus = me.Status();
        SendLine(ChatCommands::busyStatus(BusyReason));
        break;
    case IDispatcherHost::Presence::AnsweringMachine:
        m_host.selectPresence(IDispatcherHost::Presence::Normal);
        m_host.selectPresence(IDispatcherHost::Presence::AnsweringMachine);
        break;
    }
    // 6. The message of the update information.
    if (!InfoMessage.isEmpty()) {
        if (IProtectionLists *prot = m_host.protectionLists())
            prot->LogServiceText(InfoMessage, u"[Info Orbelia]"_s);
    }
}

void CommandDispatcher::roomEntered(const QStringList &p)
{
    const QString room = at(p, 1);
    IRoomWindow *window = m_host.roomWindow();
    // While a room is forced, entering another room alternates. For example, with forced room "X",
    // entering "Y" sets ForcedToggle and sends a join with the own alias. Entering "Y" again
    // clears the toggle, shows the wait caption and returns; Forcer_timerTimer then sends the join
    // for "X". Entering "X" clears the forced state and goes on below.
    if (!ForcedRoom.isEmpty()) {
        if (room != ForcedRoom && ForcedToggle) {
            ForcedToggle = false;
            m_host.setRoomTabCaption(u"[Attendez SVP]"_s);
            if (window)
                window->ShowForcedEntryWait();
            return;
        }
        if (room != ForcedRoom) {
            ForcedToggle = true;
            SendLine(ChatCommands::joinRoom(m_session.Identity().Alias(), true));
            return;
        }
        ForcedRoom.clear();
        ForcedToggle = false;
        m_host.showRoomWindow();
    }
    const QString name = roomDisplayName(room);
    m_host.setStatusPanel(6, u"Salon : "_s + name);
    m_host.setRoomTabCaption(name);
    ForcedRoom.clear();
    if (window) {
        // LastRoom keeps the display name, not the raw key, and only when a room window exists.
        LastRoom = name;
        // Until the full member list arrives, members() treats lists as loading and roomMessage()
        // queues texts.
        MembersLoading = true;
        window->EnterRoom(name);
    }
    // The member list is requested even when no room window exists.
    SendLine(ChatCommands::memberListRequest());
}

void CommandDispatcher::searchResults(const QStringList &p)
{
    const QString p0 = at(p, 0);
    // sex is everything from the third ':'-separated field on. For example, "a:b:1" gives "1", and
    // "a:b:1:x" gives "1:x". Fewer than three fields give an empty sex, which shows no result.
    const QStringList parts = p0.split(u':');
    const QString sex = parts.size() > 2 ? p0.section(u':', 2) : QString();
    IFriends *friends = m_host.friends();
    // A waiting friends poll takes the results before the search window does.
    if (friends && friends->PollWaiting()) {
        friends->HandlePollAnswer(p);
        friends->ClearPollFlag();
        return;
    }
    if (IUserSearch *search = m_host.userSearch()) {
        if (p.size() >= 2 && sex == u"-2"_s)
            search->FillSearchResults(p);
        else if (p.size() >= 2 && (sex == u"-1"_s || sex == u"0"_s || sex == u"1"_s))
            search->FillSearchResultsOneSex(p, sex);
        else
            search->ShowNoResult();
    }
    // The poll flag is cleared on this path too, so the next results go to the search window.
    if (friends)
        friends->ClearPollFlag();
}

void CommandDispatcher::roomMessage(const QStringList &p, bool replay)
{
    IRoomWindow *window = m_host.roomWindow();
    // Messages are dropped while a room is forced, without a room window, or when the alias in
    // field 2 is ignored.
    if (!ForcedRoom.isEmpty() || !window || IgnoreList.contains(at(p, 2)))
        return;
    if (replay || MembersLoading) {
        TSalonText text;
        // Queued fields are cut to 20, 1 and 32 characters. members() flushes the queue when the
        // full list arrives.
        text.Ident = at(p, 0).left(20);
        text.Indicateur = at(p, 1).left(1);
        text.Pseudo = at(p, 2).left(32);
        text.Texte = at(p, 3);
        window->QueueRoomText(text);
        return;
    }
    window->ShowRoomMessage(at(p, 0), at(p, 3), at(p, 2));
}

bool CommandDispatcher::isClientAnnouncement(const QString &text)
{
    // These are the same two markers that privateMessage() sends to the debug console.
    return text.contains(u"::XZV.::"_s) || text.contains(u"!rapJ'utilise"_s);
}

void CommandDispatcher::privateMessage(const QStringList &p)
{
    const QString ident = at(p, 0);
    const QString alias = at(p, 2);
    QString text = at(p, 3);
    // Only lines from other identifiers are checked for announcements; the user's own lines pass
    // through.
    const bool fromOther = ident != m_session.Identity().ChatID();
    // Announcements of other clients of the same kind go to the debug console.
    if (fromOther && text.contains(u"::XZV.::"_s)) {
        // The first 13 characters are dropped before logging.
        text = text.mid(13);
        m_host.Debug(u"["_s + m_host.currentTime() + u"] "_s + alias + u"> "_s + text, QelDWarning);
        return;
    }
    if (fromOther && text.contains(u"!rapJ'utilise"_s)) {
        // Only the text after "!rap" is logged.
        text = text.mid(text.indexOf(u"!rap"_s) + 4);
        m_host.Debug(u"["_s + m_host.currentTime() + u"] "_s + alias + u"> "_s + text, QelDWarning);
        return;
    }
    if (IgnoreList.contains(alias))
        return;
    const int n = FindPrivateWindow(ident, alias);
    IPrivateWindow *window = n >= 0 ? m_host.privateWindow(n) : nullptr;
    if (!window) {
        // The line waits in the pending list. A profile request goes out only when addLine returns
        // true, and profile() then screens the conversation and replays the line.
        if (m_pending.addLine(ident, alias, text, false))
            SendLine(ChatCommands::profileRequest(ident));
        return;
    }
    window->ShowPrivateLine(text, false);
}

void CommandDispatcher::ownPrivateEcho(const QStringList &p, bool busyNotice)
{
    const QString ident = at(p, 0);
    const QString alias = at(p, 2);
    const int n = FindPrivateWindow(ident, alias);
    IPrivateWindow *window = n >= 0 ? m_host.privateWindow(n) : nullptr;
    if (!window) {
        // Own lines are stored with the echo flag set, so they are replayed as the user's own.
        if (m_pending.addLine(ident, alias, at(p, 3), true))
            SendLine(ChatCommands::profileRequest(ident));
        return;
    }
    window->ShowPrivateLine(at(p, 3), true);
    // Field 4 carries the correspondent's busy notice.
    if (busyNotice)
        window->ShowBusyNotice(at(p, 4));
}

void CommandDispatcher::roomNotice(const QStringList &p)
{
    const QString kind = at(p, 0);
    IProtectionLists *prot = m_host.protectionLists();
    const QString stamp = u"["_s + m_host.currentTime() + u"] "_s;
    // Kind "5" logs an ejection, with the ejected alias in field 2 and the one who ejected in
    // field 4. Kind "6" means the user was ignored; other kinds do nothing.
    if (kind == u"5"_s) {
        if (prot)
            prot->LogLine(stamp + at(p, 2) + u" a été éjecté(e) par "_s + at(p, 4), NoticeStyle, true);
    } else if (kind == u"6"_s) {
        const QString who = at(p, 2);
        m_host.CountStatistic(u"NbrGotIgn"_s);
        if (prot)
            prot->LogLine(stamp + u"Vous avez été ignoré par "_s + who, NoticeStyle, true);
        // The conversation with that person, found by its alias, says so too.
        if (!who.isEmpty()) {
            for (int i = 0; i < m_host.privateWindowCount(); ++i) {
                IPrivateWindow *window = m_host.privateWindow(i);
                if (window && window->alias() == who)
                    window->ShowIgnoredBy();
            }
        }
        // The contains check matters: ToggleIgnore on an alias already ignored would remove it
        // from the list.
        if (m_host.config().Revenge && !who.isEmpty() && !IgnoreList.contains(who))
            ToggleIgnore(who);
    }
}

void CommandDispatcher::profile(const QStringList &p)
{
    // Profiles that nobody waits for are dropped.
    const std::optional<PendingPrivates::Entry> entry = m_pending.take(at(p, 0));
    if (!entry)
        return;
    const QString age = at(p, 2);
    const QString sexe = at(p, 3);
    const QString ville = at(p, 4);
    QList<PendingPrivates::Line> lines = entry->lines;
    // A conversation the user opened, or one with no queued lines, is screened with no first text.
    // Otherwise the first queued line goes to the screening. For example, with three queued lines,
    // the first is screened and the other two are replayed below.
    if (entry->userOpened || lines.isEmpty()) {
        m_host.ScreenPrivate(entry->ident, entry->alias, true, QString(), false, ville, sexe, age);
    } else {
        const PendingPrivates::Line first = lines.takeFirst();
        m_host.ScreenPrivate(entry->ident, entry->alias, false, first.text, first.echo, ville, sexe, age);
    }
    // What the person wrote while the profile was on its way follows in the window the screening
    // opened (none when it refused the conversation).
    if (lines.isEmpty())
        return;
    // The window is found again by identifier and alias, because the screening may or may not have
    // opened one.
    const int n = FindPrivateWindow(entry->ident, entry->alias);
    if (IPrivateWindow *window = n >= 0 ? m_host.privateWindow(n) : nullptr) {
        for (const PendingPrivates::Line &line : std::as_const(lines))
            window->ShowPrivateLine(line.text, line.echo);
    }
}

void CommandDispatcher::members(const QStringList &p)
{
    // Member lists are dropped until the forced room is entered.
    if (!ForcedRoom.isEmpty())
        return;
    IRoomWindow *window = m_host.roomWindow();
    const QString kind = at(p, 0);
    const QString who = ChatGroups::movingMemberAlias(p);
    // Kind "0" outside loading is one arrival; kind "1" is a departure; kind "0" during loading is
    // the full list. That last case ends loading, flushes the queued messages and reports the room
    // as joined.
    if (kind == u"0"_s && !MembersLoading) {
        if (!window)
            return;
        window->AddMembers(p, false);
        if (window->CheckEnterLeave()) {
            window->AppendBlank();
            window->ShowStyledText(u"[NOTIFY] - ["_s + m_host.currentTime() + u"] "_s + who +
                                       u" est entré dans le salon."_s,
                                   u"00"_s, false, u"08"_s);
        }
    } else if (kind == u"1"_s) {
        if (!window)
            return;
        window->RemoveMembers(p);
        // Departures during loading are applied without a notice.
        if (window->CheckEnterLeave() && !MembersLoading) {
            window->AppendBlank();
            window->ShowStyledText(u"[NOTIFY] - ["_s + m_host.currentTime() + u"] "_s + who +
                                       u" a quitté le salon."_s,
                                   u"00"_s, false, u"05"_s);
        }
    } else if (kind == u"0"_s) {
        if (!window)
            return;
        window->AddMembers(p, true);
        MembersLoading = false;
        window->FlushPendingMessages();
        m_host.RoomJoined();
    }
}

// --- Timers --------------------------------------------------------------------------------------

void CommandDispatcher::EnvoiCacheTimer()
{
    // Only the reconnect result of the tick acts here.
    if (m_cache.tick() == SendCache::TickResult::Reconnect)
        reconnect();
}

void CommandDispatcher::reconnect()
{
    // The cache is emptied and the forced room dropped, so nothing from the lost connection is
    // sent or retried after Connect.
    m_cache.clear();
    m_host.PlayGeneralSound(u"Deconnexion"_s);
    m_host.Debug(u"Connexion au serveur de Chat perdue : reconnexion"_s, QelDWarning);
    m_session.setState(QelJsessionID);
    ForcedRoom.clear();
    ForcedToggle = false;
    m_session.Connect();
    // A stale poll wait would otherwise take the next search results.
    if (IFriends *friends = m_host.friends())
        friends->ClearPollFlag();
}

void CommandDispatcher::Forcer_timerTimer()
{
    // The join is sent on each tick until roomEntered() sees the forced room and clears it.
    if (!ForcedRoom.isEmpty())
        SendLine(ChatCommands::joinRoom(ForcedRoom, false));
}

void CommandDispatcher::TimerVerifConnexTimer()
{
    // FilterReplied is emptied on every tick, even out of the chat.
    FilterReplied.clear();
    if (m_host.roomWindow() && !NotInChat())
        SendLine(ChatCommands::connectedCountRequest());
}

void CommandDispatcher::Timer_OccupeTimer()
{
    m_host.CountStatistic(u"TempsPasse"_s);
    const int limit = m_host.config().TimeOccupe;
    // A limit above 30 turns the automatic busy mode off. Nothing counts while out of the chat or
    // disconnected.
    if (limit > 30 || NotInChat() || !m_session.IsConnected())
        return;
    // While busy, the idle count stays at zero, so the count starts again after returning.
    if (Busy) {
        IdleMinutes = 0;
        return;
    }
    ++IdleMinutes;
    // The test is ==, so the mode switches once. For example, with a limit of 10, the tenth idle
    // tick sets busy, and later ticks take the Busy branch.
    if (IdleMinutes == limit) {
        m_host.checkPresence(IDispatcherHost::Presence::Busy);
        PresenceMode = 2;
        Busy = true;
        AutoBusy = true;
        SendLine(ChatCommands::privateMode(ChatCommands::PrivateMode::Busy));
        SavedStatus = m_session.Identity().Status();
        SendLine(ChatCommands::awayStatus());
    }
}

void CommandDispatcher::ReturnFromAutoBusy()
{
    // The idle count resets on every call, even when the busy mode was not set automatically.
    IdleMinutes = 0;
    if (!AutoBusy)
        return;
    m_host.checkPresence(IDispatcherHost::Presence::Normal);
    PresenceMode = 0;
    // The status is sent only when it changed, and SavedStatus is cleared only in that case.
    if (m_session.Identity().Status() != SavedStatus) {
        SendLine(ChatCommands::setStatus(SavedStatus));
        SavedStatus.clear();
    }
    SendLine(ChatCommands::privateMode(ChatCommands::PrivateMode::Normal));
    // The callback is optional and runs only when set.
    if (m_restartBusyTimer)
        m_restartBusyTimer();
    Busy = false;
    AutoBusy = false;
}
