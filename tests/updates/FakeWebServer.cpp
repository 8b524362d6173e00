/*
 * Serves fixed HTTP answers on loopback for tests. The constructor sends each accepted socket's
 * reads to serve(). serve() collects the request bytes on the socket until the blank line and
 * answers once per connection. It records the request line and User-Agent, counts the hit under
 * path and query, and emits requested(). The route is chosen by path alone: an unknown path gets a
 * 404 page. A silent route answers nothing and a dropped route just closes. Any other route writes
 * its headers and then the body, either whole or in timed slices, and then closes.
 */
#include "FakeWebServer.h"

#include <QTcpSocket>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

FakeWebServer::FakeWebServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One newConnection signal can stand for several sockets, so the loop takes every pending
        // one.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // Parenting to the server object deletes any socket still open when the server goes.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool FakeWebServer::listen()
{
    // Port 0 lets the system pick a free port, which port() then reports.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString FakeWebServer::url(const QString &path) const
{
    return u"http://127.0.0.1:%1%2"_s.arg(port()).arg(path);
}

void FakeWebServer::serve(QTcpSocket *socket)
{
    // The request is gathered until its blank line; one request per connection.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    // The bytes so far are kept on the socket because readyRead can deliver the request in pieces.
    socket->setProperty("request", request);
    const qsizetype end = request.indexOf("\r\n\r\n");
    // The "answered" mark stops later bytes on the same socket from producing a second response.
    if (end < 0 || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    // Lines are split on LF only; trimmed() removes the CR left at each line end.
    const QList<QByteArray> lines = request.left(end).split('\n');
    m_lastRequest = lines.value(0).trimmed();
    for (const QByteArray &line : lines) {
        // The header name is matched in any case, and mid(11) skips the 11 characters of
        // "user-agent:". If there are several, the last one wins.
        if (line.toLower().startsWith("user-agent:"))
            m_lastUserAgent = line.mid(11).trimmed();
    }
    const QByteArray target = m_lastRequest.split(' ').value(1);
    // For example, "GET /a?x=1 HTTP/1.1" counts a hit under "/a?x=1" but is served by the route
    // for "/a".
    const QByteArray path = target.split('?').value(0);
    ++m_hits[target];
    emit requested(target);

    const auto it = m_routes.constFind(path);
    Route route;
    if (it == m_routes.constEnd()) {
        route.status = 404;
        route.contentType = "text/html";
        route.body = "<html><body>Not found</body></html>";
    } else {
        route = *it;
    }
    if (route.silent)
        return;
    if (route.dropped) {
        socket->disconnectFromHost();
        return;
    }
    // Any status other than 200 or 302 gets the reason phrase " Error".
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) +
                      (route.status == 200   ? " OK"
                       : route.status == 302 ? " Found"
                                             : " Error") +
                      "\r\n";
    head += "Content-Type: " + route.contentType + "\r\n";
    // The length is that of the whole body even when it is sent in slices.
    head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
    if (!route.location.isEmpty())
        head += "Location: " + route.location + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    if (route.sliceBytes <= 0) {
        socket->write(route.body);
        socket->disconnectFromHost();
        return;
    }
    // A slow download: one slice, a pause, the next slice...
    auto offset = std::make_shared<qsizetype>(0);
    // The timer is owned by the socket, so it is deleted with the socket.
    auto *timer = new QTimer(socket);
    timer->setInterval(route.slicePauseMs);
    // The route is captured by value, so a later route() call cannot change a download already
    // running.
    const auto sendSlice = [socket, timer, offset, route] {
        // For example, a 10-byte body with sliceBytes 4 is sent as 4, 4 and then 2 bytes; after
        // the last slice the offset is 10, so the timer stops and the socket closes.
        const QByteArray slice = route.body.mid(*offset, route.sliceBytes);
        *offset += slice.size();
        socket->write(slice);
        if (*offset >= route.body.size()) {
            timer->stop();
            socket->disconnectFromHost();
        }
    };
    connect(timer, &QTimer::timeout, socket, sendSlice);
    sendSlice();
    // A body no longer than one slice goes out in the first call, so the timer is never started.
    if (*offset < route.body.size())
        timer->start();
}
