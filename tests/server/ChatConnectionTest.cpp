/*
 * Tests ChatConnection on a real loopback socket pair. The fixture listens on a free port,
 * connects a client socket and wraps the accepted server socket in a ChatConnection tied to an
 * in-process ChatHub and a WebSessionStore. A login line carrying a temporary id issued by the
 * session store makes the hub add the user. The tests then check the output limit that drops a
 * client who does not read, raw operator bytes kept outside that limit, the login timeout, line
 * framing across reads, and which lines count as a session start.
 */
#include "ChatConnection.h"
#include "AccountStore.h"
#include "ChatHub.h"
#include "TestSupport.h"
#include "WebSessionStore.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A ChatConnection on a real loopback socket pair, the hub in the same process.
class ChatConnectionTest : public ::testing::Test
{
protected:
    ChatConnectionTest()
        : accounts(AccountStore::builtIn())
    {
        ChatHub::Settings hs;
        // Both hub timers are set to 0; the hub tests switch the no-room notice on only by giving
        // it a positive delay.
        hs.pingIntervalMs = 0;
        hs.noRoomDelayMs = 0;
        hub = std::make_unique<ChatHub>(&accounts, hs);
    }

    void open(const ChatConnection::Limits &limits)
    {
        // Port 0 lets the system pick a free port, read back through serverPort().
        ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0)) << "cannot listen on loopback";
        client.connectToHost(QHostAddress::LocalHost, listener.serverPort());
        ASSERT_TRUE(client.waitForConnected(3000));
        ASSERT_TRUE(listener.waitForNewConnection(3000));
        QTcpSocket *side = listener.nextPendingConnection();
        ASSERT_NE(side, nullptr);
        // The connection takes the accepted socket. The test deletes the connection itself after
        // finished has fired.
        connection = new ChatConnection(side, hub.get(), &sessions, limits);
        // Connected after the connection's own reader: counts the reads it has done.
        QObject::connect(side, &QIODevice::readyRead, [this] { ++serverReads; });
        // finished fires when the connection ends, whether by timeout, overflow or the client
        // leaving.
        spy = std::make_unique<QSignalSpy>(connection, &ChatConnection::finished);
    }

    QByteArray tempId()
    {
        // Opens a session for the demo account and names it, then issues the temporary id that the
        // login line presents.
        WebSessionStore::Session *s = sessions.find(sessions.open(u"demo"_s));
        s->profile.nickname = u"demo"_s;
        return sessions.issueTempId(*s);
    }

    AccountStore accounts;
    WebSessionStore sessions;
    std::unique_ptr<ChatHub> hub;
    QTcpServer listener;
    QTcpSocket client;
    ChatConnection *connection = nullptr; // deleted by the test when finished
    int serverReads = 0;
    std::unique_ptr<QSignalSpy> spy;
};

TEST_F(ChatConnectionTest, ClientThatDoesNotReadIsDroppedInsteadOfGrowingTheBuffer)
{
    ChatConnection::Limits limits;
    limits.maxOutput = 64 * 1024;
    open(limits);
    // The login line is 0, 0, then the temporary id, which sessionStartTempId accepts as a session
    // start.
    client.write("0\t0\t" + tempId() + "\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return hub->userCount() == 1; }, 3000));

    // The client never reads: without the event loop nothing is flushed, so the buffer fills.
    const ChatLine line{u"70"_s, {u"1"_s, u"0"_s, u"bavard"_s, u"0101"_s + QString(300, u'x')}};
    // 1000 lines of more than 300 characters each, over 300,000 bytes in all, far exceed the 64
    // KiB limit.
    for (int i = 0; i < 1000; ++i)
        connection->deliver(line);
    EXPECT_TRUE(spy->wait(3000));
    // The dropped client is also gone from the hub.
    EXPECT_EQ(hub->userCount(), 0);
    delete connection;
}

TEST_F(ChatConnectionTest, AnOperatorsRawBytesDoNotCountAgainstTheClient)
{
    ChatConnection::Limits limits;
    limits.maxOutput = 64 * 1024;
    open(limits);
    client.write("0\t0\t" + tempId() + "\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return hub->userCount() == 1; }, 3000));

    // Four times the limit sent as they are, then ordinary lines before the client read anything.
    const QByteArray raw = QByteArray(256 * 1024, 'r') + "\n";
    // 256 KiB of raw bytes, four times the limit, is queued before any ordinary line.
    connection->deliverRaw(raw);
    const ChatLine line{u"70"_s, {u"1"_s, u"0"_s, u"bavard"_s, u"0101fin"_s}};
    for (int i = 0; i < 10; ++i)
        connection->deliver(line);
    QByteArray received;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Each poll drains the socket, which lets the server's buffer empty while the lines
            // arrive.
            received += client.readAll();
            return received.count("bavard") == 10;
        },
        3000));
    EXPECT_TRUE(received.contains(raw));
    EXPECT_EQ(spy->count(), 0);
    EXPECT_EQ(hub->userCount(), 1);

    // The limit still holds for what the client asked for and does not read.
    const ChatLine big{u"70"_s, {u"1"_s, u"0"_s, u"bavard"_s, u"0101"_s + QString(300, u'x')}};
    for (int i = 0; i < 1000; ++i)
        connection->deliver(big);
    EXPECT_TRUE(spy->wait(3000));
    delete connection;
}

TEST_F(ChatConnectionTest, SilentConnectionIsClosedAfterTheLoginDelay)
{
    ChatConnection::Limits limits;
    // A 50 ms limit for the login line; nothing is ever written, so the connection ends on its
    // own.
    limits.loginTimeoutMs = 50;
    open(limits);
    EXPECT_TRUE(spy->wait(3000));
    EXPECT_EQ(hub->userCount(), 0);
    delete connection;
}

TEST_F(ChatConnectionTest, LinesAfterTheSessionStartReachTheHub)
{
    open(ChatConnection::Limits());
    // Split anywhere: the framer waits for the line feed.
    client.write("0\t0\t" + tempId());
    client.flush();
    // Waits until the server has read the partial line, so the line feed arrives in a later read
    // and the framer must join the two parts.
    ASSERT_TRUE(QTest::qWaitFor([this] { return serverReads > 0; }, 3000)) << "the first part read alone";
    client.write("\n199\n");
    QByteArray received;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            received += client.readAll();
            return received.contains("\n199\t");
        },
        3000));
    // The identity line with id 1000 answers the login before anything else.
    EXPECT_TRUE(received.startsWith("0\t1000\tdemo\tdemo\n"));
    // 199 asks how many users are connected; one is.
    EXPECT_TRUE(received.contains("\n199\t1\n"));
    client.disconnectFromHost();
    EXPECT_TRUE(spy->wait(3000));
    EXPECT_EQ(hub->userCount(), 0);
    delete connection;
}

struct SessionStartCase {
    const char *name;
    ChatLine line;
    std::optional<QString> tempId;
};

class SessionStartTest : public ::testing::TestWithParam<SessionStartCase>
{
};

TEST_P(SessionStartTest, OnlyTheExactSessionStartPresentsAnIdentifier)
{
    const SessionStartCase &c = GetParam();
    // The test expects an id only for the command exactly 0 with exactly two fields, the first
    // being 0. An empty id still gives an empty string, not nullopt.
    EXPECT_EQ(ChatConnection::sessionStartTempId(c.line), c.tempId);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SessionStartTest,
    ::testing::Values(SessionStartCase{"SessionStart", {u"0"_s, {u"0"_s, u"AB12"_s}}, u"AB12"_s},
                      SessionStartCase{"EmptyIdentifier", {u"0"_s, {u"0"_s, QString()}}, QString()},
                      SessionStartCase{"OtherCommand", {u"40"_s, {u"0"_s, u"AB12"_s}}, std::nullopt},
                      SessionStartCase{"SecondFieldNotZero", {u"0"_s, {u"1"_s, u"AB12"_s}}, std::nullopt},
                      SessionStartCase{"IdentifierMissing", {u"0"_s, {u"0"_s}}, std::nullopt},
                      SessionStartCase{"ExtraField", {u"0"_s, {u"0"_s, u"AB12"_s, u"x"_s}}, std::nullopt},
                      SessionStartCase{"CommandWithBlank", {u"0 "_s, {u"0"_s, u"AB12"_s}}, std::nullopt}),
    [](const ::testing::TestParamInfo<SessionStartCase> &info) { return std::string(info.param.name); });

} // namespace
