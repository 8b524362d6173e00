#pragma once

#include "ChatEvents.h"
#include "PendingPrivates.h"
#include "PresenceModes.h"
#include "PrivateCorrespondents.h"
#include "SendCache.h"

#include <QString>
#include <QStringList>

#include <functional>

class IDispatcherHost;
class IPrivateWindow;
class ISessionPort;

// The session's state (the room, the ignore list, the presence, the send cache) and the handling of
// every incoming chat command: it updates the state and forwards the data to the window that shows
// it, through the windows' interfaces. A command whose window is absent is ignored. Also the session
// timers (send cache, forced entry, connected count, automatic busy) as plain methods the chat
// session's timers call.
class CommandDispatcher
{
public:
    CommandDispatcher(ISessionPort &session, IDispatcherHost &host);

    // --- Shared routines -------------------------------------------------------------------------
    // Through the send cache. A search is remembered as the user's, so that its answer goes to the
    // windows and not to a search of the session's own.
    void SendLine(const QString &line);
    // -1 for an empty room, 1 otherwise.
    int JoinRoom(const QString &room, const QString &kind);
    // Window number of the conversation with that correspondent, -1 when none. A conversation is
    // found by its correspondent's nickname; with no nickname (74, a friend who left), by the
    // identifier its correspondent has on this connection. An identifier alone never finds a
    // conversation whose correspondent it named before a reconnection.
    int FindPrivateWindow(const QString &ident, const QString &alias);
    void RequestPrivateWith(const QString &ident, const QString &alias);
    // The correspondents of the private conversations: their identifiers on this connection.
    PrivateCorrespondents &correspondents() { return m_correspondents; }
    const PrivateCorrespondents &correspondents() const { return m_correspondents; }
    // A private window opened (it is one of the host's windows now) or closed.
    void privateWindowOpened(const QString &alias);
    void privateWindowClosed(const QString &alias);
    // The user wants to write to that correspondent: a search goes when they are not there.
    void lookFor(const QString &alias);
    bool IsIgnored(const QString &alias) const;
    void ToggleIgnore(const QString &alias);

    // --- Events ----------------------------------------------------------------------------------
    // A line of the chat server, read into its typed event: the handler of each command makes texts
    // of the fields it uses only.
    void handle(const ChatEvents::Event &event);
    // The same for a line given as texts (the command and its fields), read as the session reads it.
    void ChatCommande(const QString &commande, const QStringList &params);
    // Every connect of the session.
    void SessionConnectStarting();
    // The chat connection closed while nobody asked for it.
    void ChatConnectionLost();
    // The user's disconnect.
    void UserDisconnected();

    // --- Timers ----------------------------------------------------------------------------------
    void EnvoiCacheTimer();       // 100 ms
    void Forcer_timerTimer();     // 3 s
    void TimerVerifConnexTimer(); // 30 s
    // 60 s.
    void Timer_OccupeTimer();
    // Before a user message or a new status.
    void ReturnFromAutoBusy();
    // What the session that owns the dispatcher keeps on its side.
    struct SessionHooks {
        std::function<void()> restartBusyTimer; // Timer_Occupe must start again
        // The server ended the session (11, 13): the login in progress goes, as on a disconnection
        // by the user; the presence mode stays (the next identity applies it again).
        std::function<void()> sessionEnded;
        // The room's member list has come in full: the session is in a room again.
        std::function<void()> roomJoined;
    };
    void setSessionHooks(SessionHooks hooks) { m_hooks = std::move(hooks); }
    void setBusyTimerRestart(std::function<void()> restart) { m_hooks.restartBusyTimer = std::move(restart); }

    // --- State ---------------------------------------------------------------------------------
    SendCache &Cache() { return m_cache; }
    const SendCache &Cache() const { return m_cache; }
    bool NotInChat() const { return m_cache.NotInChat(); }
    // Conversations waiting for their correspondent's profile.
    const PendingPrivates &pendingPrivates() const { return m_pending; }
    // The presence mode, its saved status and the idle minutes.
    PresenceModes &presence() { return m_presence; }
    const PresenceModes &presence() const { return m_presence; }

    // The room a login without a last room enters instead of the service's "france" (the update
    // information may name another).
    QString defaultRoom() const { return m_defaultRoom; }
    void setDefaultRoom(const QString &room) { m_defaultRoom = room; }
    // The room asked for last (the one a reconnection goes back to).
    QString lastRoom() const { return m_lastRoom; }
    // A room the user insists on entering: asked again every 3 s until the service lets the user in
    // ("" when none).
    QString forcedRoom() const { return m_forcedRoom; }
    void forceRoom(const QString &room) { m_forcedRoom = room; }
    // Whether the forced room was refused once since it was asked.
    bool forcedRefused() const { return m_forcedToggle; }
    // Between a join answer and the end of the member list that follows it.
    bool membersLoading() const { return m_membersLoading; }
    // The people ignored in this session (exact names).
    const QStringList &ignoreList() const { return m_ignoreList; }
    // Adds or removes a name; false when the list already was so.
    bool setIgnored(const QString &alias, bool ignored);
    // The message of the update information, shown in the protection lists' log after each login.
    QString infoMessage() const { return m_infoMessage; }
    void setInfoMessage(const QString &text) { m_infoMessage = text; }
    // Whether a filter's automatic answer may go to that person: once per 30 s tick at most.
    bool mayAnswerFilter(const QString &alias);

    // The room name of a join answer: '#' become spaces, and the instance " 0" at the end is
    // dropped ("France#0" -> "France", "Paris#2" -> "Paris 2", "Paris#10" stays "Paris 10").
    static QString roomDisplayName(const QString &roomKey);
    // Whether a private text from someone else is another client's announcement, which goes to the
    // debug console instead of a conversation.
    static bool isClientAnnouncement(const QString &text);

private:
    void identity(const QString &ownIdent);
    void roomEntered(const QString &room);
    void searchResults(const QStringList &p);
    void roomMessage(const ChatEvents::RoomMessage &e);
    void privateMessage(const ChatEvents::PrivateMessage &e);
    void ownPrivateEcho(const ChatEvents::PrivateEcho &e);
    void roomNotice(const ChatEvents::RoomNotice &e);
    void profile(const ChatEvents::Profile &e);
    void members(const ChatEvents::MemberList &e);
    void correspondentGone(const QString &ident);
    void reconnect();
    void serverEndedSession();
    // The forced entry reached its room: it ends, with what it still had waiting to send.
    void endForcedEntry();
    // The private window of that correspondent, nullptr when none.
    IPrivateWindow *privateWindowOf(const QString &alias);
    // What a correspondent's change means to their window and to the service.
    void correspondentChanged(const PrivateCorrespondents::Change &change);
    // Searches by nickname for the correspondents that must be looked for now.
    void lookUpCorrespondents(bool withWanted);
    // A new connection starts or the last one went: nothing asked on it will be answered.
    void forgetRequests();
    static QString at(const QStringList &p, int i) { return i < p.size() ? p.at(i) : QString(); }

    ISessionPort &m_session;
    IDispatcherHost &m_host;
    SendCache m_cache;
    PendingPrivates m_pending;
    PrivateCorrespondents m_correspondents;
    // Who asked the searches on their way, oldest first (the service answers them in order): the
    // nickname of a correspondent the session looks for, or empty for a search of the windows.
    QStringList m_searchOwners;
    // In a room since the last connect: correspondents may be looked for.
    bool m_inRoom = false;
    PresenceModes m_presence;
    SessionHooks m_hooks;
    QString m_defaultRoom = QStringLiteral("france");
    QString m_lastRoom;
    QString m_lastRoomKind;
    QString m_rejoinRoom;
    QString m_forcedRoom;
    bool m_forcedToggle = false;
    bool m_membersLoading = false;
    QStringList m_ignoreList;
    QString m_infoMessage;
    QStringList m_filterReplied;
};
