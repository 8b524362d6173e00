/*
 * Drives the whole session object against ScriptedPeer, a loopback fake that answers each
 * connection with the next scripted reply, so every HTTP step and the chat phase run over real
 * sockets. SessionTest points every endpoint at the peer's port, fills an identity with accented
 * texts, shortens every delay, and records each signal, with a timestamp for errors and starts, so
 * tests can check order, counts and spacing. scriptLogin queues the five login pages and the chat
 * server. Tests then either reach the chat and push bytes through peer.socket(5), or queue a
 * failing reply and watch the error, the reset and whether a retry follows.
 */
#include "TCaramail.h"
#include "EventText.h"
#include "ScriptedPeer.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Header lines the session sends word for word: kA1 and kU1 in most login requests, kA2 and kU2
// only in the temp-id request.
const QByteArray kA1 =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, */*";
const QByteArray kA2 =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/vnd.ms-excel, "
    "application/vnd.ms-powerpoint, application/msword, application/x-shockwave-flash, */*";
const QByteArray kU1 =
    "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; FREE; MyIE2; .NET CLR 1.1.4322)";
const QByteArray kU2 =
    "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; FREE; Crazy Browser 1.0.5; "
    ".NET CLR 1.0.3705)";
const QByteArray kCT = "Content-Type: application/x-www-form-urlencoded";

// Answer to the first step; the host of the form action is what the session keeps as its login
// server.
const QByteArray kPage1 =
    "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n"
    "<form method=post action=\"http://127.0.0.1/lsu/Bin/Authentication/actionLoginPage.jsp\">\r\n";
// Answer to the login page with the three cookies; SERVERS holds two hosts joined by '#'.
const QByteArray kPage2 =
    "HTTP/1.1 302 Found\r\nSet-Cookie: IDENTIFIANT=ID42; path=/\r\n"
    "Set-Cookie: JSESSIONID=JS1; path=/\r\nSet-Cookie: SERVERS=127.0.0.1#127.0.0.1; path=/\r\n\r\n";
// The chat page gives a new JSESSIONID, which replaces JS1, so JSessionIDChanged reports JS2.
const QByteArray kPage3 = "HTTP/1.1 200 OK\r\nSet-Cookie: JSESSIONID=JS2; path=/\r\n\r\n<html>chat</html>";
// The validation answer holds neither 'error' nor 'down', so that step completes.
const QByteArray kPage4 = "HTTP/1.1 200 OK\r\n\r\n<html>validation faite</html>";

QByteArray page5(quint16 port, const QByteArray &portText = {})
{
    return "HTTP/1.1 200 OK\r\n\r\n<applet codebase=\"http://127.0.0.1\" code=Chat>\r\n"
           "<param name=\"tempid value=T123>\r\n<param name=\"port\" value=\"" +
           (portText.isEmpty() ? QByteArray::number(port) : portText) + "\">\r\n</applet>";
}

class SessionTest : public ::testing::Test
{
protected:
    // The login and ID hosts use the peer's address and port, while the auth host is a name that
    // is never contacted and is only written into the first Referer.
    void SetUp() override
    {
        ASSERT_TRUE(peer.listen()) << "the fake chat service cannot listen on loopback";
        clock.start();
        session.setLoginHost(u"127.0.0.1"_s);
        session.setAuthHost(u"auth.test"_s);
        session.setIDAddress(u"127.0.0.1"_s);
        session.setIDPort(peer.port());
        session.setChatAddress(u"127.0.0.1"_s);
        session.setChatPort(peer.port());
        TChatIdentity &id = session.Identity();
        id.setPseudo(u"x"_s);
        id.setPass(u"y"_s);
        id.setAge(u"25"_s);
        // The accented city, room and status exercise the form encoding of the validation body
        // (see body4 below).
        id.setVille(u"l'été"_s);
        id.setSexe(TChatIdentity::SexWoman);
        id.setSalon(u"Café Paris"_s);
        id.setStatus(u"là-bas"_s);

        // The watchdog gives up after 60 ticks of 50 ms, about three seconds; failure cases lower
        // the count so that its wait can be measured.
        session.setRetryDelay(kRetryDelay);
        session.setWatchdogInterval(50);
        session.setWatchdogCount(60);
        session.setTempIdPause(30);
        session.setServiceDownPause(30);

        // Each signal is stored in order; errors and starts also store the elapsed clock, so tests
        // can check the spacing between a failure and the next attempt.
        QObject::connect(&session, &TCaramail::OnDebug, [this](const QString &text, TQelDebug kind) {
            debugs.append({text, kind});
        });
        QObject::connect(&session, &TCaramail::OnError, [this](TQelError e, TQelState s) {
            errors.append({e, s});
            errorTimes.append(clock.elapsed());
        });
        QObject::connect(&session, &TCaramail::OnChatCommande,
                         [this](const QString &c, const QStringList &p) {
                             commands.append({c, p});
                         });
        QObject::connect(&session, &TCaramail::OnDataAvailable, [this](const QString &) { ++chunks; });
        // Connected fires once per connection, so the state stored at that moment gives the
        // sequence of steps.
        QObject::connect(&session, &TCaramail::Connected,
                         [this] { statesAtConnect.append(session.State()); });
        QObject::connect(&session, &TCaramail::Disconnected, [this] { ++disconnects; });
        QObject::connect(&session, &TCaramail::ConnectStarting, [this] {
            ++starts;
            startTimes.append(clock.elapsed());
        });
    }

    // Queues the five HTTP answers, each closed after its reply and split into writes of chunk
    // bytes when chunk is positive, then the chat server entry, which speaks at once without
    // waiting for a request and stays open.
    void scriptLogin(int chunk = 0, const QByteArray &greeting = {})
    {
        peer.addReply(kPage1, chunk);
        peer.addReply(kPage2, chunk);
        peer.addReply(kPage3, chunk);
        peer.addReply(kPage4, chunk);
        peer.addReply(page5(peer.port()), chunk);
        peer.add({greeting, 0, false, false, false});
    }

    // Reaching the chat means the first chat command, the welcome, has arrived.
    bool reachChat(int ms = 10000)
    {
        return QTest::qWaitFor([this] { return !commands.isEmpty(); }, ms);
    }

    bool hasDebug(const QString &text, TQelDebug kind) const
    {
        for (const auto &d : debugs) {
            if (d.first == text && d.second == kind)
                return true;
        }
        return false;
    }

    ScriptedPeer peer;
    TCaramail session;
    QList<std::pair<QString, TQelDebug>> debugs;
    QList<std::pair<TQelError, TQelState>> errors;
    QElapsedTimer clock;
    QList<qint64> errorTimes;
    QList<qint64> startTimes;
    // Retry delay in milliseconds; the timing checks accept down to nine tenths of it to allow for
    // timer slack.
    static constexpr int kRetryDelay = 150;
    QList<std::pair<QString, QStringList>> commands;
    QList<TQelState> statesAtConnect;
    // Counts OnDataAvailable signals, that is, separate reads of data.
    int chunks = 0;
    int disconnects = 0;
    int starts = 0;
};

TEST_F(SessionTest, FullLoginSendsEachRequestExactly)
{
    // The chat server greets with '667' as soon as it accepts; the test later checks that the
    // welcome still comes before it.
    scriptLogin(0, "667\n");
    QString cookies;
    QObject::connect(&session, &TCaramail::SessionCookies,
                     [&](const QString &js, const QString &id, const QString &ls, const QString &servers) {
                         cookies = js + u'|' + id + u'|' + ls + u'|' + servers;
                     });
    QString newSession;
    QObject::connect(&session, &TCaramail::JSessionIDChanged, [&](const QString &js) { newSession = js; });

    session.Connect(30000);
    ASSERT_TRUE(reachChat());

    // The same 46-byte first body as in the handshake tests, followed on the wire by the line feed
    // the session appends after each request.
    const QByteArray body1 = "membername=x&password=y&service=CHAT&redirect=";
    EXPECT_EQ(peer.request(0), "POST /lsu/Bin/Authentication/actionLoginPage.jsp HTTP/1.1\r\n" + kA1 +
                                   "\r\nAccept-Language:\tfr\r\nAccept-Encoding: deflate\r\n"
                                   "Referer:\thttp://auth.test/\r\n" +
                                   kCT + "\r\n" + kU1 +
                                   "\r\nHost: 127.0.0.1\r\nContent-Length: 46\r\nCache-Control: no-cache\r\n"
                                   "Connection: Keep-Alive\r\n\r\n" +
                                   body1 + "\n");
    // The second step repeats the credentials with upper-case names: 'MEMBERNAME=x&PASSWORD=y' is
    // 13 plus 10 bytes, 23 in all; note that Cache-Control comes before Content-Length here.
    EXPECT_EQ(peer.request(1), "POST /lsu/Bin/Authentication/actionLoginPage.jsp HTTP/1.1\r\n" + kA1 +
                                   "\r\nAccept-Language:\tfr\r\nAccept-Encoding: deflate\r\n"
                                   "Referer:\thttp://127.0.0.1/general.jsp\r\n" +
                                   kCT + "\r\n" + kU1 +
                                   "\r\nHost: 127.0.0.1\r\nCache-Control: no-cache\r\nContent-Length: 23\r\n"
                                   "Connection: Keep-Alive\r\n\r\nMEMBERNAME=x&PASSWORD=y\n");
    // A GET has no body: it ends with its last header's CR LF and a single LF, with no blank line;
    // the Cookie header starts with the SERVERS pair itself.
    EXPECT_EQ(peer.request(2), "GET /Local/Bin/Chat/chat.jsp HTTP/1.1\r\n" + kA1 +
                                   "\r\nReferer: http://127.0.0.1/Local/Bin/Home/home.jsp\r\n"
                                   "Accept-Language:\tfr\r\nAccept-Encoding: deflate\r\n" +
                                   kU1 +
                                   "\r\nHost: 127.0.0.1\r\nConnection: Keep-Alive\r\n"
                                   "Cookie: 127.0.0.1#127.0.0.1; AAD1=1; IDENTIFIANT=ID42\r\n\n");
    // The accented letters go out as single bytes, not as UTF-8, while the apostrophe and the
    // hyphen are escaped; g=F is the letter of SexWoman.
    const QByteArray body4 =
        "nickname=&g=F&a=25&c=l%27\xE9t\xE9&age=&country=&topic=&r2=Caf\xE9+Paris&invisible=0"
        "&status=l\xE0%2Dbas&pager=0&res=800&room0=Caf\xE9+Paris&jvmcheck=";
    EXPECT_EQ(peer.request(3),
              "POST /Local/Bin/Chat/validate.jsp HTTP/1.1\r\n" + kA1 +
                  "\r\nReferer:\thttp://127.0.0.1/Local/Bin/Chat/chat.jsp\r\n"
                  "Accept-Language:\tfr\r\n" +
                  kCT + "\r\nAccept-Encoding: deflate\r\n" + kU1 +
                  "\r\nHost: 127.0.0.1\r\nContent-Length: 134\r\nConnection: Keep-Alive\r\n"
                  "Cache-Control: no-cache\r\n"
                  "Cookie: 127.0.0.1#127.0.0.1; AAD1=1; IDENTIFIANT=ID42; JSESSIONID=JS2\r\n\r\n" +
                  body4 + "\n");
    // Checking 134 against the body itself ties the Content-Length line above to the real size.
    EXPECT_EQ(body4.size(), 134);
    // The temp-id request alone uses the longer Accept and User-Agent lines and a space, not a
    // tab, after Accept-Language; its query carries the room encoded like the form body.
    EXPECT_EQ(peer.request(4),
              "GET /Local/Bin/Chat/interface_next.jsp?m=0&r=800&r0=Caf\xE9+Paris"
              "&p=8617984%2cHelvetica%2c192%2c192%2c192&l=1 HTTP/1.1\r\n" +
                  kA2 + "\r\nAccept-Language: fr\r\n" + kCT + "\r\n" + kU2 +
                  "\r\nHost: 127.0.0.1\r\nConnection: Keep-Alive\r\n"
                  "Cookie: 127.0.0.1#127.0.0.1; AAD1=1; IDENTIFIANT=ID42; JSESSIONID=JS2\r\n\n");

    // Six connections, one per step, each reporting Connected in step order; the peer closed the
    // five HTTP ones, which gives five disconnects.
    EXPECT_EQ(statesAtConnect, (QList<TQelState>{QelJsessionID, QelLoginPage, QelSPageChat, QelSValidChat,
                                                 QelSTempID, QelSChat}));
    EXPECT_EQ(starts, 6);
    EXPECT_EQ(disconnects, 5);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(session.State(), QelSChat);
    // SessionCookies reports the login page's JS1, before the chat page replaces it with JS2.
    EXPECT_EQ(cookies, u"JS1|ID42|127.0.0.1|127.0.0.1#127.0.0.1"_s);
    EXPECT_EQ(newSession, u"JS2"_s);
    EXPECT_EQ(session.JSessionID(), u"JS2"_s);
    EXPECT_EQ(session.Identifiant(), u"ID42"_s);
    EXPECT_EQ(session.LoginServer(), u"127.0.0.1"_s);
    EXPECT_EQ(session.TempID(), u"T123"_s);
    EXPECT_EQ(session.ChatPort(), peer.port());
    EXPECT_EQ(session.ChatAddress(), u"127.0.0.1"_s);
    // The empty alias became the lower-cased pseudo, with a warning.
    EXPECT_EQ(session.Identity().Alias(), u"x"_s);
    EXPECT_TRUE(hasDebug(u"Alias non indiqué : utilisation du pseudo"_s, QelDWarning));
    EXPECT_TRUE(hasDebug(u"Cookie reçu : ID42"_s, QelDOK));
    EXPECT_TRUE(hasDebug(u"Chat JSessionId: JS2"_s, QelDOK));
    EXPECT_TRUE(hasDebug(u"tempID reçu : T123"_s, QelDOK));
    EXPECT_TRUE(hasDebug(u"Connexion au serveur de Chat [127.0.0.1:"_s + QString::number(peer.port()) + u']',
                         QelDStandard));

    // The welcome line comes first, even though the server spoke as soon as it accepted.
    ASSERT_TRUE(QTest::qWaitFor([this] { return commands.size() >= 2; }, 5000));
    EXPECT_EQ(commands.at(0).first, u"100"_s);
    EXPECT_EQ(commands.at(0).second, QStringList{u"toto"_s});
    EXPECT_EQ(commands.at(1).first, u"667"_s);

    // In the chat, texts travel as UTF-8.
    EXPECT_TRUE(session.WriteLn(u"70\t0100été"_s));
    QTcpSocket *chat = peer.socket(5);
    ASSERT_NE(chat, nullptr);
    // request(5) collects what the session sent on the chat connection; the wait ends at the line
    // feed that WriteLn appends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.request(5).endsWith('\n'); }, 5000));
    // Each é becomes two bytes here, unlike the single bytes of the form bodies.
    EXPECT_EQ(peer.request(5), "70\t0100\xC3\xA9t\xC3\xA9\n");
}

TEST_F(SessionTest, AnswersCutIntoSingleBytesStillCompleteEveryStep)
{
    // Every HTTP answer arrives one byte per event-loop turn, so each step sees many prefixes of
    // its answer before the close.
    scriptLogin(1);
    session.Connect(30000);
    ASSERT_TRUE(reachChat(20000));
    EXPECT_EQ(commands.at(0).first, u"100"_s);
    EXPECT_EQ(session.TempID(), u"T123"_s);
    EXPECT_EQ(session.Identifiant(), u"ID42"_s);
    EXPECT_EQ(session.JSessionID(), u"JS2"_s);
    EXPECT_TRUE(errors.isEmpty());
    // The answers did arrive in many reads.
    EXPECT_GT(chunks, 20);
}

// --- Failures --------------------------------------------------------------------------------------

struct FailureCase {
    const char *name;
    int goodPages;             // standard pages answered before the failing one
    ScriptedPeer::Entry entry; // the failing answer
    TQelError error;
    TQelState state;
    // Whether a new attempt, starting again from the first page, must follow the error.
    bool retries;
    // Ticks of 50 ms before the step's watchdog fires; a count under 60 marks the cases that must
    // end by the watchdog, and the test then checks the elapsed time.
    int watchdogCount = 60;
    QString pseudo = u"x"_s;
    QString alias = {};
    QString pass = u"y"_s;
};
void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

// The fixed seed sends the same bytes on every run, so a failure can be reproduced.
QByteArray randomBytes(int size)
{
    QRandomGenerator gen(42);
    QByteArray out(size, '\0');
    for (char &c : out)
        c = static_cast<char>(gen.bounded(256));
    return out;
}

class FailureTest : public SessionTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(FailureTest, ReportsOneErrorAndRetriesOrNot)
{
    const FailureCase &c = GetParam();
    const QList<QByteArray> pages{kPage1, kPage2, kPage3, kPage4};
    // The good pages come in login order; a fifth good page would be the temp-id page.
    for (int i = 0; i < c.goodPages; ++i)
        peer.addReply(i < 4 ? pages.at(i) : page5(peer.port()));
    peer.add(c.entry);
    session.setWatchdogCount(c.watchdogCount);
    session.Identity().setPseudo(c.pseudo);
    session.Identity().setAlias(c.alias);
    session.Identity().setPass(c.pass);

    const qint64 connectTime = clock.elapsed();
    session.Connect(30000);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !errors.isEmpty(); }, 10000));
    EXPECT_EQ(errors.at(0).first, c.error);
    // With 6 ticks of 50 ms, the error may come no earlier than 6 * 50 * 9 / 10 = 270 ms after
    // Connect.
    if (c.watchdogCount < 60) {
        // Ended by the step's watchdog, not at once (a refused login must not hammer the service).
        EXPECT_GE(errorTimes.first() - connectTime, c.watchdogCount * 50 * 9 / 10);
    }
    EXPECT_EQ(errors.at(0).second, c.state);
    // After any failure the session is back in QelSNil with its session id, identifiant and temp
    // id cleared, so a retry starts with nothing left over.
    EXPECT_EQ(session.State(), QelSNil);
    EXPECT_TRUE(session.JSessionID().isEmpty());
    EXPECT_TRUE(session.Identifiant().isEmpty());
    EXPECT_TRUE(session.TempID().isEmpty());
    // Connections are counted at the error so that a retry shows up as a new one.
    const int connectionsAfterError = peer.connections();

    if (c.retries) {
        // One retry delay later, not before, the login starts again from its first page.
        const int startsAtError = starts;
        ASSERT_TRUE(QTest::qWaitFor([&] { return peer.connections() > connectionsAfterError; }, 5000));
        ASSERT_EQ(starts, startsAtError + 1);
        // With kRetryDelay at 150, the new start may come no sooner than 135 ms after the error.
        EXPECT_GE(startTimes.last() - errorTimes.first(), kRetryDelay * 9 / 10);
        EXPECT_EQ(statesAtConnect.last(), QelJsessionID);
        EXPECT_EQ(errors.size(), 1);
    } else {
        EXPECT_FALSE(session.HasPendingWork()) << "no retry is waiting";
        EXPECT_EQ(errors.size(), 1);
        EXPECT_EQ(peer.connections(), connectionsAfterError);
        // Without a retry, starts equals the good pages plus the failing one: 1 for BadPassword, 5
        // for EmptyPseudo.
        EXPECT_EQ(starts, 1 + c.goodPages);
    }
    session.Disconnect();
}

// A bad password and the identity errors end the attempt; every other case retries. Answers that
// never complete (msg=4, silence, a cut header, random bytes, a port that is not a number) report
// QelEIBadState; the huge answer sent without a close reports QelEUnknown. The identity errors
// come only after the temp-id page, in state QelSTempID.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailureTest,
    ::testing::Values(
        FailureCase{"BadPassword",
                    0,
                    {"<b>Mauvais LOGIN ou mot de passe</b>", 0, true, true, false},
                    QelEBadPass,
                    QelJsessionID,
                    false},
        FailureCase{"ProblemMinus3",
                    0,
                    {"Un probl&eacute;me -3 est survenu", 0, true, true, false},
                    QelE3,
                    QelJsessionID,
                    true},
        FailureCase{"ProblemMinus4",
                    0,
                    {"UN PROBL&EACUTE;ME -4 EST SURVENU", 0, true, true, false},
                    QelE4,
                    QelJsessionID,
                    true},
        FailureCase{"Microsoft",
                    4,
                    {"unfortunately, MICROSOFT has added something", 0, true, true, false},
                    QelEMS,
                    QelSTempID,
                    true},
        FailureCase{"Msg4WaitsForTheWatchdog",
                    0,
                    {"<a href=\"?msg=4\">", 0, false, true, false},
                    QelEIBadState,
                    QelJsessionID,
                    true,
                    6},
        FailureCase{"Msg4AndCloseWaitsForTheWatchdog",
                    0,
                    {"HTTP/1.1 200 OK\r\n\r\n<a href=\"?msg=4\">", 0, true, true, false},
                    QelEIBadState,
                    QelJsessionID,
                    true,
                    6},
        FailureCase{"SilentServer", 1, {{}, 0, false, true, true}, QelEIBadState, QelLoginPage, true, 6},
        FailureCase{"PeerClosesMidStepWaitsForTheWatchdog",
                    2,
                    {"HTTP/1.1 200 OK\r\nSet-Cook", 0, true, true, false},
                    QelEIBadState,
                    QelSPageChat,
                    true,
                    6},
        FailureCase{
            "PortNotANumber", 4, {page5(1, "66x"), 0, true, true, false}, QelEIBadState, QelSTempID, true},
        FailureCase{
            "RandomBytes", 0, {randomBytes(8192), 0, true, true, false}, QelEIBadState, QelJsessionID, true},
        FailureCase{"HugeAnswer",
                    0,
                    {QByteArray(3 * 1024 * 1024, 'x'), 0, false, true, false},
                    QelEUnknown,
                    QelJsessionID,
                    true},
        FailureCase{"EmptyPseudo",
                    4,
                    {page5(1), 0, true, true, false},
                    QelEBadTextPseudo,
                    QelSTempID,
                    false,
                    60,
                    u" "_s,
                    u"a"_s,
                    u"y"_s},
        FailureCase{"EmptyPassword",
                    4,
                    {page5(1), 0, true, true, false},
                    QelEBadTextPass,
                    QelSTempID,
                    false,
                    60,
                    u"x"_s,
                    u"a"_s,
                    u"  "_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SessionTest, Msg4IsReportedOnceAsDebug)
{
    // Sent one byte at a time and left open, so 'msg=4' is examined across many reads; the debug
    // text must still appear only once.
    peer.add({"HTTP/1.1 200 OK\r\n\r\nmsg=4", 1, false, true, false});
    session.setWatchdogCount(8);
    session.Connect();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !errors.isEmpty(); }, 5000));
    int count = 0;
    for (const auto &d : debugs)
        count += d.first == u"Erreur d'identification. Vérifiez votre login/password !!!"_s ? 1 : 0;
    EXPECT_EQ(count, 1);
    session.Disconnect();
}

TEST_F(SessionTest, RefusedPortIsNoServer)
{
    quint16 closedPort = 0;
    {
        // This listener closes at the end of the block, leaving a port that nothing listens on, so
        // the connection is refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    session.setIDPort(closedPort);
    session.Connect();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !errors.isEmpty(); }, 5000));
    // A refused connection is QelENoServeur in the first step, and unlike a bad password it is
    // retried.
    EXPECT_EQ(errors.at(0), (std::pair<TQelError, TQelState>{QelENoServeur, QelJsessionID}));
    // It is retried: a second refusal comes one retry delay later, not before.
    ASSERT_TRUE(QTest::qWaitFor([this] { return errors.size() == 2; }, 5000));
    EXPECT_EQ(errors.at(1).first, QelENoServeur);
    EXPECT_EQ(starts, 2);
    EXPECT_GE(errorTimes.at(1) - errorTimes.at(0), kRetryDelay * 9 / 10);
    session.Disconnect();
}

TEST_F(SessionTest, MissingChatAddressIsReportedWithoutRetry)
{
    // A chat address made of spaces counts as missing: Connect reports QelEBadTextServeur within
    // the call itself and opens no connection.
    session.setChatAddress(u"  "_s);
    session.Connect();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.at(0), (std::pair<TQelError, TQelState>{QelEBadTextServeur, QelJsessionID}));
    EXPECT_EQ(TCaramail::ErrorText(errors.at(0).first), u"Adresse/Ports non entré ou érroné"_s);
    EXPECT_FALSE(session.HasPendingWork()) << "no retry is coming";
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(peer.connections(), 0);
}

TEST_F(SessionTest, RetryRunsAfterTheFailingHandlerReturns)
{
    bool inErrorHandler = false;
    bool nested = false;
    QObject::connect(&session, &TCaramail::OnError, [&](TQelError, TQelState) {
        inErrorHandler = true;
        QCoreApplication::processEvents(); // even a handler that lets events run sees no retry inside it
        inErrorHandler = false;
    });
    // nested becomes true if a new attempt starts while the error handler is still running.
    QObject::connect(&session, &TCaramail::ConnectStarting, [&] { nested = nested || inErrorHandler; });
    // With a zero delay, only the event loop stands between the error and the retry.
    session.setRetryDelay(0);
    peer.addReply("Un probl&eacute;me -3 est survenu");
    session.Connect();
    ASSERT_TRUE(QTest::qWaitFor([this] { return starts >= 2; }, 5000));
    EXPECT_FALSE(nested);
    session.Disconnect();
}

TEST_F(SessionTest, ServiceInterruptedRestartsFromTheFirstPage)
{
    peer.addReply(kPage1);
    peer.addReply(kPage2);
    peer.addReply(kPage3);
    // The validation answer holds 'error' and 'down', so the attempt starts over; scriptLogin then
    // serves a full login on connections 4 to 9, and index 4 is the first page again.
    peer.addReply("HTTP/1.1 503\r\n\r\nerror: the chat is down");
    scriptLogin();
    session.Connect();
    ASSERT_TRUE(reachChat());
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(
        hasDebug(u"Erreur! Le service Caramail semble interrompu. Verifiez par la procédure"_s, QelDError));
    EXPECT_TRUE(hasDebug(u"de connexion normale (applet java)"_s, QelDError));
    EXPECT_TRUE(peer.request(4).startsWith("POST /lsu/Bin/Authentication/actionLoginPage.jsp"));
    EXPECT_EQ(peer.connections(), 10);
}

TEST_F(SessionTest, PauseBeforeLastPageKeepsTheLoopAndRefusesAnotherConnect)
{
    scriptLogin();
    // A 400 ms pause before the temp-id page.
    session.setTempIdPause(400);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    bool tried = false;
    QObject::connect(&session, &TCaramail::OnDebug, [&](const QString &text, TQelDebug) {
        // This debug line marks the start of the pause; a ticker and a nested Connect run during
        // it.
        if (text == u"Vérification des identifiants ..."_s) {
            ticker.start(10);
            QTimer::singleShot(100, &session, [&] {
                tried = true;
                session.Connect(); // a handler during the pause
            });
        }
    });
    session.Connect();
    ASSERT_TRUE(reachChat());
    EXPECT_TRUE(tried);
    // More than five 10 ms ticks show that the pause keeps the event loop running; 6 connections
    // and 6 starts show that the Connect made during it started nothing.
    EXPECT_GT(ticks, 5);
    EXPECT_EQ(peer.connections(), 6);
    EXPECT_EQ(starts, 6);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(SessionTest, UserDisconnectStopsTheAttempt)
{
    // A silent first page keeps the session waiting in its first step; the user disconnects before
    // the 4-tick watchdog can fire.
    peer.add({{}, 0, false, true, true});
    session.setWatchdogCount(4);
    int userDisconnects = 0;
    QObject::connect(&session, &TCaramail::OnDisconnect, [&] { ++userDisconnects; });
    session.Connect();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !statesAtConnect.isEmpty(); }, 5000));
    session.Disconnect();
    // Disconnect reports OnDisconnect and Disconnected once each and no error.
    EXPECT_EQ(userDisconnects, 1);
    EXPECT_EQ(disconnects, 1);
    EXPECT_FALSE(session.HasPendingWork()) << "nothing goes on after the user's disconnect";
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(peer.connections(), 1);
}

TEST_F(SessionTest, DisconnectCancelsAPendingRetry)
{
    peer.addReply("Un probl&eacute;me -4 est survenu");
    session.Connect();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !errors.isEmpty(); }, 5000));
    // Disconnecting during the retry delay cancels the retry: there is still one connection and
    // one start.
    session.Disconnect();
    EXPECT_FALSE(session.HasPendingWork()) << "the retry is cancelled";
    EXPECT_EQ(peer.connections(), 1);
    EXPECT_EQ(starts, 1);
}

// --- Chat phase ------------------------------------------------------------------------------------

TEST_F(SessionTest, ChatLinesAreSplitAndDecoded)
{
    scriptLogin();
    session.Connect();
    ASSERT_TRUE(reachChat());
    // Lines end in LF or CR LF, and tabs split parameters while keeping empty ones, though a
    // trailing tab adds none ('85\t0\t' gives one parameter). The 70 line ending in a lone lead
    // byte is an incomplete UTF-8 sequence and is dropped with a warning, while the 77 line's
    // single byte still comes out as text.
    const QByteArray stream =
        "70\n82\ta\t\tb\n85\t0\t\n667\r\n70\ta\t\xE9\n77\t\xA9\n72\tid\t\t\xC3\xA9t\xC3\xA9\n";
    QTcpSocket *chat = peer.socket(5);
    ASSERT_NE(chat, nullptr);
    // The session's end of the chat connection: each byte is read on its own before the next goes.
    QTcpSocket *client = nullptr;
    // The session's connected socket is picked from its children; by now the peer has closed the
    // HTTP ones.
    for (QTcpSocket *socket : session.findChildren<QTcpSocket *>()) {
        if (socket->state() == QAbstractSocket::ConnectedState)
            client = socket;
    }
    ASSERT_NE(client, nullptr);
    int reads = 0;
    QObject::connect(client, &QIODevice::readyRead, [&reads] { ++reads; });
    // Each byte waits for its own read, so every line is put together across many reads.
    for (const char byte : stream) {
        const int before = reads;
        chat->write(&byte, 1);
        chat->flush();
        ASSERT_TRUE(QTest::qWaitFor([&] { return reads > before; }, 5000));
    }
    // Every byte was read: the lines it made are all out.
    ASSERT_EQ(commands.size(), 7);
    EXPECT_EQ(commands[1], (std::pair<QString, QStringList>{u"70"_s, {}}));
    EXPECT_EQ(commands[2], (std::pair<QString, QStringList>{u"82"_s, {u"a"_s, QString(), u"b"_s}}));
    EXPECT_EQ(commands[3], (std::pair<QString, QStringList>{u"85"_s, {u"0"_s}}));
    EXPECT_EQ(commands[4], (std::pair<QString, QStringList>{u"667"_s, {}}));
    EXPECT_EQ(commands[5], (std::pair<QString, QStringList>{u"77"_s, {u"©"_s}}));
    EXPECT_EQ(commands[6], (std::pair<QString, QStringList>{u"72"_s, {u"id"_s, QString(), u"été"_s}}));
    EXPECT_TRUE(hasDebug(u"Ligne reçue ignorée : séquence UTF-8 incomplète"_s, QelDWarning));
}

TEST_F(SessionTest, EndlessLineIsDroppedAndTheNextOneKept)
{
    scriptLogin();
    session.Connect();
    ASSERT_TRUE(reachChat());
    QTcpSocket *chat = peer.socket(5);
    ASSERT_NE(chat, nullptr);
    // Ten MiB without a line feed exceed the session's line limit, so that line is dropped with a
    // warning and the following '667' still arrives.
    chat->write(QByteArray(10 * 1024 * 1024, 'z'));
    chat->write("\n667\n");
    ASSERT_TRUE(QTest::qWaitFor([this] { return commands.size() >= 2; }, 20000));
    EXPECT_EQ(commands.size(), 2);
    EXPECT_EQ(commands[1].first, u"667"_s);
    EXPECT_TRUE(hasDebug(u"Ligne trop longue reçue du serveur de Chat : ignorée"_s, QelDWarning));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(SessionTest, RandomBytesInTheChatDoNotBreakTheSession)
{
    scriptLogin();
    session.Connect();
    ASSERT_TRUE(reachChat());
    QTcpSocket *chat = peer.socket(5);
    ASSERT_NE(chat, nullptr);
    // The same fixed-seed bytes as in the failure case; whatever lines they make, the session
    // stays in chat and reports no error.
    chat->write(randomBytes(256 * 1024));
    chat->write("\n667\n");
    ASSERT_TRUE(QTest::qWaitFor([this] { return commands.last().first == u"667"_s; }, 10000));
    EXPECT_EQ(session.State(), QelSChat);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(SessionTest, ServerClosingTheChatIsNoErrorAndTheNextWriteFails)
{
    scriptLogin();
    session.Connect();
    ASSERT_TRUE(reachChat());
    const int before = disconnects;
    // The server closing the chat gives Disconnected but no error, and the session falls back to
    // QelSNil, so WriteLn returns false.
    peer.socket(5)->disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return disconnects > before; }, 5000));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(session.IsConnected());
    EXPECT_FALSE(session.WriteLn(u"85"_s));
    EXPECT_EQ(session.State(), QelSNil);
}

TEST_F(SessionTest, HandlerThatDisconnectsDropsTheRemainingLines)
{
    scriptLogin();
    QObject::connect(&session, &TCaramail::OnChatCommande, [&](const QString &c, const QStringList &) {
        // The handler for '11' disconnects while the '70' line from the same read is still
        // waiting; that line must never be delivered.
        if (c == u"11"_s)
            session.Disconnect();
    });
    session.Connect();
    ASSERT_TRUE(reachChat());
    peer.socket(5)->write("11\n70\tid\tx\tBob\t0100salut\n");
    ASSERT_TRUE(QTest::qWaitFor([this] { return commands.size() >= 2; }, 5000));
    // Nothing more can come: the connection is closed and nothing waits to run.
    EXPECT_FALSE(session.HasPendingWork());
    // Running the pending events shows that no queued delivery of the dropped line remains.
    QCoreApplication::processEvents();
    EXPECT_EQ(commands.size(), 2);
    EXPECT_FALSE(session.IsConnected());
}

TEST_F(SessionTest, LinesArriveAsTypedEventsWithoutAListenerOfTheTexts)
{
    scriptLogin();
    QStringList events;
    QObject::connect(&session, &TCaramail::OnChatEvent,
                     [&](const ChatEvents::Event &event) { events.append(eventText(event)); });
    session.Connect();
    ASSERT_TRUE(reachChat());
    // From here on nobody asks for the lines as texts.
    QObject::disconnect(&session, &TCaramail::OnChatCommande, nullptr, nullptr);
    QTcpSocket *chat = peer.socket(5);
    ASSERT_NE(chat, nullptr);
    // The 70 line with a lone invalid byte gives no event, so the four events are the welcome, the
    // room message sent with CR LF, the malformed 72 (three fields required, one present) and the
    // ping from 667.
    chat->write("70\t123\t0\tZo\xC3\xA9\t0101\xC3\xA7\x61 va\r\n72\t55\n70\ta\t\xE9\n667\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.size() >= 4; }, 5000));
    EXPECT_EQ(events, (QStringList{u"Welcome token=toto"_s,
                                   u"RoomMessage ident=123 flag=0 alias=Zoé text=0101ça va replayed=0"_s,
                                   u"Malformed code=72 required=3 present=1"_s, u"Ping"_s}));
    EXPECT_EQ(commands.size(), 1); // the welcome, before the texts' listener went
}

// The texts of each line are made while OnChatCommande has a receiver, however receivers come
// and go (a receiver destroyed, one connected later).
TEST_F(SessionTest, TextsFollowTheReceiversOfTheirSignal)
{
    scriptLogin();
    int events = 0;
    QObject::connect(&session, &TCaramail::OnChatEvent, [&](const ChatEvents::Event &) { ++events; });
    session.Connect();
    ASSERT_TRUE(reachChat());
    QObject::disconnect(&session, &TCaramail::OnChatCommande, nullptr, nullptr);
    QTcpSocket *chat = peer.socket(5);
    ASSERT_NE(chat, nullptr);

    QStringList first;
    // A receiver owned here, so destroying it drops its connection without an explicit disconnect.
    auto receiver = std::make_unique<QObject>();
    QObject::connect(&session, &TCaramail::OnChatCommande, receiver.get(),
                     [&](const QString &c, const QStringList &) { first.append(c); });
    chat->write("667\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return events >= 2; }, 5000));
    // Once the receiver is gone, the 199 line gives only an event and adds nothing to first.
    receiver.reset();
    chat->write("199\t3\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return events >= 3; }, 5000));
    QStringList later;
    // A receiver connected later receives the texts again, starting with the next line.
    QObject::connect(&session, &TCaramail::OnChatCommande,
                     [&](const QString &c, const QStringList &p) { later.append(c + u' ' + p.join(u',')); });
    chat->write("84\tici\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return events >= 4; }, 5000));
    EXPECT_EQ(first, QStringList{u"667"_s});
    EXPECT_EQ(later, QStringList{u"84 ici"_s});
}

// The line a handler reads may lie in the session's buffer (it came in two reads): a handler that
// starts a new connection still reads it whole.
TEST_F(SessionTest, HandlerThatReconnectsStillReadsItsLine)
{
    scriptLogin();
    // An extra entry serves the connection opened by the handler's Connect; it waits for no
    // request and sends nothing.
    peer.add({QByteArray(), 0, false, false, false}); // the chat server again
    const QString text = u"0102"_s + QString(300, u'x') + u"é"_s;
    QStringList seen;
    QObject::connect(&session, &TCaramail::OnChatEvent, [&](const ChatEvents::Event &event) {
        if (const auto *message = std::get_if<ChatEvents::PrivateMessage>(&event)) {
            session.Connect();
            seen.append(message->alias.toString() + u' ' + message->text.toString());
        } else {
            seen.append(eventText(event));
        }
    });
    session.Connect();
    ASSERT_TRUE(reachChat());
    QTcpSocket *chat = peer.socket(5);
    ASSERT_NE(chat, nullptr);
    // The private message is cut inside its text, so its end arrives in a later read.
    chat->write("667\n72\t55\t\tbob\t0102");
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() >= 2; }, 5000));
    chat->write(QByteArray(300, 'x') + "\xC3\xA9\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() >= 4; }, 5000));
    // The message's text reaches the handler whole even though the handler starts a new
    // connection, and the last welcome follows that Connect; seven connections in all.
    EXPECT_EQ(seen,
              (QStringList{u"Welcome token=toto"_s, u"Ping"_s, u"bob "_s + text, u"Welcome token=toto"_s}));
    EXPECT_EQ(peer.connections(), 7);
}

// A handler that runs an event loop of its own (a dialog) gets no line inside it: what arrives
// meanwhile, the close of the connection included, comes after it returns, in order.
TEST_F(SessionTest, LinesArrivingDuringAHandlersOwnLoopWaitForIt)
{
    scriptLogin();
    QStringList seen;
    QObject::connect(&session, &TCaramail::OnChatEvent, [&](const ChatEvents::Event &event) {
        const auto *message = std::get_if<ChatEvents::PrivateMessage>(&event);
        if (!message) {
            seen.append(eventText(event));
            return;
        }
        seen.append(u"begin"_s);
        // Inside the handler the server sends one more line and closes; the nested qWaitFor loop
        // runs until the session's socket is unconnected.
        QTcpSocket *server = peer.socket(5);
        server->write("77\tpendant\n");
        server->disconnectFromHost();
        QTcpSocket *mine = nullptr;
        for (QTcpSocket *socket : session.findChildren<QTcpSocket *>()) {
            if (socket->state() == QAbstractSocket::ConnectedState)
                mine = socket;
        }
        ASSERT_NE(mine, nullptr);
        // The nested loop runs until the session's socket has seen the bytes and the close.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return mine->state() == QAbstractSocket::UnconnectedState; }, 5000));
        seen.append(u"end "_s + message->text.toString());
    });
    session.Connect();
    ASSERT_TRUE(reachChat());
    peer.socket(5)->write("72\t55\t\tbob\t0101salut\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return disconnects > 0 && seen.size() >= 4; }, 5000));
    // The line and the close that arrived during the handler come after 'end', in order: the
    // service info first, then the disconnect with its warning.
    EXPECT_EQ(seen, (QStringList{u"Welcome token=toto"_s, u"begin"_s, u"end 0101salut"_s,
                                 u"ServiceInfo text=pendant"_s}));
    EXPECT_TRUE(hasDebug(u"Connexion au serveur de Chat fermée"_s, QelDWarning));
    EXPECT_FALSE(session.IsConnected());
}

// --- Texts and conversions -------------------------------------------------------------------------

struct TextCase {
    TQelError error;
    QString text;
};
class ErrorTextTest : public ::testing::TestWithParam<TextCase>
{
};
TEST_P(ErrorTextTest, French)
{
    // Texts are compared exactly, accents and spacing included.
    EXPECT_EQ(TCaramail::ErrorText(GetParam().error), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(
    Kinds, ErrorTextTest,
    ::testing::Values(
        TextCase{QelEUnknown, u"Erreur Inconnue"_s},
        TextCase{QelENoServeur, u"Impossible de se connecter au serveur"_s},
        TextCase{QelEBadPass, u"Mot de passe incorrect"_s}, TextCase{QelE3, u"Erreur -3"_s},
        TextCase{QelE4, u"Erreur -4"_s}, TextCase{QelEMS, u"Erreur Microsoft"_s},
        TextCase{
            QelEIBadState,
            u"Erreur interne : mauvais QelState (Essayez plus tard ou avec un autre compte - Vérifiez votre "
            u"firewall - routeur : désactivez votre firewall, ouvrez le port 80 et 6000 jusqu'à 7000 en TCP "
            u"sur "
            u"votre firewall/routeur!)"_s},
        TextCase{QelEBadTextPseudo, u"Pseudo non entré ou érroné"_s},
        TextCase{QelEBadTextAlias, u"Alias non entré ou érroné"_s},
        TextCase{QelEBadTextPass, u"Pass non entré ou érroné"_s},
        TextCase{QelEBadTextServeur, u"Adresse/Ports non entré ou érroné"_s}));

TEST(ConversionsTest, SexAndInvisible)
{
    // The sex letters are M, F and X for 0, 1 and 2; the wire codes swap the first two (0 gives
    // '1', 1 gives '0') and give '-1' for any other value, such as 7.
    EXPECT_EQ(TCaramail::SexLetter(0), u"M"_s);
    EXPECT_EQ(TCaramail::SexLetter(1), u"F"_s);
    EXPECT_EQ(TCaramail::SexLetter(2), u"X"_s);
    EXPECT_EQ(TCaramail::SexWireCode(0), u"1"_s);
    EXPECT_EQ(TCaramail::SexWireCode(1), u"0"_s);
    EXPECT_EQ(TCaramail::SexWireCode(7), u"-1"_s);
    EXPECT_EQ(TCaramail::InvisibleCode(1), u"1"_s);
    EXPECT_EQ(TCaramail::InvisibleCode(0), u"0"_s);
    // A new session starts in QelJsessionID, and its identity's sex is 2, the letter X.
    TCaramail fresh;
    EXPECT_EQ(fresh.State(), QelJsessionID);
    EXPECT_EQ(fresh.Identity().Sexe(), 2);
}

TEST(IdentityWidthsTest, LongerTextsKeepTheirFirstCharacters)
{
    TChatIdentity id;
    id.setPseudo(QString(40, u'p'));
    id.setPass(QString(20, u's'));
    id.setSalon(QString(31, u'r'));
    id.setStatus(QString(90, u't'));
    id.setChatID(QString(60, u'c'));
    // Each field keeps only its first characters: pseudo 32, pass 16, room 30, status 80 and chat
    // id 50.
    EXPECT_EQ(id.Pseudo().size(), 32);
    EXPECT_EQ(id.Pass().size(), 16);
    EXPECT_EQ(id.Salon().size(), 30);
    EXPECT_EQ(id.Status().size(), 80);
    EXPECT_EQ(id.ChatID().size(), 50);
}

} // namespace
