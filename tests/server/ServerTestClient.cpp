/*
 * Helpers for the process tests. ServerProcess runs the built server on free ports and learns the
 * actual ports from its first stdout line. rawHttp, textAfter and loginForTempId walk the HTTP
 * login pages over plain sockets to obtain a temporary chat id. ChatTestClient connects to the
 * chat port, frames and decodes incoming lines into a queue, and waits for lines that match. Every
 * wait uses blocking Qt socket or process calls with deadlines, so no event loop has to run.
 */
#include "ServerTestClient.h"
#include "TestPaths.h"

#include <QDeadlineTimer>
#include <QTest>

using namespace Qt::StringLiterals;

ServerProcess::~ServerProcess()
{
    // Stops the server with the test, even when the test ended early on a failed assertion.
    stop();
}

bool ServerProcess::start(const QStringList &extraArgs, QString *error)
{
    // Port 0 lets the server choose free ports; the extra arguments come after these.
    QStringList args{u"--http-port"_s, u"0"_s, u"--chat-port"_s, u"0"_s, u"--maker-port"_s, u"0"_s};
    args += extraArgs;
    process.start(testpaths::built(QStringLiteral("server/orbelia-server")), args);
    if (!process.waitForStarted(5000)) {
        *error = u"cannot start the server: "_s + process.errorString();
        return false;
    }
    QByteArray line;
    QDeadlineTimer deadline(10000);
    // Reads stdout until a newline arrives or ten seconds pass, and gives up early if the process
    // has exited. A wait that times out while the process still runs just loops until the
    // deadline.
    while (!line.contains('\n') && !deadline.hasExpired()) {
        if (!process.waitForReadyRead(int(deadline.remainingTime()))) {
            if (process.state() != QProcess::Running)
                break;
            continue;
        }
        line += process.readAllStandardOutput();
    }
    // "orbelia-server: http 127.0.0.1:P chat 127.0.0.1:P maker 127.0.0.1:P"
    const QList<QByteArray> words = line.trimmed().split(' ');
    // Exactly seven words are required. The port is whatever follows the last ':' in each address,
    // and a port that parses as 0 makes start return false.
    if (words.size() != 7 || words.at(1) != "http" || words.at(3) != "chat" || words.at(5) != "maker") {
        *error = u"unexpected first line: "_s + QString::fromUtf8(line) + u" / "_s +
                 QString::fromUtf8(stderrText());
        return false;
    }
    auto port = [](const QByteArray &w) { return quint16(w.mid(w.lastIndexOf(':') + 1).toUInt()); };
    httpPort = port(words.at(2));
    chatPort = port(words.at(4));
    makerPort = port(words.at(6));
    return httpPort && chatPort && makerPort;
}

void ServerProcess::stop()
{
    // A process that is not running is left alone, so both a test and the destructor may call
    // stop. Otherwise it gets five seconds to end after terminate, then is killed and given two
    // more.
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(2000);
    }
}

QByteArray ServerProcess::stderrText()
{
    // Drains standard error, so each call returns only what was written since the previous call.
    return process.readAllStandardError();
}

QByteArray rawHttp(quint16 port, const QByteArray &request, int timeoutMs)
{
    QTcpSocket s;
    s.connectToHost(u"127.0.0.1"_s, port);
    // Gives an empty result when the connection fails.
    if (!s.waitForConnected(timeoutMs))
        return {};
    s.write(request);
    QByteArray answer;
    QDeadlineTimer deadline(timeoutMs);
    // Collects everything until the server closes the connection or the deadline passes. Each wait
    // is at least 1 ms, and the final readAll picks up bytes that arrived with the close.
    while (s.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        if (s.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            answer += s.readAll();
    }
    answer += s.readAll();
    return answer;
}

QByteArray textAfter(const QByteArray &text, const QByteArray &marker, const QByteArray &stop)
{
    // Matching ignores case in both marker and stop. The result is the text between them, the
    // whole rest if stop is absent, or empty if the marker is absent: marker "JSESSIONID=" and
    // stop ";" in "jsessionid=ab1; Path" give "ab1".
    const qsizetype at = text.toLower().indexOf(marker.toLower());
    if (at < 0)
        return {};
    const QByteArray rest = text.mid(at + marker.size());
    const qsizetype end = rest.toLower().indexOf(stop.toLower());
    return end < 0 ? rest : rest.left(end);
}

QByteArray loginForTempId(quint16 httpPort, const QByteArray &pseudo, const QByteArray &password,
                          const QByteArray &nickname, const QByteArray &extra)
{
    const QByteArray host = "127.0.0.1";
    auto post = [&](const QByteArray &path, const QByteArray &body, const QByteArray &cookie) {
        QByteArray r = "POST " + path +
                       " HTTP/1.1\r\nAccept-Language:\tfr\r\nContent-Type: "
                       "application/x-www-form-urlencoded\r\nHost: " +
                       host + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                       "\r\nConnection: Keep-Alive\r\n";
        // A Cookie header is sent only when there is a cookie.
        if (!cookie.isEmpty())
            r += "Cookie: " + cookie + "\r\n";
        return rawHttp(httpPort, r + "\r\n" + body + "\n");
    };
    auto get = [&](const QByteArray &target, const QByteArray &cookie) {
        return rawHttp(httpPort, "GET " + target + " HTTP/1.1\r\nAccept-Language:\tfr\r\nHost: " + host +
                                     "\r\nConnection: Keep-Alive\r\nCookie: " + cookie + "\r\n\n");
    };
    // Five requests in order. The first page's form action gives the login host, and without it
    // the result is empty. The second gives IDENTIFIANT and the value after "<host>#", which
    // together form the cookie. The third adds JSESSIONID, the fourth submits the nickname, the
    // extra form fields and the room, and the fifth page carries the temporary id after "tempid
    // value=".
    const QByteArray path = "/lsu/Bin/Authentication/actionLoginPage.jsp";
    const QByteArray one =
        post(path, "membername=" + pseudo + "&password=" + password + "&service=CHAT&redirect=", {});
    const QByteArray loginServer = textAfter(one, "action=\"http://", "/");
    if (loginServer.isEmpty())
        return {};
    const QByteArray two = post(path, "MEMBERNAME=" + pseudo + "&PASSWORD=" + password, {});
    const QByteArray id = textAfter(two, "IDENTIFIANT=", ";");
    const QByteArray web = textAfter(two, loginServer + "#", ";");
    QByteArray cookie = loginServer + "#" + web + "; AAD1=1; IDENTIFIANT=" + id;
    const QByteArray three = get("/Local/Bin/Chat/chat.jsp", cookie);
    cookie += "; JSESSIONID=" + textAfter(three, "JSESSIONID=", ";");
    post("/Local/Bin/Chat/validate.jsp",
         "nickname=" + nickname + "&" + extra +
             "&age=&country=&topic=&r2=France&invisible=0&status=&pager=0"
             "&res=800&room0=France&jvmcheck=",
         cookie);
    const QByteArray five = get("/Local/Bin/Chat/interface_next.jsp?m=0&r=800&r0=France&l=1", cookie);
    return textAfter(five, "tempid value=", ">");
}

bool ChatTestClient::connectTo(quint16 port, int timeoutMs)
{
    socket.connectToHost(u"127.0.0.1"_s, port);
    return socket.waitForConnected(timeoutMs);
}

void ChatTestClient::send(const QByteArray &raw)
{
    socket.write(raw);
    socket.flush();
}

void ChatTestClient::sendLine(const QString &command, const QStringList &params)
{
    send(ChatLineCodec::encode(command, params));
}

void ChatTestClient::pump()
{
    const QByteArray bytes = socket.readAll();
    // The framer keeps a partial line between calls, and lines that fail to decode are dropped.
    for (const QByteArray &l : m_framer.feed(bytes)) {
        if (auto line = ChatLineCodec::decode(l))
            received.append(*line);
    }
}

std::optional<ChatLine> ChatTestClient::waitFor(const std::function<bool(const ChatLine &)> &match,
                                                int timeoutMs)
{
    // Already-received lines are checked before any wait, so a line that arrived earlier is not
    // missed. On a match, that line and everything before it are removed. Waiting stops at the
    // deadline or when the socket is no longer connected.
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        pump();
        for (qsizetype i = 0; i < received.size(); ++i) {
            if (match(received.at(i))) {
                const ChatLine found = received.at(i);
                received.remove(0, i + 1);
                return found;
            }
        }
        if (deadline.hasExpired() || socket.state() != QAbstractSocket::ConnectedState)
            return std::nullopt;
        // Each wait lasts between 1 and 100 ms, so the queue is rechecked often.
        socket.waitForReadyRead(int(qBound<qint64>(qint64(1), deadline.remainingTime(), qint64(100))));
    }
}

std::optional<ChatLine> ChatTestClient::waitFor(const QString &command, int timeoutMs)
{
    return waitFor([command](const ChatLine &l) { return l.command == command; }, timeoutMs);
}

bool ChatTestClient::waitForDisconnect(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // Pumps while waiting, so lines sent just before the close are still queued for later waits.
    while (socket.state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired()) {
        socket.waitForReadyRead(50);
        pump();
    }
    return socket.state() == QAbstractSocket::UnconnectedState;
}

QString ChatTestClient::start(const QByteArray &tempId)
{
    // The first field of the first "0" answer is the session id; the result is empty if no answer
    // arrives in time.
    sendLine(u"0"_s, {u"0"_s, QString::fromLatin1(tempId)});
    const auto identity = waitFor(u"0"_s);
    return identity ? identity->params.value(0) : QString();
}
