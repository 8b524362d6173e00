#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QTcpServer>

// A small web server on loopback for the update and skins tests: each path answers a fixed status
// and body, optionally sent in slices with a pause between them (a slow download), or the
// connection is dropped without an answer. Requests are counted per path.
class FakeWebServer : public QObject
{
    Q_OBJECT

public:
    struct Route {
        int status = 200;
        QByteArray contentType = "text/plain";
        QByteArray body;
        QByteArray location;  // a redirect target (status 302)
        int sliceBytes = 0;   // 0: the whole body at once
        int slicePauseMs = 0; // pause between slices
        bool silent = false;  // never answers (the client's time-out ends the request)
        bool dropped = false; // closes the connection without an answer
    };

    explicit FakeWebServer(QObject *parent = nullptr);

    // Listens on 127.0.0.1 on a free port; false when it cannot.
    bool listen();
    quint16 port() const { return m_server.serverPort(); }
    QString url(const QString &path) const;

    void route(const QByteArray &path, const Route &route) { m_routes.insert(path, route); }
    // Requests received for a path (the query is part of what is counted under "path?query").
    int hits(const QByteArray &pathAndQuery) const { return m_hits.value(pathAndQuery); }
    // The first line of the last request.
    QByteArray lastRequestLine() const { return m_lastRequest; }
    QByteArray lastUserAgent() const { return m_lastUserAgent; }

signals:
    void requested(const QByteArray &pathAndQuery);

private:
    void serve(QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QByteArray, Route> m_routes;
    QHash<QByteArray, int> m_hits;
    QByteArray m_lastRequest;
    QByteArray m_lastUserAgent;
};
