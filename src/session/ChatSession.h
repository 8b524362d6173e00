#pragma once

#include "ChatEvents.h"
#include "IChatOutput.h"
#include "ICorrespondents.h"
#include "QelTypes.h"

#include <QObject>
#include <QString>

#include <memory>

class CaramailSessionPort;
class CommandDispatcher;
class ConnectionNotice;
class ISessionPort;
class PresenceModes;
class PrivateScreening;
class ProtectionState;
class QTimer;
class TCaramail;
class TMacros;
struct TConfig;

// The chat session without its windows: the session component and its port, the send cache and the
// command dispatcher, the protections (ignores, bans, anti-spam), the screening of new private
// conversations, the presence state, the macros, the four session timers and the login flags. It
// owns that state and publishes its changes (the dispatcher's signals); the windows follow them and
// call the routines. It never calls a window.
class ChatSession : public QObject, public IChatOutput, public ICorrespondents
{
    Q_OBJECT

public:
    // Where the session stands, as the user sees it: not connected (nobody asked, or the service
    // ended the session, or the login failed), logging in, in the chat, or restoring a connection
    // lost without the user asking.
    enum class ConnectionState { Offline, Connecting, InChat, Restoring };
    Q_ENUM(ConnectionState)

    // dataFolder ends with '/' (macros.qel, BANS.qel...); config is the preferences it reads.
    ChatSession(const QString &dataFolder, const TConfig &config, QObject *parent = nullptr);
    ~ChatSession() override;

    TCaramail *Caramail() const { return m_caramail; }
    ISessionPort &port() const;
    CommandDispatcher &dispatcher() const { return *m_dispatcher; }
    ProtectionState &protection() const;
    PrivateScreening &screening() const { return *m_screening; }
    PresenceModes &presence() const;
    TMacros &macros() const { return *m_macros; }
    // Whether the lost chat connection is being restored.
    ConnectionNotice *connectionNotice() const { return m_connection; }

    // The session timers: the send cache (100 ms), the forced entry (3 s), the connected count
    // (30 s) and the busy mode (60 s).
    QTimer *EnvoiCache() const { return m_envoiCache; }
    QTimer *Forcer_timer() const { return m_forcerTimer; }
    QTimer *TimerVerifConnex() const { return m_timerVerifConnex; }
    QTimer *Timer_Occupe() const { return m_timerOccupe; }

    // From the connect until the welcome of the chat, or the end of the session.
    bool LoginInProgress() const { return m_loginInProgress; }
    ConnectionState connectionState() const { return m_state; }

    // Every chat line of the program goes out here, through the send cache (the windows are given
    // the session as their IChatOutput).
    void SendLine(const QString &line) override;
    // The private conversations' correspondents on this connection (the dispatcher keeps them).
    QString currentIdent(const QString &alias) const override;
    void lookFor(const QString &alias) override;
    // The user's disconnect: no automatic reconnection, the presence mode and the login go.
    void disconnectByUser();
    // The program quits: the connection closes, nothing reconnects.
    void leave();
signals:
    // A line of the chat server, after the dispatcher handled it.
    void chatEvent(const ChatEvents::Event &event);
    void connectionStateChanged(ChatSession::ConnectionState state);

private:
    void disconnected();
    // The server ended the session, or the user did: the login in progress and the notice of a lost
    // connection go.
    void sessionEnded();
    // The room's member list came in full: the session is in a room again.
    void roomJoined();
    // The state follows what happened.
    void updateState();

    TCaramail *m_caramail = nullptr;
    std::unique_ptr<CaramailSessionPort> m_port;
    std::unique_ptr<CommandDispatcher> m_dispatcher;
    std::unique_ptr<PrivateScreening> m_screening;
    std::unique_ptr<TMacros> m_macros;
    ConnectionNotice *m_connection = nullptr;
    QTimer *m_envoiCache = nullptr;
    QTimer *m_forcerTimer = nullptr;
    QTimer *m_timerVerifConnex = nullptr;
    QTimer *m_timerOccupe = nullptr;
    bool m_loginInProgress = false;
    ConnectionState m_state = ConnectionState::Offline;
    bool m_userDisconnect = false;
};
