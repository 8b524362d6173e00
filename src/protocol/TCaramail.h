#pragma once

#include "ChatEvents.h"
#include "ChatLineFramer.h"
#include "QelTypes.h"
#include "TChatIdentity.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QTcpSocket;
class QTimer;

// The session with the chat service. It logs in through the service's login pages (one request on
// a fresh TCP connection per step), then holds the chat connection, on which it cuts the received
// bytes into lines and raises one OnChatEvent (and, while someone listens to it, one
// OnChatCommande) per line. Everything runs on the thread of the
// event loop that owns the object (the user-interface thread): the socket's signals arrive there
// one at a time and in order, so no reader thread and no lock is needed.
class TCaramail : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString IDAddress READ IDAddress WRITE setIDAddress)
    Q_PROPERTY(int IDPort READ IDPort WRITE setIDPort)
    Q_PROPERTY(QString ChatAddress READ ChatAddress WRITE setChatAddress)
    Q_PROPERTY(int ChatPort READ ChatPort WRITE setChatPort)
    Q_PROPERTY(QString LoginHost READ LoginHost WRITE setLoginHost)
    Q_PROPERTY(QString AuthHost READ AuthHost WRITE setAuthHost)
    Q_PROPERTY(TQelProxyVersion ProxyHTVersion READ ProxyHTVersion WRITE setProxyHTVersion)
    Q_PROPERTY(QString HTTPProxyAddress READ HTTPProxyAddress WRITE setHTTPProxyAddress)
    Q_PROPERTY(int HTTPProxyPort READ HTTPProxyPort WRITE setHTTPProxyPort)
    Q_PROPERTY(QString TCPProxyAddress READ TCPProxyAddress WRITE setTCPProxyAddress)
    Q_PROPERTY(int TCPProxyPort READ TCPProxyPort WRITE setTCPProxyPort)

public:
    // Longest chat line kept, and longest answer of one login step; beyond them the line is dropped
    // (with a warning) and the step fails.
    static constexpr qsizetype MaxLineLength = 1024 * 1024;
    static constexpr qsizetype MaxAnswerLength = 1024 * 1024;
    // Chat bytes handled in one turn of the event loop; the rest waits for the next turn, so a flood
    // of lines leaves the interface its redraws and the timers their turns in between.
    static constexpr qsizetype ChatReadChunk = 512 * 1024;

    explicit TCaramail(QObject *parent = nullptr);
    ~TCaramail() override;

    // --- Server settings -------------------------------------------------------------------------
    QString IDAddress() const { return m_idAddress; }
    void setIDAddress(const QString &host) { m_idAddress = host; }
    int IDPort() const { return m_idPort; }
    void setIDPort(int port) { m_idPort = port; }
    QString ChatAddress() const { return m_chatAddress; }
    void setChatAddress(const QString &host) { m_chatAddress = host; }
    int ChatPort() const { return m_chatPort; }
    void setChatPort(int port) { m_chatPort = port; }
    // The service's login host (first login step, Referer of the second) and authentication host
    // (Referer of the first step). Settings of the configuration.
    QString LoginHost() const { return m_loginHost; }
    void setLoginHost(const QString &host) { m_loginHost = host; }
    QString AuthHost() const { return m_authHost; }
    void setAuthHost(const QString &host) { m_authHost = host; }

    // Proxy settings: stored only, every connection is made directly.
    TQelProxyVersion ProxyHTVersion() const { return m_proxyVersion; }
    void setProxyHTVersion(TQelProxyVersion version) { m_proxyVersion = version; }
    QString HTTPProxyAddress() const { return m_httpProxyAddress; }
    void setHTTPProxyAddress(const QString &host) { m_httpProxyAddress = host; }
    int HTTPProxyPort() const { return m_httpProxyPort; }
    void setHTTPProxyPort(int port) { m_httpProxyPort = port; }
    QString TCPProxyAddress() const { return m_tcpProxyAddress; }
    void setTCPProxyAddress(const QString &host) { m_tcpProxyAddress = host; }
    int TCPProxyPort() const { return m_tcpProxyPort; }
    void setTCPProxyPort(int port) { m_tcpProxyPort = port; }

    // --- Identity and session values -------------------------------------------------------------
    TChatIdentity &Identity() { return m_identity; }
    const TChatIdentity &Identity() const { return m_identity; }
    void setIdentity(const TChatIdentity &identity) { m_identity = identity; }

    TQelState State() const { return m_state; }
    // The main window sets QelJsessionID when the user disconnects.
    void setState(TQelState state) { m_state = state; }
    QString JSessionID() const { return m_jsessionId; }
    QString Identifiant() const { return m_identifiant; }
    QString LoginServer() const { return m_loginServer; }
    QString ServersCookie() const { return m_serversCookie; }
    QString TempID() const { return m_tempId; }
    // Whether the TCP connection is open.
    bool IsConnected() const;

    // --- Operations ------------------------------------------------------------------------------
    // Starts the step the state names (the whole login from its first page after a failure). The
    // time-out is not used: a watchdog bounds every step. Ignored during the pauses of the login.
    void Connect(int timeoutMs = 20000);
    // Closes the connection, stops the watchdog and cancels a pending retry or pause.
    void Disconnect();
    // Whether anything is still to come by itself: a connection open or opening, a retry, a pause of
    // the login or the watchdog. False once a failure was reported for good or the user disconnected.
    bool HasPendingWork() const;
    // Writes one line (a line feed is appended): UTF-8 in the chat, the program's code page during
    // the login. A write on a lost connection sets the state to QelSNil; returns false then.
    bool WriteLn(const QString &text);

    // The French text of an error kind.
    static QString ErrorText(TQelError error);
    // Sex as letter ("M", "F", "X") and as chat code ("1", "0", "-1"); Invisible as "1"/"0".
    static QString SexLetter(quint8 sexe) { return TChatIdentity::sexLetter(sexe); }
    static QString SexWireCode(quint8 sexe) { return TChatIdentity::sexWireCode(sexe); }
    static QString InvisibleCode(quint8 invisible);
    // The service's form encoding of the login pages.
    static QString FormEncode(const QString &text);

    // --- Timing (tests shorten these) ------------------------------------------------------------
    void setRetryDelay(int ms) { m_retryDelayMs = ms; }             // after a failure: 1000
    void setWatchdogInterval(int ms);                               // one watchdog tick: 1000
    void setWatchdogCount(int ticks) { m_watchdogCount = ticks; }   // ticks per step: 20
    void setTempIdPause(int ms) { m_tempIdPauseMs = ms; }           // before the last login page: 5000
    void setServiceDownPause(int ms) { m_serviceDownPauseMs = ms; } // service interrupted: 3000

signals:
    // Every chunk of bytes received during a login step.
    void OnDataAvailable(const QString &buffer);
    // One chat line as a typed event. Its fields are views of the received bytes, valid during the
    // call only: connect directly (never queued) and keep toString() of what must last.
    void OnChatEvent(const ChatEvents::Event &event);
    // The same line split into its command and its parameters as texts; the texts are made only
    // while this signal has a receiver.
    void OnChatCommande(const QString &commande, const QStringList &params);
    // A connection attempt starts (addresses valid).
    void OnConnect();
    // After every disconnect made by the session.
    void OnDisconnect();
    void OnDebug(const QString &text, TQelDebug debugType);
    // A failure; state is the state in which it was detected.
    void OnError(TQelError erreur, TQelState state);

    // Every TCP connect and disconnect, each login step included.
    void Connected();
    void Disconnected();
    // Connect begins: the chat is not open yet and nothing was sent since this connect.
    void ConnectStarting();
    // The session cookies after the second login step (SERVERS value: text after "SERVERS=" up
    // to ";").
    void SessionCookies(const QString &jsessionId, const QString &identifiant, const QString &loginServer,
                        const QString &serversCookie);
    // The new session cookie after the chat configuration page.
    void JSessionIDChanged(const QString &jsessionId);

protected:
    // Follow whether OnChatCommande has a receiver, so a line costs no look-up of it.
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    void startConnection(const QString &host, int port);
    void onSocketConnected();
    void onSocketReadyRead();
    void onSocketDisconnected();
    void onSocketError();
    void onWatchdogTick();
    void onPauseEnded();
    void sendStepRequest();
    void handleAnswerChunk(const QByteArray &chunk);
    void handleChatBytes(const QByteArray &bytes);
    void resumeAfterDispatch();
    void examineAnswer(bool finished);
    void dispatchLine(const char *line, qsizetype size);
    void goToStep(TQelState next);
    bool closeConnection(); // true when an open connection was closed
    void stopWatchdog();
    void cancelPauses();
    void fail(TQelError error);
    void debug(const QString &text, TQelDebug kind);
    bool retries(TQelError error) const;

    // Server settings
    QString m_idAddress;
    int m_idPort = 0;
    QString m_chatAddress;
    int m_chatPort = 0;
    QString m_loginHost;
    QString m_authHost;
    TQelProxyVersion m_proxyVersion = QelProxyNone;
    QString m_httpProxyAddress = QStringLiteral("127.0.0.1");
    int m_httpProxyPort = 8085;
    QString m_tcpProxyAddress = QStringLiteral("127.0.0.1");
    int m_tcpProxyPort = 8085;

    TChatIdentity m_identity;
    TQelState m_state = QelJsessionID;
    QString m_jsessionId;
    QString m_identifiant;
    QString m_loginServer;
    QString m_serversCookie;
    QString m_tempId;

    // Connection
    QPointer<QTcpSocket> m_socket;
    bool m_tcpConnected = false;
    quint64 m_generation = 0; // changes whenever the connection is replaced or closed
    QByteArray m_answer;      // what the current login step received so far
    bool m_refusalReported = false;
    ChatLineFramer m_framer{MaxLineLength};
    // A line is being handed out: its field views point into the received bytes (or the framer's
    // buffer), so nothing may read more bytes or empty the framer until its handlers return, even
    // when one of them runs a nested event loop or starts a new connection.
    bool m_dispatching = false;
    bool m_textsWanted = false;          // OnChatCommande has a receiver
    bool m_textsRecount = true;          // a receiver may have gone: ask Qt again at the next line
    bool m_framerStale = false;          // the connection changed during a dispatch: clear after it
    QPointer<QTcpSocket> m_closedSocket; // closed during a dispatch: handled after it

    // Timers
    QTimer *m_watchdog = nullptr;
    int m_countdown = 0;
    QTimer *m_retryTimer = nullptr;
    QTimer *m_pauseTimer = nullptr; // the pauses of the login (before the last page, service down)
    bool m_pauseBeforeRequest = false;

    int m_retryDelayMs = 1000;
    int m_watchdogCount = 20;
    int m_tempIdPauseMs = 5000;
    int m_serviceDownPauseMs = 3000;
};
