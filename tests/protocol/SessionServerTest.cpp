// The session against the real orbelia-server, started on free loopback ports.

#include "ChatCommands.h"
#include "TCaramail.h"
#include "TestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Starts the server program before each test with every port set to 0, so the system picks free
// ones, and reads the chosen ports back from the program's first output line.
class SessionServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.setProgram(QString::fromUtf8(ORBELIA_SERVER_EXE));
        server.setArguments({u"--http-port"_s, u"0"_s, u"--chat-port"_s, u"0"_s, u"--maker-port"_s, u"0"_s,
                             u"--bots"_s, u"0"_s, u"--log-level"_s, u"error"_s});
        server.start();
        // Startup and the port line each get ten seconds; a failed ASSERT here ends SetUp, and the
        // test body is skipped.
        ASSERT_TRUE(server.waitForStarted(10000)) << "orbelia-server does not start";
        // Its first line on stdout names the ports.
        ASSERT_TRUE(QTest::qWaitFor([this] { return server.canReadLine(); }, 10000));
        const QString line = QString::fromUtf8(server.readLine());
        const QRegularExpressionMatch m =
            QRegularExpression(u"http [0-9.]+:(\\d+) chat [0-9.]+:(\\d+)"_s).match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        httpPort = m.captured(1).toInt();
        chatPort = m.captured(2).toInt();
    }

    void TearDown() override
    {
        server.terminate();
        // terminate asks the process to stop, kill follows only if it has not ended within five
        // seconds, and the second wait lets it finish.
        if (!server.waitForFinished(5000))
            server.kill();
        server.waitForFinished(5000);
    }

    QProcess server;
    int httpPort = 0;
    int chatPort = 0;
};

TEST_F(SessionServerTest, LogsInAndReceivesTheIdentity)
{
    TCaramail session;
    session.setLoginHost(u"127.0.0.1"_s);
    session.setAuthHost(u"127.0.0.1"_s);
    session.setIDAddress(u"127.0.0.1"_s);
    session.setIDPort(httpPort);
    session.setChatAddress(u"127.0.0.1"_s);
    session.setChatPort(chatPort);
    session.Identity().setPseudo(u"demo"_s);
    session.Identity().setPass(u"demo"_s);
    session.Identity().setSalon(u"France"_s);
    // A short pause before the temp-id step keeps the test fast.
    session.setTempIdPause(50);

    QList<TQelError> errors;
    QObject::connect(&session, &TCaramail::OnError, [&](TQelError e, TQelState) { errors.append(e); });
    QStringList commands;
    QStringList identity;
    // On code 100, the welcome, the handler answers with the session start built from the temp id;
    // the parameters of the later code 0 line are kept as the identity.
    QObject::connect(&session, &TCaramail::OnChatCommande, [&](const QString &c, const QStringList &p) {
        commands.append(c);
        if (c == u"100"_s)
            session.WriteLn(ChatCommands::sessionStart(session.TempID()));
        if (c == u"0"_s)
            identity = p;
    });
    session.Connect(30000);
    // Waits for either the identity or an error, so a failure ends the wait early instead of
    // running to the timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !identity.isEmpty() || !errors.isEmpty(); }, 20000));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(commands.first(), u"100"_s);
    EXPECT_FALSE(session.TempID().isEmpty());
    EXPECT_FALSE(identity.first().isEmpty());
    EXPECT_EQ(session.State(), QelSChat);
}

TEST_F(SessionServerTest, WrongPasswordIsReportedOnce)
{
    TCaramail session;
    session.setLoginHost(u"127.0.0.1"_s);
    session.setAuthHost(u"127.0.0.1"_s);
    session.setIDAddress(u"127.0.0.1"_s);
    session.setIDPort(httpPort);
    session.setChatAddress(u"127.0.0.1"_s);
    session.setChatPort(chatPort);
    session.Identity().setPseudo(u"demo"_s);
    session.Identity().setPass(u"wrong"_s);
    // Short retry and watchdog settings (40 ticks of 50 ms) keep any retry or watchdog well inside
    // the twenty-second wait.
    session.setRetryDelay(50);
    session.setWatchdogInterval(50);
    session.setWatchdogCount(40);
    QList<TQelError> errors;
    QObject::connect(&session, &TCaramail::OnError, [&](TQelError e, TQelState) { errors.append(e); });
    session.Connect(30000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, 20000));
    EXPECT_EQ(errors.first(), QelEBadPass);
    // A refused password must leave nothing pending, so no second attempt can follow.
    EXPECT_FALSE(session.HasPendingWork()) << "a refused password is not tried again";
    EXPECT_EQ(errors.size(), 1);
}

} // namespace
