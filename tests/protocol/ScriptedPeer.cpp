#include "ScriptedPeer.h"

#include <QPointer>
#include <QTimer>

ScriptedPeer::ScriptedPeer()
{
    connect(&m_server, &QTcpServer::newConnection, this, &ScriptedPeer::onNewConnection);
}

bool ScriptedPeer::listen()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

void ScriptedPeer::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        const int index = static_cast<int>(m_sockets.size());
        socket->setParent(this);
        m_sockets.append(socket);
        m_requests.append(QByteArray());
        m_answered.append(false);
        connect(socket, &QTcpSocket::readyRead, this, [this, index] { onReadyRead(index); });
        emit newConnection(index);
        if (index < m_script.size() && !m_script.at(index).waitRequest)
            answer(index);
    }
}

namespace {

// Whether the bytes hold a whole request: the header block, the body of its Content-Length and
// the line feed the client appends.
bool wholeRequest(const QByteArray &bytes)
{
    qsizetype headerEnd = bytes.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        // Requests without a body end with their last header line and one line feed.
        return bytes.endsWith("\r\n\n");
    }
    const QByteArray headers = bytes.left(headerEnd);
    const qsizetype at = headers.indexOf("Content-Length: ");
    if (at < 0)
        return bytes.endsWith('\n');
    const qsizetype lineEnd = headers.indexOf("\r\n", at);
    const int length = headers.mid(at + 16, lineEnd < 0 ? -1 : lineEnd - at - 16).toInt();
    return bytes.size() >= headerEnd + 4 + length + 1;
}

} // namespace

void ScriptedPeer::onReadyRead(int index)
{
    QTcpSocket *socket = m_sockets.at(index);
    m_requests[index].append(socket->readAll());
    if (m_answered.at(index) || index >= m_script.size() || !m_script.at(index).waitRequest)
        return;
    if (wholeRequest(m_requests.at(index))) {
        emit requestComplete(index);
        answer(index);
    }
}

void ScriptedPeer::answer(int index)
{
    m_answered[index] = true;
    const Entry entry = m_script.at(index);
    if (entry.silent)
        return;
    sendChunks(m_sockets.at(index), entry.reply, entry.chunk, entry.close);
}

void ScriptedPeer::sendChunks(QTcpSocket *socket, QByteArray rest, int chunk, bool close)
{
    if (chunk <= 0 || rest.size() <= chunk) {
        socket->write(rest);
        socket->flush();
        if (close)
            socket->disconnectFromHost();
        return;
    }
    socket->write(rest.left(chunk));
    socket->flush();
    rest.remove(0, chunk);
    // One chunk per turn of the event loop, so that the client reads most of them apart.
    QPointer<QTcpSocket> guard(socket);
    QTimer::singleShot(0, this, [this, guard, rest, chunk, close] {
        if (guard && guard->state() == QAbstractSocket::ConnectedState)
            sendChunks(guard, rest, chunk, close);
    });
}
