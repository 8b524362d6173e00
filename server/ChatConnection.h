#pragma once

#include "ChatLineFramer.h"
#include "ChatSink.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <optional>

class ChatHub;
class WebSessionStore;

// One chat client on a socket. The first line must present a temporary identifier
// ("0\t0\t<tempid>"); every later line goes to the hub. Input is bounded (line length, a rate
// limit) and so is output: a client that does not read its lines is dropped instead of growing the
// server's memory.
class ChatConnection : public QObject, public ChatSink
{
    Q_OBJECT
public:
    struct Limits {
        qsizetype maxLine = 4096;
        int rateBurst = 40;
        int ratePerSecond = 10;
        qint64 maxOutput = 1024 * 1024;
        int loginTimeoutMs = 30000;
    };

    ChatConnection(QTcpSocket *socket, ChatHub *hub, WebSessionStore *sessions, const Limits &limits,
                   QObject *parent = nullptr);
    ~ChatConnection() override;

    // The temporary identifier a session start line presents ("0\t0\t<tempid>"); nullopt for any
    // other line.
    static std::optional<QString> sessionStartTempId(const ChatLine &line);

    void deliver(const ChatLine &line) override;
    void deliverEncoded(const ChatLine &line, const QByteArray &bytes) override;
    void deliverRaw(const QByteArray &bytes) override;
    void closeSession() override;

signals:
    void finished(ChatConnection *self);

private:
    void onReadyRead();
    void onDisconnected();
    void handleLine(const QByteArray &bytes);
    bool takeToken();
    void notice(const QString &text);
    void dropLater(const QString &reason);

    QPointer<QTcpSocket> m_socket;
    ChatHub *m_hub;
    WebSessionStore *m_sessions;
    Limits m_limits;
    ChatLineFramer m_framer;
    // Of the bytes waiting in the socket: those ahead of the operator's raw bytes, then the raw bytes
    // themselves, which the output limit leaves out.
    qint64 m_aheadOfRaw = 0;
    qint64 m_rawPending = 0;
    QString m_userId;
    QString m_peer;
    QTimer m_loginTimer;
    QElapsedTimer m_rateClock;
    double m_tokens;
    int m_rateDropped = 0;
    qint64 m_lastRateNotice = -100000;
    bool m_closing = false;
    bool m_finished = false;
};
