/*
 * Serves one chat client over a TCP socket. Incoming bytes go through the framer into lines. Each
 * line spends a token from a rate bucket and is then decoded. The first line must redeem a
 * temporary identifier with the session store before the hub adds the user; every later line goes
 * to the hub under that user id. Output leaves through the ChatSink methods, which drop a client
 * whose unsent backlog passes maxOutput; operator raw bytes are left out of that count. Every way
 * of ending (peer close, socket error, drop, hub close) reaches onDisconnected, which removes the
 * user from the hub at most once and emits finished.
 */
#include "ChatConnection.h"

#include "ChatCodes.h"
#include "ChatHub.h"
#include "ServerLog.h"
#include "WebSessionStore.h"

using namespace Qt::StringLiterals;
using ChatCodes::FromClient;
using ChatCodes::FromServer;

namespace {
constexpr int kMaxRateDrops = 200; // lines refused for flooding before the client is dropped
constexpr int kMaxLongLines = 20;  // over-long lines before the client is dropped
} // namespace

ChatConnection::ChatConnection(QTcpSocket *socket, ChatHub *hub, WebSessionStore *sessions,
                               const Limits &limits, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_hub(hub)
    , m_sessions(sessions)
    , m_limits(limits)
    , m_framer(limits.maxLine)
    , m_tokens(limits.rateBurst)
{
    // Parenting the socket to the connection deletes it with the connection; because m_socket is a
    // QPointer, it reads null if the socket goes first.
    socket->setParent(this);
    m_peer = socket->peerAddress().toString() + u':' + QString::number(socket->peerPort());
    ServerLog::info(u"chat"_s, u"connection from "_s + m_peer);
    connect(socket, &QTcpSocket::readyRead, this, &ChatConnection::onReadyRead);
    // Written bytes count first against those queued ahead of the raw bytes, and only the rest
    // against m_rawPending. Example: 100 bytes ahead, 50 raw pending, 120 written: the 100 ahead
    // are used up and raw pending falls to 30.
    connect(socket, &QTcpSocket::bytesWritten, this, [this](qint64 written) {
        const qint64 ahead = std::min(written, m_aheadOfRaw);
        m_aheadOfRaw -= ahead;
        m_rawPending = std::max<qint64>(0, m_rawPending - (written - ahead));
    });
    connect(socket, &QTcpSocket::disconnected, this, &ChatConnection::onDisconnected);
    connect(socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::RemoteHostClosedError)
            ServerLog::debug(u"chat"_s, m_peer + u" socket error "_s + QString::number(int(error)));
        // An error that leaves the socket unconnected ends the connection here; the m_finished
        // flag keeps a later disconnected signal from running it twice.
        if (m_socket && m_socket->state() == QAbstractSocket::UnconnectedState)
            onDisconnected();
    });
    // A client that connects but never completes the session start is dropped after
    // loginTimeoutMs; handleLine stops this timer once a user id is assigned.
    m_loginTimer.setSingleShot(true);
    connect(&m_loginTimer, &QTimer::timeout, this, [this] {
        if (m_userId.isEmpty())
            dropLater(u"no session start in time"_s);
    });
    m_loginTimer.start(m_limits.loginTimeoutMs);
    // The bucket starts full at rateBurst, and the clock measures refill from the moment of
    // connection.
    m_rateClock.start();
}

ChatConnection::~ChatConnection()
{
    // Only runs when no close path has already cleared m_userId, so the hub is asked once.
    if (!m_userId.isEmpty())
        m_hub->removeUser(m_userId, u"connection closed"_s);
}

std::optional<QString> ChatConnection::sessionStartTempId(const ChatLine &line)
{
    // Only the SessionStart command with exactly two parameters, the first being "0", is accepted;
    // any other line gives nullopt and handleLine drops the client.
    if (line.command != ChatCodes::text(FromClient::SessionStart) || line.params.size() != 2 || line.params.at(0) != "0"_L1)
        return std::nullopt;
    return line.params.at(1);
}

void ChatConnection::deliver(const ChatLine &line)
{
    deliverEncoded(line, ChatLineCodec::encode(line.command, line.params));
}

void ChatConnection::deliverEncoded(const ChatLine &, const QByteArray &bytes)
{
    if (m_closing || !m_socket)
        return;
    // Raw operator bytes are subtracted, so only ordinary lines count toward maxOutput. Example:
    // 1.5 MiB queued of which 0.6 MiB is raw gives 0.9 MiB, under the 1 MiB default, so the write
    // goes ahead.
    if (m_socket->bytesToWrite() - m_rawPending > m_limits.maxOutput) {
        dropLater(u"output buffer full (client not reading)"_s);
        return;
    }
    m_socket->write(bytes);
}

void ChatConnection::deliverRaw(const QByteArray &bytes)
{
    if (m_closing || !m_socket)
        return;
    // When no raw bytes are pending, this records how much output already sits ahead of the new
    // raw bytes, so the bytesWritten handler can tell the two apart.
    if (m_rawPending == 0)
        m_aheadOfRaw = m_socket->bytesToWrite();
    m_rawPending += m_socket->write(bytes);
}

void ChatConnection::closeSession()
{
    // The hub has already forgotten the user.
    m_userId.clear();
    // The id is cleared before this check, so onDisconnected and the destructor do not ask the hub
    // to remove a user it has already removed.
    if (m_closing)
        return;
    m_closing = true;
    // A zero timer defers the close, so the socket is not shut inside the hub's own call.
    QTimer::singleShot(0, this, [this] {
        if (m_socket)
            m_socket->disconnectFromHost();
        // A peer that never reads would keep the socket open: give it a moment, then cut.
        QTimer::singleShot(2000, this, [this] {
            if (m_socket)
                m_socket->abort();
            // Runs even if the socket never signals a disconnect; the m_finished flag makes the
            // repeated call harmless.
            onDisconnected();
        });
    });
}

void ChatConnection::dropLater(const QString &reason)
{
    if (m_closing)
        return;
    m_closing = true;
    ServerLog::warning(u"chat"_s, m_peer + u" dropped: "_s + reason);
    // The id is copied and cleared now, so the hub removal happens once, inside the deferred call,
    // and carries the drop reason.
    const QString id = m_userId;
    m_userId.clear();
    QTimer::singleShot(0, this, [this, id, reason] {
        if (!id.isEmpty())
            m_hub->removeUser(id, reason);
        if (m_socket) {
            // flush tries to send queued bytes, such as the ConnectionError line before a flooding
            // drop, before abort discards whatever is left.
            m_socket->flush();
            m_socket->abort();
        }
        onDisconnected();
    });
}

void ChatConnection::onDisconnected()
{
    if (m_finished)
        return;
    m_finished = true;
    if (!m_userId.isEmpty()) {
        const QString id = m_userId;
        m_userId.clear();
        m_hub->removeUser(id, u"connection closed"_s);
    }
    ServerLog::debug(u"chat"_s, u"connection closed "_s + m_peer);
    emit finished(this);
}

bool ChatConnection::takeToken()
{
    // Token bucket: restart returns the milliseconds since the previous call, and tokens refill at
    // ratePerSecond up to rateBurst. With the defaults, an empty bucket holds 2.5 tokens after 250
    // ms: two lines pass and the third is refused.
    const double elapsed = double(m_rateClock.restart()) / 1000.0;
    m_tokens = qMin<double>(m_limits.rateBurst, m_tokens + elapsed * m_limits.ratePerSecond);
    if (m_tokens >= 1.0) {
        m_tokens -= 1.0;
        return true;
    }
    return false;
}

void ChatConnection::notice(const QString &text)
{
    deliver({ChatCodes::text(FromServer::ServiceInfo), {text}});
}

void ChatConnection::onReadyRead()
{
    if (!m_socket)
        return;
    // m_closing is checked per chunk and per line, because handleLine may start a drop partway
    // through a chunk.
    while (!m_closing && m_socket->bytesAvailable() > 0) {
        const QByteArray bytes = m_socket->read(64 * 1024);
        // Comparing the framer's dropped-line count before and after feed shows whether this chunk
        // held an over-long line.
        const int droppedBefore = m_framer.droppedLines();
        const QList<QByteArray> lines = m_framer.feed(bytes);
        for (const QByteArray &line : lines) {
            if (m_closing)
                return;
            handleLine(line);
        }
        const int dropped = m_framer.droppedLines() - droppedBefore;
        if (dropped > 0 && !m_closing) {
            ServerLog::warning(u"chat"_s, m_peer + u" sent an over-long line"_s);
            // Before login, one over-long line drops the client. After login, the total has to
            // pass kMaxLongLines for a drop; below that the client only gets a notice.
            if (m_userId.isEmpty() || m_framer.droppedLines() > kMaxLongLines) {
                dropLater(u"over-long lines"_s);
                return;
            }
            notice(u"Ligne trop longue : elle a été ignorée."_s);
        }
    }
}

void ChatConnection::handleLine(const QByteArray &bytes)
{
    // The token is taken before decoding, so undecodable lines use up the rate budget too.
    if (!takeToken()) {
        ++m_rateDropped;
        if (m_rateDropped > kMaxRateDrops) {
            deliver({ChatCodes::text(FromServer::ConnectionError), {}});
            dropLater(u"flooding"_s);
            return;
        }
        // Sends at most one notice every 10 s; m_lastRateNotice starts at -100000, so the first
        // refusal always sends one.
        const qint64 now = m_rateClock.msecsSinceReference();
        if (now - m_lastRateNotice > 10000) {
            m_lastRateNotice = now;
            notice(u"Trop de messages envoyés trop vite : certains ont été ignorés."_s);
        }
        return;
    }
    const std::optional<ChatLine> line = ChatLineCodec::decode(bytes);
    if (!line) {
        ServerLog::debug(u"chat"_s, m_peer + u" sent an undecodable line"_s);
        return;
    }
    // Until a user id exists, the only line accepted is the session start. Its identifier is
    // redeemed as Latin-1 bytes.
    if (m_userId.isEmpty()) {
        const std::optional<QString> tempId = sessionStartTempId(*line);
        if (!tempId) {
            dropLater(u"expected the session start"_s);
            return;
        }
        const std::optional<ChatProfile> profile = m_sessions->redeemTempId(tempId->toLatin1());
        if (!profile) {
            dropLater(u"unknown or expired temporary identifier"_s);
            return;
        }
        m_loginTimer.stop();
        // When addUser refuses (a banned account), it returns an empty id and has already closed
        // the session, so m_userId stays empty.
        m_userId = m_hub->addUser(this, *profile);
        return;
    }
    if (line->command == ChatCodes::text(FromClient::SessionStart))
        return; // a second session start is meaningless
    m_hub->handleLine(m_userId, *line);
}
