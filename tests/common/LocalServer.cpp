/*
 * Runs the server as a child process. start() launches it on loopback with a temporary state
 * folder and reads the chosen ports from its first output line. Its stderr is kept in m_log, which
 * log() extends on each call, so output from every run stays readable. control() writes console
 * commands, and catchUpWithLog() uses one to catch up with the log.
 */
#include "LocalServer.h"
#include "TestPaths.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

LocalServer::LocalServer()
    : LocalServer(testpaths::built(QStringLiteral("server/orbelia-server")))
{
}

LocalServer::LocalServer(QString program)
    : m_program(std::move(program))
{
}

LocalServer::~LocalServer()
{
    stop();
}

bool LocalServer::start(QString *error, const QStringList &extra)
{
    log(); // keeps what a previous run wrote
    // Port 0 leaves the choice to the server; once ports are known, a restart asks for the same
    // ones.
    const auto port = [](const QString &known) { return known.isEmpty() ? u"0"_s : known; };
    m_process.setProgram(m_program);
    m_process.setArguments(QStringList{u"--listen"_s, u"127.0.0.1"_s, u"--http-port"_s, port(httpPort),
                                       u"--chat-port"_s, port(chatPort), u"--maker-port"_s, port(makerPort),
                                       u"--state-dir"_s, m_state.path(), u"--control-stdin"_s} +
                           extra);
    m_process.start();
    // Set before the wait so log() reads stderr even when the start fails; error must point at a
    // string.
    m_started = true;
    if (!m_process.waitForStarted(10000)) {
        *error = m_process.errorString();
        return false;
    }
    // The chosen ports come on one line: "orbelia-server: http H:P chat H:P maker H:P".
    const QRegularExpression ports(u"http [^ ]+:(\\d+) chat [^ ]+:(\\d+) maker [^ ]+:(\\d+)"_s);
    QByteArray out;
    // Reads for at most about 10 s (100 waits of 100 ms), stopping at the first newline or when
    // the server exits.
    for (int i = 0; i < 100 && !out.contains('\n') && m_process.state() == QProcess::Running; ++i) {
        m_process.waitForReadyRead(100);
        out += m_process.readAllStandardOutput();
    }
    const QRegularExpressionMatch m = ports.match(QString::fromUtf8(out));
    if (!m.hasMatch()) {
        *error = u"no port line: "_s + QString::fromUtf8(out) + u" / "_s + log();
        return false;
    }
    httpPort = m.captured(1);
    chatPort = m.captured(2);
    makerPort = m.captured(3);
    return true;
}

void LocalServer::control(const QString &command)
{
    m_process.write(command.toUtf8() + '\n');
    m_process.waitForBytesWritten(5000);
}

bool LocalServer::catchUpWithLog(int timeoutMs)
{
    // The service writes its log in order: once its answer to this mark is read, so is every line
    // it wrote before.
    const QString mark = u"mark: catch-up %1"_s.arg(++m_marks);
    // Each call uses a new number, so a mark from an earlier call cannot satisfy this wait.
    control(u"mark catch-up %1"_s.arg(m_marks));
    return QTest::qWaitFor([&] { return log().contains(mark); }, timeoutMs);
}

void LocalServer::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(5000);
    log();
}

void LocalServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // Terminate first, kill after 5 s without an exit, then wait up to 2 s more.
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(2000);
    log();
}

QString LocalServer::log()
{
    // Nothing is read before the first start.
    if (m_started)
        m_log += m_process.readAllStandardError();
    return QString::fromUtf8(m_log);
}

int LocalServer::countMatches(const QString &pattern)
{
    const QRegularExpression re(pattern);
    int n = 0;
    // Counts non-overlapping matches over the whole log, after reading any new stderr.
    auto it = re.globalMatch(log());
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

QByteArray LocalServer::clientConfig() const
{
    // Before start() the ports are empty, so these lines carry no port numbers.
    return "[Connexion]\r\nAdrIDV2=127.0.0.1\r\nPortID=" + httpPort.toLatin1() +
           "\r\nAdrChat=127.0.0.1\r\nPortChat=" + chatPort.toLatin1() +
           "\r\n[Serveurs]\r\nAdrAuth=127.0.0.1\r\nAdrEditeur=127.0.0.1\r\nPortEditeur=" +
           makerPort.toLatin1() + "\r\n";
}
