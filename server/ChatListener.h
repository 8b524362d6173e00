/*
 * Declares the chat port's acceptor: listen() binds the server, and each accepted socket becomes a
 * ChatConnection sharing the hub, the session store and the limits, up to kMaxConnections live
 * ones.
 */
#pragma once

#include "ChatConnection.h"

#include <QHostAddress>
#include <QObject>
#include <QSet>
#include <QTcpServer>

class ChatHub;
class WebSessionStore;

// Accepts chat connections and gives each one a ChatConnection.
class ChatListener : public QObject
{
    Q_OBJECT
public:
    ChatListener(ChatHub *hub, WebSessionStore *sessions, const ChatConnection::Limits &limits,
                 QObject *parent = nullptr);
    ~ChatListener() override;

    bool listen(const QHostAddress &address, quint16 port, QString *error);
    quint16 port() const { return m_server.serverPort(); }
    int connectionCount() const { return int(m_connections.size()); }

    // Counts live ChatConnection objects, not sockets still queued in the server.
    static constexpr int kMaxConnections = 4000;

private:
    void onNewConnection();

    QTcpServer m_server;
    ChatHub *m_hub;
    WebSessionStore *m_sessions;
    ChatConnection::Limits m_limits;
    QSet<ChatConnection *> m_connections;
};
