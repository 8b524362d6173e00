/*
 * Accepts chat sockets and wraps each one in a ChatConnection owned by this listener, refusing
 * sockets while kMaxConnections are open. A connection enters m_connections on accept, leaves it
 * when it emits finished and is then deleted later; the destructor deletes whatever is still
 * listed.
 */
#include "ChatListener.h"

#include "ServerLog.h"

using namespace Qt::StringLiterals;

ChatListener::ChatListener(ChatHub *hub, WebSessionStore *sessions, const ChatConnection::Limits &limits,
                           QObject *parent)
    : QObject(parent)
    , m_hub(hub)
    , m_sessions(sessions)
    , m_limits(limits)
{
    m_server.setMaxPendingConnections(256);
    connect(&m_server, &QTcpServer::newConnection, this, &ChatListener::onNewConnection);
}

ChatListener::~ChatListener()
{
    m_server.close();
    // The set is copied and cleared first, so a finished signal during these deletions finds
    // nothing to remove and schedules no second deletion.
    const QSet<ChatConnection *> all = m_connections;
    m_connections.clear();
    qDeleteAll(all);
}

bool ChatListener::listen(const QHostAddress &address, quint16 port, QString *error)
{
    if (!m_server.listen(address, port)) {
        *error = m_server.errorString();
        return false;
    }
    return true;
}

void ChatListener::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // The refused peer gets no answer; its socket is just aborted.
        if (m_connections.size() >= kMaxConnections) {
            ServerLog::warning(u"chat"_s,
                               u"too many connections: refused "_s + socket->peerAddress().toString());
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto *connection = new ChatConnection(socket, m_hub, m_sessions, m_limits, this);
        m_connections.insert(connection);
        connect(connection, &ChatConnection::finished, this, [this](ChatConnection *c) {
            if (m_connections.remove(c))
                c->deleteLater();
        });
    }
}
