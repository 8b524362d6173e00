#pragma once

#include "ChatLineCodec.h"
#include "ChatLineFramer.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QTcpSocket>

#include <functional>
#include <memory>

// Starts the real orbelia-server on free loopback ports and reads the ports it prints.
class ServerProcess
{
public:
    ~ServerProcess();
    bool start(const QStringList &extraArgs, QString *error);
    void stop();
    quint16 httpPort = 0;
    quint16 chatPort = 0;
    quint16 makerPort = 0;
    QByteArray stderrText();
    QProcess process;
};

// One HTTP exchange on a fresh connection: sends the bytes, reads until the server closes.
QByteArray rawHttp(quint16 port, const QByteArray &request, int timeoutMs = 5000);
// The text after a marker (first occurrence, case-insensitive) up to a stop.
QByteArray textAfter(const QByteArray &text, const QByteArray &marker, const QByteArray &stop);
// Logs an account in through the five pages and returns the temporary identifier.
QByteArray loginForTempId(quint16 httpPort, const QByteArray &pseudo, const QByteArray &password,
                          const QByteArray &nickname, const QByteArray &extra = "g=M&a=30&c=Paris");

// A plain chat client on a socket: sends lines, waits for lines.
class ChatTestClient
{
public:
    bool connectTo(quint16 port, int timeoutMs = 3000);
    void send(const QByteArray &raw);
    void sendLine(const QString &command, const QStringList &params = {});
    // Waits until a received line satisfies the predicate (it and earlier ones are consumed).
    std::optional<ChatLine> waitFor(const std::function<bool(const ChatLine &)> &match, int timeoutMs = 3000);
    std::optional<ChatLine> waitFor(const QString &command, int timeoutMs = 3000);
    bool waitForDisconnect(int timeoutMs = 3000);
    // Session start with a temporary identifier; returns the own identifier or empty.
    QString start(const QByteArray &tempId);
    QList<ChatLine> received; // not yet consumed
    QTcpSocket socket;

private:
    void pump();
    ChatLineFramer m_framer;
};
