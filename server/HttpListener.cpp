/*
 * Serves one HTTP request per TCP connection. Each accepted socket gets its own parser, answered
 * flag and single-shot timer, shared by the lambdas; readyRead feeds the parser until it reports
 * an error or a whole request, finish writes the one answer and disconnects, and the timer bounds
 * the connection's life. m_open rises on accept and falls when the socket object is destroyed, so
 * it also counts sockets still closing.
 */
#include "HttpListener.h"

#include "HttpHandler.h"
#include "HttpRequestParser.h"
#include "ServerLog.h"

#include <QTcpSocket>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

HttpListener::HttpListener(const QString &name, HttpHandler *handler, QObject *parent)
    : QObject(parent)
    , m_name(name)
    , m_handler(handler)
{
    connect(&m_server, &QTcpServer::newConnection, this, &HttpListener::onNewConnection);
}

bool HttpListener::listen(const QHostAddress &address, quint16 port, QString *error)
{
    if (!m_server.listen(address, port)) {
        *error = m_server.errorString();
        return false;
    }
    return true;
}

void HttpListener::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        if (m_open >= kMaxConnections) {
            ServerLog::warning(m_name,
                               u"too many connections: refused "_s + socket->peerAddress().toString());
            socket->abort();
            // A refused socket is deleted before the destroyed handler below is connected, so it
            // never lowers m_open, which it never raised.
            socket->deleteLater();
            continue;
        }
        ++m_open;
        const QString peer = socket->peerAddress().toString() + u':' + QString::number(socket->peerPort());
        auto parser = std::make_shared<HttpRequestParser>();
        auto answered = std::make_shared<bool>(false);
        auto *timer = new QTimer(socket);
        timer->setSingleShot(true);

        auto finish = [socket, answered](const QByteArray &bytes) {
            *answered = true;
            socket->write(bytes);
            socket->disconnectFromHost();
        };
        connect(timer, &QTimer::timeout, socket, [this, socket, answered, finish, peer] {
            // The timer is never stopped, so even an answered client that keeps its side open is
            // cut off kTimeoutMs after it connected.
            if (*answered) {
                socket->abort();
                socket->deleteLater();
                return;
            }
            ServerLog::info(m_name, peer + u" timed out"_s);
            finish(HttpResponse::error(408, u"Délai dépassé."_s).toBytes());
            // The 408 answer gets 2000 ms to reach the peer before the socket is aborted.
            QTimer::singleShot(2000, socket, [socket] {
                socket->abort();
                socket->deleteLater();
            });
        });
        timer->start(kTimeoutMs);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, parser, answered, finish, peer] {
            // The bytes are read before the answered check so that late data is drained and
            // discarded.
            const QByteArray bytes = socket->readAll();
            if (*answered)
                return;
            const auto state = parser->feed(bytes);
            if (state == HttpRequestParser::State::Incomplete)
                return;
            if (state == HttpRequestParser::State::Error) {
                ServerLog::warning(m_name,
                                   peer + u" bad request: "_s + QString::fromLatin1(parser->errorText()));
                finish(HttpResponse::error(parser->errorStatus(), QString::fromLatin1(parser->errorText()))
                           .toBytes());
                return;
            }
            const HttpRequest &request = parser->request();
            HttpResponse response = m_handler->handle(request);
            ServerLog::info(m_name, u"%1 %2 %3 -> %4"_s
                                        .arg(peer, QString::fromLatin1(request.method),
                                             QString::fromLatin1(request.path.left(200)))
                                        .arg(response.status));
            QByteArray out = response.toBytes();
            if (request.method == "HEAD")
                out.truncate(out.indexOf("\r\n\r\n") + 4);
            finish(out);
        });
        // Counting down on destroyed covers every end of a counted socket: deletion after
        // disconnect, after abort, or along with the listener.
        connect(socket, &QObject::destroyed, this, [this] { --m_open; });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}
