#pragma once

#include "ChatCodes.h"
#include "ChatLineCodec.h"
#include "ChatProfile.h"
#include "ChatRoom.h"
#include "ChatUser.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class AccountStore;
class ChatSink;

// The chat itself: connected users, rooms and the routing of every command between them. Knows
// nothing about sockets: each user has a ChatSink, so the hub runs in tests with fake sinks and
// serves simulated users the same way as connected ones.
class ChatHub : public QObject
{
    Q_OBJECT
public:
    struct Settings {
        int roomCapacity = 50;
        int historySize = 10;
        int pingIntervalMs = 60000; // 0: no automatic pings (tests call pingTick)
        int noRoomDelayMs = 10000;  // 0: never send 500
        QStringList permanentRooms;
        // Where the sessions' identifiers come from (the running service's never repeat across
        // restarts: IdentifierSequence); by default 1000, 1001... from the hub's creation.
        std::function<quint64()> nextIdentifier;
    };

    ChatHub(AccountStore *accounts, const Settings &settings, QObject *parent = nullptr);
    ~ChatHub() override;

    // Logs a user in with the profile a temporary identifier carried: sends the identity (0), the
    // friends list and tells the watchers. Returns the identifier, or an empty text when the account
    // is banned (the sink then got 13 and is closed).
    QString addUser(ChatSink *sink, const ChatProfile &profile, bool simulated = false);
    // The user left (connection closed): leaves the room, tells the watchers. Unknown ids are ignored.
    void removeUser(const QString &id, const QString &reason = QString());
    // Ends a user's session from the server side: removes the user, then closes its sink.
    void kick(const QString &id, const QString &reason);
    // The operator's console: a line as it is to the user using that nickname; the session ended
    // with a code ("11" connection error, "13" access refused) before it is closed. False when
    // nobody uses the nickname.
    bool sendTo(const QString &alias, const ChatLine &line);
    // The operator's console: bytes as they are (any number of lines, any bytes) to the user using
    // that nickname, so the tests can play a hostile service. False when nobody uses the nickname.
    bool sendBytesTo(const QString &alias, const QByteArray &bytes);
    bool endSession(const QString &alias, ChatCodes::FromServer code);
    // The operator's console: closes the connection of the user using that nickname without a word,
    // as a network failure would (the client reconnects by itself). False when nobody uses it.
    bool dropConnection(const QString &alias);
    // One line received from a user. Unknown codes and short lines are ignored.
    void handleLine(const QString &id, const ChatLine &line);
    // Sends the ping to everyone and drops those who left the last two unanswered.
    void pingTick();
    // The account's buddies changed: resend the friends list to its sessions.
    void buddiesChanged(const QString &account);

    const ChatUser *user(const QString &id) const;
    const ChatUser *userByAlias(const QString &alias) const;
    const ChatRoom *room(const QString &key) const;
    QStringList roomKeys() const;
    QStringList userIds() const;
    int userCount() const { return int(m_users.size()); }
    const Settings &settings() const { return m_settings; }

    static QString cleanText(const QString &text, int max);

    // What a join line asks for: "Paris" any instance of the room Paris, "Paris#2" its instance 2.
    // The name loses its control characters and every '#', is cut to the longest room name and
    // trimmed; an empty name asks for no room.
    struct RoomRequest {
        QString name;
        int instance = 0;
        bool explicitInstance = false;
    };
    static RoomRequest parseRoomRequest(const QString &requested);

private:
    void send(ChatUser &u, ChatCodes::FromServer command, const QStringList &params);
    void send(const QString &id, ChatCodes::FromServer command, const QStringList &params);
    QStringList memberGroup(const ChatUser &u) const;
    QStringList friendGroup(const ChatUser &u) const;
    QString visibleRoomKey(const ChatUser &u) const;
    bool isWatching(const ChatUser &watcher, const ChatUser &buddy) const;
    ChatUser *findUser(const QString &id);
    ChatUser *findByAlias(const QString &alias);

    void join(ChatUser &u, const QString &requested, const QString &kind);
    void leaveRoom(ChatUser &u);
    ChatRoom *placeIn(const QString &base, int instance, bool explicitInstance, bool isPrivate,
                      const QString &creator);
    void sendMemberList(ChatUser &u);
    void sendRoomList(ChatUser &u, bool permanentOnly);
    void roomMessage(ChatUser &u, const QString &text);
    void privateMessage(ChatUser &u, const QString &target, const QString &text);
    void profile(ChatUser &u, const QString &target);
    void setStatus(ChatUser &u, const QString &text);
    void setMode(ChatUser &u, const QString &mode);
    void ignore(ChatUser &u, const QString &on, const QString &who);
    void keep(ChatUser &u, const ChatLine &line);
    void search(ChatUser &u, const ChatLine &line, bool byCity);
    void report(ChatUser &u);
    void sendFriends(ChatUser &u);
    void announceArrival(ChatUser &u);
    void announceDeparture(const ChatUser &u);
    void announceUpdate(const ChatUser &u);

    AccountStore *m_accounts;
    Settings m_settings;
    QHash<QString, ChatUser> m_users; // by identifier
    QHash<QString, ChatRoom> m_rooms; // by folded key
    QStringList m_userOrder;          // identifiers in order of arrival
    quint64 m_nextId = 1000;
    QTimer m_pingTimer;
};
