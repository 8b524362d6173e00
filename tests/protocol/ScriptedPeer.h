#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

// A fake chat service on loopback. Each incoming connection takes the next entry of the script:
// the peer waits for a whole request (headers and the body its Content-Length announces), then
// answers with the entry's bytes, in chunks of the entry's size when asked, and closes unless told
// otherwise. An entry that does not wait for a request (the chat server) answers at once.
class ScriptedPeer : public QObject
{
    Q_OBJECT
public:
    struct Entry {
        QByteArray reply;
        int chunk = 0;     // 0: in one write
        bool close = true; // close after the reply
        bool waitRequest = true;
        bool silent = false; // never answer
    };

    ScriptedPeer();
    bool listen();
    quint16 port() const { return m_server.serverPort(); }

    void add(const Entry &entry) { m_script.append(entry); }
    void addReply(const QByteArray &reply, int chunk = 0) { add({reply, chunk, true, true, false}); }

    int connections() const { return static_cast<int>(m_sockets.size()); }
    QByteArray request(int index) const
    {
        return index < m_requests.size() ? m_requests.at(index) : QByteArray();
    }
    QTcpSocket *socket(int index) const { return index < m_sockets.size() ? m_sockets.at(index) : nullptr; }

signals:
    void newConnection(int index);
    void requestComplete(int index);

private:
    void onNewConnection();
    void onReadyRead(int index);
    void answer(int index);
    void sendChunks(QTcpSocket *socket, QByteArray rest, int chunk, bool close);

    QTcpServer m_server;
    QList<Entry> m_script;
    QList<QTcpSocket *> m_sockets;
    QList<QByteArray> m_requests;
    QList<bool> m_answered;
};
