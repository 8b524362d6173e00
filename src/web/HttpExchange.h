#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QTcpSocket;
class QTimer;

// One request written by hand on a fresh TCP connection; the answer is everything received until
// the server closes the connection. Asynchronous, on the event loop of its thread: each start ends
// in exactly one call of its handler (a refused connection, a time-out, an answer beyond the limit
// and an abort included). Starting again abandons the exchange in progress without calling its
// handler.
class HttpExchange : public QObject
{
    Q_OBJECT

public:
    // Longest answer kept; a longer one fails the exchange.
    static constexpr qsizetype MaxAnswerLength = 4 * 1024 * 1024;

    using Handler = std::function<void(bool ok, const QByteArray &answer)>;

    explicit HttpExchange(QObject *parent = nullptr);
    ~HttpExchange() override;

    // Time allowed for the whole exchange (20 s by default).
    void setTimeout(int ms) { m_timeoutMs = ms; }
    int timeout() const { return m_timeoutMs; }

    void start(const QString &host, int port, const QByteArray &request, Handler handler);
    // Ends the exchange in progress: its handler is called with ok false.
    void abort();
    bool isRunning() const { return m_socket != nullptr; }

private:
    void finish(bool ok);
    void release();

    QTcpSocket *m_socket = nullptr;
    QTimer *m_timer = nullptr;
    QByteArray m_request;
    QByteArray m_answer;
    Handler m_handler;
    int m_timeoutMs = 20000;
};
