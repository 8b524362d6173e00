/*
 * End-to-end tests that run the built server executable through ServerProcess. They log users in
 * over HTTP to obtain a temporary id, open chat connections with ChatTestClient, and check the
 * tab-separated lines exchanged. The fixture's startServer and connectUser set up every test; each
 * test then sends commands and waits for the answer codes it expects, in arrival order. waitFor
 * consumes every queued line up to and including its match, so an earlier wait can hide a line
 * that a later wait would have found. The server is stopped by ServerProcess's destructor, or
 * explicitly when a test needs its whole log or a second run.
 */
#include "ServerTestClient.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ServerProcessTest : public ::testing::Test
{
protected:
    void startServer(const QStringList &args = {})
    {
        QString error;
        // Bots are set to zero so only the test's own clients are present. The test's arguments
        // come after, and EndsCleanlyOnTerminate passes --bots 6 and expects six joins.
        ASSERT_TRUE(server.start(QStringList{u"--bots"_s, u"0"_s} + args, &error)) << error.toStdString();
    }
    // A logged-in chat client; its identifier in id.
    void connectUser(ChatTestClient &client, const QByteArray &pseudo, const QByteArray &nickname,
                     QString *id)
    {
        // The account name doubles as the password, matching accounts such as demo/demo.
        const QByteArray temp = loginForTempId(server.httpPort, pseudo, pseudo, nickname);
        ASSERT_FALSE(temp.isEmpty());
        ASSERT_TRUE(client.connectTo(server.chatPort));
        *id = client.start(temp);
        ASSERT_FALSE(id->isEmpty());
    }
    // The fixture's one server process, stopped when the fixture is destroyed.
    ServerProcess server;
};

TEST_F(ServerProcessTest, TwoUsersTalkInARoomAndInPrivate)
{
    startServer();
    ChatTestClient demo, bob;
    QString idDemo, idBob;
    connectUser(demo, "demo", "Jojo", &idDemo);
    // Later waits see only lines that follow this match.
    const auto friends = demo.waitFor(u"330"_s);
    ASSERT_TRUE(friends.has_value());
    EXPECT_EQ(friends->params, (QStringList{u"-1"_s, u"alice:0"_s, u"bob:0"_s}));

    connectUser(bob, "bob", "bobby", &idBob);
    // bob is demo's buddy: his arrival and his details.
    EXPECT_TRUE(demo.waitFor(
        [](const ChatLine &l) { return l.command == "330"_L1 && l.params.value(1) == "bob:0"_L1; }));
    const auto details = demo.waitFor(u"332"_s);
    ASSERT_TRUE(details.has_value());
    // The details carry bob's chat session id at index 1 and his account name at index 2.
    EXPECT_EQ(details->params.value(1), idBob);
    EXPECT_EQ(details->params.value(2), u"bob"_s);

    // demo joins "France" with "0", and the answer names the room "France#0". bob then joins by
    // that full name.
    demo.sendLine(u"40"_s, {u"France"_s, u"0"_s});
    const auto joined = demo.waitFor(u"40"_s);
    ASSERT_TRUE(joined.has_value());
    EXPECT_EQ(joined->params.value(1), u"France#0"_s);
    // demo's own list first (demo alone), then bob's entrance: "0" and his one group.
    demo.sendLine(u"85"_s);
    const auto ownList = demo.waitFor(u"85"_s);
    ASSERT_TRUE(ownList.has_value());
    // With demo alone, his list line has ten fields and his nickname at index 3.
    EXPECT_EQ(ownList->params.size(), 10);
    EXPECT_EQ(ownList->params.value(3), u"Jojo"_s);
    bob.sendLine(u"40"_s, {u"France#0"_s, u"0"_s});
    ASSERT_TRUE(bob.waitFor(u"40"_s));
    const auto entered = demo.waitFor(u"85"_s);
    ASSERT_TRUE(entered.has_value());
    EXPECT_EQ(entered->params.value(0), u"0"_s);
    EXPECT_EQ(entered->params.value(3), u"bobby"_s);

    demo.sendLine(u"70"_s, {u"0211Bonjour à tous :-)"_s});
    // The room message reaches both clients, sender included. It carries the sender's id, "0", his
    // nickname and the text unchanged, leading digits and all.
    for (ChatTestClient *c : {&demo, &bob}) {
        const auto msg = c->waitFor(u"70"_s);
        ASSERT_TRUE(msg.has_value());
        EXPECT_EQ(msg->params, (QStringList{idDemo, u"0"_s, u"Jojo"_s, u"0211Bonjour à tous :-)"_s}));
    }

    // The recipient gets the sender's id, an empty second field and his nickname, while the sender
    // gets a 73 line naming the recipient's nickname.
    demo.sendLine(u"72"_s, {idBob, u"0102Salut en privé"_s});
    const auto priv = bob.waitFor(u"72"_s);
    ASSERT_TRUE(priv.has_value());
    EXPECT_EQ(priv->params, (QStringList{idDemo, QString(), u"Jojo"_s, u"0102Salut en privé"_s}));
    const auto echo = demo.waitFor(u"73"_s);
    ASSERT_TRUE(echo.has_value());
    EXPECT_EQ(echo->params.value(2), u"bobby"_s);

    // bob's away text is sent as "occupé(e) au travail", but the 79 answer to demo carries only
    // "au travail" in its fifth field.
    bob.sendLine(u"26"_s, {u"64"_s});
    bob.sendLine(u"84"_s, {u"occupé(e) au travail"_s});
    ASSERT_TRUE(bob.waitFor(u"84"_s));
    demo.sendLine(u"72"_s, {idBob, u"0101Tu es là ?"_s});
    const auto busy = demo.waitFor(u"79"_s);
    ASSERT_TRUE(busy.has_value());
    EXPECT_EQ(busy->params.value(4), u"au travail"_s);

    bob.sendLine(u"26"_s, {u"2"_s});
    // Waiting for the server's echo of "2" makes sure the change has taken effect before alice
    // writes. Her private message is then answered with 75, bob's id and nickname, and is not
    // delivered.
    ASSERT_TRUE(
        bob.waitFor([](const ChatLine &l) { return l.command == "26"_L1 && l.params.value(0) == "2"_L1; }));
    ChatTestClient alice;
    QString idAlice;
    connectUser(alice, "alice", "alice", &idAlice);
    alice.sendLine(u"72"_s, {idBob, u"0101Coucou"_s});
    const auto refused = alice.waitFor(u"75"_s);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->params, (QStringList{idBob, u"bobby"_s}));

    // The search answer's first field repeats the query's two numbers after "56:", then gives
    // bob's id, his nickname and "4".
    demo.sendLine(u"56"_s, {u"bo"_s, u"-2"_s, u"-2"_s});
    const auto found = demo.waitFor(u"56"_s);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->params.value(0), u"56:-2:-2"_s);
    EXPECT_EQ(found->params.mid(1, 3), (QStringList{idBob, u"bobby"_s, u"4"_s}));

    // Closing bob's socket makes the server send demo a 332 line starting with "1" and naming bob.
    // A private message to his old id is then answered with 74.
    bob.socket.disconnectFromHost();
    const auto gone =
        demo.waitFor([](const ChatLine &l) { return l.command == "332"_L1 && l.params.value(0) == "1"_L1; });
    ASSERT_TRUE(gone.has_value());
    EXPECT_EQ(gone->params.value(1), u"bob"_s);
    demo.sendLine(u"72"_s, {idBob, u"0101Allo ?"_s});
    const auto absent = demo.waitFor(u"74"_s);
    ASSERT_TRUE(absent.has_value());
    EXPECT_EQ(absent->params.value(0), idBob);
}

// The service is stopped and started again with the same command (with or without a state folder):
// the identifiers of the new sessions are all new, so a client that kept one from before reaches
// nobody else with it.
class RestartedService : public ServerProcessTest, public ::testing::WithParamInterface<bool>
{
protected:
    // The identifiers the users get, logged in in that order.
    QStringList runWith(const QStringList &options, const QList<QByteArray> &names)
    {
        // Every client is kept alive until stop, so all sessions of one run overlap and each gets
        // its own id. The clients are destroyed only after the process has ended.
        startServer(options);
        QStringList ids;
        std::vector<std::unique_ptr<ChatTestClient>> clients;
        for (const QByteArray &name : names) {
            clients.push_back(std::make_unique<ChatTestClient>());
            QString id;
            connectUser(*clients.back(), name, name, &id);
            ids.append(id);
        }
        server.stop();
        return ids;
    }
};

TEST_P(RestartedService, NeverGivesAnIdentifierAgain)
{
    QTemporaryDir state;
    ASSERT_TRUE(state.isValid());
    QStringList options;
    // With true, the runs share a state folder. With false, only the server's start time keeps the
    // second run's ids new.
    if (GetParam())
        options << u"--state-dir"_s << state.path();
    // A different order each run, as people come back after a restart.
    const QStringList before = runWith(options, {"alice", "bob", "demo"});
    const QStringList after = runWith(options, {"demo", "alice", "bob"});
    ASSERT_EQ(after.size(), 3);
    for (const QString &id : after) {
        EXPECT_FALSE(before.contains(id)) << id.toStdString() << " given again";
        EXPECT_LE(id.size(), 20) << "a client keeps 20 characters of an identifier";
    }
}

// The Kept and None names become the suffixes of the test names.
INSTANTIATE_TEST_SUITE_P(StateFolder, RestartedService, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Kept" : "None"; });

TEST_F(ServerProcessTest, LoginFailureAndMalformedRequests)
{
    startServer();
    const QByteArray refused =
        rawHttp(server.httpPort,
                "POST /lsu/Bin/Authentication/actionLoginPage.jsp HTTP/1.1\r\nAccept-Language:\tfr\r\n"
                "Content-Length: 50\r\n\r\nmembername=demo&password=wrong&service=CHAT&redirect=\n");
    EXPECT_TRUE(refused.contains("Mauvais login ou mot de passe"));

    // A line that is not a request line, a header without a colon, a declared body far too large
    // (413), and one oversized header must each be answered with an error status, not dropped.
    EXPECT_TRUE(rawHttp(server.httpPort, "garbage\r\n\r\n").startsWith("HTTP/1.1 400"));
    EXPECT_TRUE(rawHttp(server.httpPort, "GET / HTTP/1.1\r\nbroken\r\n\r\n").startsWith("HTTP/1.1 400"));
    EXPECT_TRUE(rawHttp(server.httpPort, "POST / HTTP/1.1\r\nContent-Length: 9999999\r\n\r\n")
                    .startsWith("HTTP/1.1 413"));
    EXPECT_TRUE(rawHttp(server.httpPort, "GET / HTTP/1.1\r\nX: " + QByteArray(40000, 'x') + "\r\n\r\n")
                    .startsWith("HTTP/1.1 400"));
    // Still serving after all that.
    EXPECT_TRUE(rawHttp(server.makerPort, "GET /update.nfo HTTP/1.1\r\n\r\n").contains("SALON:France"));
    const QByteArray zip = rawHttp(server.makerPort, "GET /skins.zip HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(zip.contains("\r\n\r\nPK\x03\x04"));

    // The log names the refused account, never the password tried.
    server.stop();
    // stderrText returns only output not yet read, so reading it after stop gets the whole log.
    const QByteArray log = server.stderrText();
    EXPECT_TRUE(log.contains("login refused for demo"));
    EXPECT_FALSE(log.contains("wrong"));
}

TEST_F(ServerProcessTest, BadSessionStartsAreClosed)
{
    startServer();
    ChatTestClient unknown;
    ASSERT_TRUE(unknown.connectTo(server.chatPort));
    // An unknown temporary id closes the connection.
    unknown.sendLine(u"0"_s, {u"0"_s, u"NOSUCHID"_s});
    EXPECT_TRUE(unknown.waitForDisconnect());

    ChatTestClient early;
    ASSERT_TRUE(early.connectTo(server.chatPort));
    // A chat line sent before any session start also closes it.
    early.sendLine(u"70"_s, {u"0101hello"_s});
    EXPECT_TRUE(early.waitForDisconnect());

    const QByteArray temp = loginForTempId(server.httpPort, "demo", "demo", "demo");
    ChatTestClient first, second;
    ASSERT_TRUE(first.connectTo(server.chatPort));
    EXPECT_FALSE(first.start(temp).isEmpty());
    ASSERT_TRUE(second.connectTo(server.chatPort));
    // A temporary id can open only one session; reusing it closes the second connection.
    second.sendLine(u"0"_s, {u"0"_s, QString::fromLatin1(temp)}); // used already
    EXPECT_TRUE(second.waitForDisconnect());
}

TEST_F(ServerProcessTest, OversizedLinesAndFloodsAreAnsweredNotFatal)
{
    // The allowance is a burst of 20 lines refilled at 5 per second, so 60 lines sent at once must
    // exceed it.
    startServer({u"--rate-burst"_s, u"20"_s, u"--rate-per-second"_s, u"5"_s});
    ChatTestClient c;
    QString id;
    connectUser(c, "demo", "demo", &id);
    // One 8000-byte line is answered with a "trop longue" notice rather than a disconnect.
    c.send("70\t0101" + QByteArray(8000, 'a') + "\n");
    const auto notice = c.waitFor(u"77"_s);
    ASSERT_TRUE(notice.has_value());
    EXPECT_TRUE(notice->params.value(0).contains(u"trop longue"_s));
    // Invalid UTF-8, empty fields and an unknown command follow; the final check shows the
    // connection survives them.
    c.send("\xff\xfe\t\t\t\n12345\tx\n\t\t\n");

    QByteArray flood;
    for (int i = 0; i < 60; ++i)
        flood += "199\n";
    c.send(flood);
    const auto slow = c.waitFor(u"77"_s);
    ASSERT_TRUE(slow.has_value());
    EXPECT_TRUE(slow->params.value(0).contains(u"trop vite"_s));
    // The allowance comes back with time: a line is answered again (one line at a time, each given
    // a moment for its answer).
    bool answered = false;
    // Thirty tries of 200 ms each give up to six seconds. At 5 lines per second the allowance
    // comes back well within that.
    for (int i = 0; i < 30 && !answered; ++i) {
        c.sendLine(u"199"_s);
        answered = c.waitFor(u"199"_s, 200).has_value();
    }
    EXPECT_TRUE(answered);
    EXPECT_EQ(c.socket.state(), QAbstractSocket::ConnectedState);
}

TEST_F(ServerProcessTest, PingTimeoutAndNoRoomNotice)
{
    // The ping interval is 150 ms and the no-room delay 100 ms. Neither user joins a room, so the
    // 500 notice must reach the silent one.
    startServer({u"--ping-interval"_s, u"150"_s, u"--no-room-delay"_s, u"100"_s});
    ChatTestClient silent, polite;
    QString a, b;
    connectUser(silent, "demo", "demo", &a);
    connectUser(polite, "bob", "bob", &b);
    EXPECT_TRUE(silent.waitFor(u"500"_s, 3000).has_value());
    QElapsedTimer t;
    t.start();
    // For 1.5 s the polite client answers each 667 with a 667, polling in 100 ms slices. The
    // silent one never answers, must be disconnected, and polite must stay connected.
    while (t.elapsed() < 1500) {
        if (polite.waitFor(u"667"_s, 100))
            polite.sendLine(u"667"_s);
    }
    EXPECT_TRUE(silent.waitForDisconnect(2000));
    EXPECT_EQ(polite.socket.state(), QAbstractSocket::ConnectedState);
}

TEST_F(ServerProcessTest, EndsCleanlyOnTerminate)
{
    startServer({u"--bots"_s, u"6"_s, u"--bot-tick"_s, u"20"_s});
    // Stopped while its simulated people are busy: they have logged in and joined rooms.
    QByteArray log;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Each read drains what has been written so far, so the text is accumulated until six
            // "join " lines have appeared, within ten seconds.
            log += server.stderrText();
            return log.count("join ") >= 6;
        },
        10000));
    // A terminate request rather than kill, so the server must shut down on its own: normal exit,
    // code 0, and both "stopping" and "stopped" logged.
    server.process.terminate();
    ASSERT_TRUE(server.process.waitForFinished(5000));
    EXPECT_EQ(server.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.process.exitCode(), 0);
    log += server.stderrText();
    EXPECT_TRUE(log.contains("stopping"));
    EXPECT_TRUE(log.contains("stopped"));
}

} // namespace
