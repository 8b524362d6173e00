#include "HttpExchange.h"

#include <QTcpSocket>
#include <QTimer>

HttpExchange::HttpExchange(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] { finish(false); });
}

HttpExchange::~HttpExchange()
{
    m_handler = nullptr;
    release();
}

void HttpExchange::start(const QString &host, int port, const QByteArray &request, Handler handler)
{
    m_handler = nullptr;
    release();
    m_handler = std::move(handler);
    m_request = request;
    m_answer.clear();
    if (host.isEmpty() || port <= 0 || port > 65535) {
        // Reported from the event loop, as every other outcome.
        auto *placeholder = new QTcpSocket(this);
        m_socket = placeholder;
        QTimer::singleShot(0, placeholder, [this, placeholder] {
            if (placeholder == m_socket)
                finish(false);
        });
        return;
    }
    auto *socket = new QTcpSocket(this);
    m_socket = socket;
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        if (socket == m_socket)
            socket->write(m_request);
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        if (socket != m_socket)
            return;
        m_answer += socket->readAll();
        if (m_answer.size() > MaxAnswerLength)
            finish(false);
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        if (socket != m_socket)
            return;
        m_answer += socket->readAll();
        finish(m_answer.size() <= MaxAnswerLength);
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError error) {
        if (socket != m_socket)
            return;
        // The server's close ends the answer: the disconnected signal reports it.
        if (error == QAbstractSocket::RemoteHostClosedError &&
            socket->state() != QAbstractSocket::UnconnectedState)
            return;
        if (error == QAbstractSocket::RemoteHostClosedError) {
            m_answer += socket->readAll();
            finish(m_answer.size() <= MaxAnswerLength);
            return;
        }
        finish(false);
    });
    m_timer->start(m_timeoutMs);
    socket->connectToHost(host, static_cast<quint16>(port));
}

void HttpExchange::abort()
{
    if (m_socket)
        finish(false);
}

void HttpExchange::finish(bool ok)
{
    if (!m_socket)
        return;
    Handler handler = std::move(m_handler);
    m_handler = nullptr;
    const QByteArray answer = std::move(m_answer);
    m_answer.clear();
    release();
    if (handler)
        handler(ok, answer);
}

void HttpExchange::release()
{
    m_timer->stop();
    if (!m_socket)
        return;
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}
