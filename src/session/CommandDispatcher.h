#pragma once

#include "ChatEvents.h"
#include "MemberModel.h"
#include "PendingPrivates.h"
#include "PresenceModes.h"
#include "PrivateCorrespondents.h"
#include "ProtectionState.h"
#include "SendCache.h"
#include "TSalonText.h"
#include "QelTypes.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class ISessionPort;
struct TConfig;

// The session's state (the room, the ignore list, the open private conversations, the presence, the
// send cache) and the handling of every incoming chat command: it updates the state and publishes
// what changed as signals, which the windows follow; it never calls a window. Also the session
// timers (send cache, forced entry, connected count, automatic busy) as plain methods the chat
// session's timers call.
class CommandDispatcher : public QObject
{
    Q_OBJECT

public:
    // The choices of the preferences it reads (the room list, revenge, automatic busy, filters' log).
    CommandDispatcher(ISessionPort &session, const TConfig &config, QObject *parent = nullptr);

    // --- Shared routines -------------------------------------------------------------------------
    // Through the send cache. A search is remembered as the user's, so that its answer goes to the
    // windows and not to a search of the session's own.
    void SendLine(const QString &line);
    // -1 for an empty room, 1 otherwise.
    int JoinRoom(const QString &room, const QString &kind);
    // The nickname of the open conversation with that correspondent, "" when none. A conversation
    // is found by its correspondent's nickname; with no nickname (74, a friend who left), by the
    // identifier its correspondent has on this connection. An identifier alone never finds a
    // conversation whose correspondent it named before a reconnection.
    QString conversationWith(const QString &ident, const QString &alias) const;
    bool hasConversation(const QString &ident, const QString &alias) const
    {
        return !conversationWith(ident, alias).isEmpty();
    }
    void RequestPrivateWith(const QString &ident, const QString &alias);
    // A conversation asked for (userOpened) or the first line of one (text, with its style digits;
    // echo when it is the user's own): shown in the open conversation, or, when the screening lets
    // it through, opened (conversationOpened).
    void openConversation(const QString &ident, const QString &alias, bool userOpened, const QString &text,
                          bool echo, const QString &ville, const QString &sexe, const QString &age);
    // Whether a new conversation may open (the screening): all may without one.
    using Screening = std::function<bool(const QString &ident, const QString &alias, bool userOpened,
                                         const QString &text, const QString &sexe)>;
    void setScreening(Screening screening) { m_screening = std::move(screening); }
    // The correspondents of the private conversations: their identifiers on this connection.
    PrivateCorrespondents &correspondents() { return m_correspondents; }
    const PrivateCorrespondents &correspondents() const { return m_correspondents; }
    // The window of a conversation closed: the session forgets the conversation.
    void privateWindowClosed(const QString &alias);
    // The user wants to write to that correspondent: a search goes when they are not there.
    void lookFor(const QString &alias);
    // The ignores, bans and anti-spam patterns (one owner, here).
    ProtectionState &protection() { return m_protection; }
    const ProtectionState &protection() const { return m_protection; }

    // The preferences it reads, and the time of its notices ("hh:mm:ss"; tests fix it).
    const TConfig &config() const { return m_config; }
    QString currentTime() const;
    void setClock(std::function<QString()> clock) { m_clock = std::move(clock); }
    // What the session's other parts publish through it: a line of the protection lists' log, a
    // statistic of the session, a name for the notify list.
    void logProtection(const QString &text, int style, bool attention) { emit protectionLog(text, style, attention); }
    void countStatistic(const QString &name) { emit statisticCounted(name); }
    void addToNotifyList(const QString &alias) { emit notifyListAddition(alias); }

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
    // The members of the current room (the room window shows this model).
    MemberModel &members() { return m_members; }
    const MemberModel &members() const { return m_members; }
    // The message of the update information, shown in the protection lists' log after each login.
    QString infoMessage() const { return m_infoMessage; }
    void setInfoMessage(const QString &text) { m_infoMessage = text; }
    // Whether a filter's automatic answer may go to that person: once per 30 s tick at most.
    bool mayAnswerFilter(const QString &alias);

    // The room name of a join answer: '#' become spaces, and the instance " 0" at the end is
    // dropped ("France#0" -> "France", "Paris#2" -> "Paris 2", "Paris#10" stays "Paris 10").
    static QString roomDisplayName(const QString &roomKey);

signals:
    // --- The session and the main window ------------------------------------------------------------
    // The welcome of the chat: the session's windows open. The service ended the session (11, 13):
    // they close, and the debug console shows what follows.
    void sessionOpened();
    void sessionClosed();
    // A panel of the status bar: 0 alias, 1 age, 2 sex, 3 city, 4 status, 5 send cache, 6 room.
    void statusPanelChanged(int panel, const QString &text);
    // The identity is known (after 100): tray hint, session menus, the nickname mentions look for.
    void identityShown(const QString &alias);
    // 13: the service refused the access.
    void accessRefused();
    void debugLine(const QString &text, TQelDebug kind);
    // Sound keys of sons.qel General: "Deconnexion", "Notify".
    void soundWanted(const QString &key);
    // Statistics of the session ("NbrGiveIgn", "NbrGotIgn", "TempsPasse", "NbrPvRecu"...).
    void statisticCounted(const QString &name);

    // --- The room ------------------------------------------------------------------------------------
    // The room's tab caption ("[Attendez SVP]" during a forced entry).
    void roomCaptionChanged(const QString &caption);
    // A forced entry: still waiting; reached (the room is shown).
    void forcedEntryWaiting();
    void forcedEntryReached();
    // A room entered: its members are asked for, the lines wait until they come.
    void roomEntered(const QString &name);
    // 85: the whole member list came (members() has it): the waiting lines show.
    void membersLoaded();
    // Someone entered or left the room (not while the list loads).
    void memberArrived(const QString &alias);
    void memberLeft(const QString &alias);
    // The ignore list changed: the members are drawn again.
    void ignoresChanged();
    // The ban list or the anti-spam patterns changed.
    void protectionListsChanged();
    // 70 and 470 while the member list loads (shown at membersLoaded), and 70 after.
    void roomTextQueued(const TSalonText &text);
    void roomMessage(const QString &ident, const QString &text, const QString &alias);

    // --- Private conversations (by their correspondent's nickname) ---------------------------------
    // A conversation opens: in front when the user opened it, behind otherwise (its first line
    // follows as a privateLine).
    void conversationOpened(const QString &ident, const QString &alias, bool byUser, const QString &ville,
                            const QString &sexe, const QString &age);
    void privateLine(const QString &alias, const QString &text, bool own);
    void busyNotice(const QString &alias, const QString &reason);
    void privateRefused(const QString &alias, const QString &shownAlias);
    void ignoredBy(const QString &alias);
    void correspondentStateChanged(const QString &alias, CorrespondentState state);
    void correspondentBack(const QString &alias);
    void correspondentLeft(const QString &alias);

    // --- The directories -------------------------------------------------------------------------
    // A text of the service under a tag ("[Info Caramail]", "[Info Orbelia]"), a line of the
    // protection lists' log.
    void serviceText(const QString &text, const QString &tag);
    void protectionLog(const QString &text, int style, bool attention);
    void notifyListAddition(const QString &alias);
    void ownStatusChanged(const QString &status);
    // 89 and 90: the friends listed (notify: with the notify sound), updated, gone.
    void friendsListed(const QStringList &params);
    // The friends of the notify list who just came (their nicknames), after friendsListed.
    void friendsArrived(const QStringList &aliases);
    void friendsUpdated(const QStringList &params);
    void friendsLeft(const QStringList &params);
    void roomListReceived(const QStringList &params);
    // The answer of a search the windows asked (the friends' presence poll or the user search).
    void searchAnswered(const QStringList &params);
    void connectedCount(const QString &count);
    // Nothing asked before will be answered (a reconnection): the windows stop waiting.
    void requestsForgotten();

private:
    void identity(const QString &ownIdent);
    void joinAnswered(const QString &room);
    void searchResults(const QStringList &p);
    void roomLine(const ChatEvents::RoomMessage &e);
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
    // What a correspondent's change means to their window and to the service.
    void correspondentChanged(const PrivateCorrespondents::Change &change);
    // Searches by nickname for the correspondents that must be looked for now.
    void lookUpCorrespondents(bool withWanted);
    // A new connection starts or the last one went: nothing asked on it will be answered.
    void forgetRequests();
    static QString at(const QStringList &p, int i) { return i < p.size() ? p.at(i) : QString(); }

    ISessionPort &m_session;
    const TConfig &m_config;
    std::function<QString()> m_clock;
    Screening m_screening;
    // From the welcome of the chat until the session ends.
    bool m_sessionOpen = false;
    SendCache m_cache;
    PendingPrivates m_pending;
    PrivateCorrespondents m_correspondents;
    // Who asked the searches on their way, oldest first (the service answers them in order): the
    // nickname of a correspondent the session looks for, or empty for a search of the windows.
    QStringList m_searchOwners;
    // In a room since the last connect: correspondents may be looked for.
    bool m_inRoom = false;
    PresenceModes m_presence;
    ProtectionState m_protection;
    MemberModel m_members;
    SessionHooks m_hooks;
    QString m_defaultRoom = QStringLiteral("france");
    QString m_lastRoom;
    QString m_lastRoomKind;
    QString m_rejoinRoom;
    QString m_forcedRoom;
    bool m_forcedToggle = false;
    bool m_membersLoading = false;
    QString m_infoMessage;
    QStringList m_filterReplied;
};
