#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>

class HttpHandler;

// Accepts HTTP connections on one port: one request per connection, parsed with limits, answered by
// the handler in one write, then the connection is closed. Slow or silent clients time out.
class HttpListener : public QObject
{
    Q_OBJECT
public:
    HttpListener(const QString &name, HttpHandler *handler, QObject *parent = nullptr);

    bool listen(const QHostAddress &address, quint16 port, QString *error);
    quint16 port() const { return m_server.serverPort(); }
    int openConnections() const { return m_open; }

    static constexpr int kMaxConnections = 512;
    static constexpr int kTimeoutMs = 15000;

private:
    void onNewConnection();

    QString m_name;
    HttpHandler *m_handler;
    QTcpServer m_server;
    int m_open = 0;
};
