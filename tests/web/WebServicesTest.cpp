#include "IProtectionLists.h"
#include "TestPaths.h"
#include "LocalServer.h"
#include "ScriptedPeer.h"
#include "TCaramail.h"
#include "TConfig.h"
#include "UnreadMailWatcher.h"
#include "WebAccountServices.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The protection lists window as the unread-mail check sees it.
class RecordingProtection : public IProtectionLists
{
public:
    struct Line {
        QString text;
        int style;
        bool attention;
    };
    void LogLine(const QString &text, int style, bool attention) override
    {
        lines.append({text, style, attention});
    }
    void LogServiceText(const QString &, const QString &) override {}
    void LoadLists() override {}
    void ShowLists() override {}
    QList<Line> lines;
};

TConfig configFor(quint16 port)
{
    TConfig c;
    const QString host = u"127.0.0.1"_s;
    c.AdrIDV2 = host;
    c.PortID = QString::number(port);
    c.Hosts.AdrAuth = host;
    c.Hosts.AdrServices = host;
    c.Hosts.AdrWeb = host;
    c.Hosts.CookieDomain = host;
    c.Hosts.MailDomain = u"orbelia.local"_s;
    c.Hosts.AdrEditeur = host;
    c.Hosts.PortEditeur = 1;
    return c;
}

// The accounts the tests log in with.
const QByteArray kAccounts = "[carla]\npassword=carla\naliases=a,b,a\n"
                             "[trois]\npassword=trois\nmails=3\n"
                             "[vide]\npassword=vide\nmails=0\n";

class WebServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString accounts = m_dir.filePath(u"accounts.ini"_s);
        ASSERT_TRUE(testsupport::writeFile(accounts, kAccounts));
        QString error;
        ASSERT_TRUE(m_server.start(
            &error, {u"--bots"_s, u"0"_s, u"--accounts"_s, accounts, u"--log-level"_s, u"info"_s}))
            << error.toStdString();
        m_config = configFor(m_server.httpPort.toUShort());
    }

    void login(const QString &pseudo, const QString &pass)
    {
        TChatIdentity id = m_session.Identity();
        id.setPseudo(pseudo);
        id.setPass(pass);
        m_session.setIdentity(id);
    }

    QTemporaryDir m_dir;
    LocalServer m_server{testpaths::built(QStringLiteral("server/orbelia-server"))};
    TConfig m_config;
    TCaramail m_session;
};

TEST_F(WebServerTest, AliasesOfTheAccountEachOnce)
{
    WebAccountServices web(&m_config, &m_session);
    int calls = 0;
    std::optional<QStringList> found;
    web.FetchAliases(u"carla"_s, u"carla"_s, [&](std::optional<QStringList> aliases) {
        ++calls;
        found = aliases;
    });
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 10000);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, (QStringList{u"a"_s, u"b"_s}));
    EXPECT_FALSE(web.FetchingAliases()) << "answered once, nothing more to come";
    EXPECT_EQ(calls, 1);
}

TEST_F(WebServerTest, AliasesOfAWrongPasswordAreNone)
{
    WebAccountServices web(&m_config, &m_session);
    int calls = 0;
    std::optional<QStringList> found = QStringList{u"x"_s};
    web.FetchAliases(u"carla"_s, u"faux"_s, [&](std::optional<QStringList> aliases) {
        ++calls;
        found = aliases;
    });
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 10000);
    EXPECT_FALSE(found.has_value());
}

TEST_F(WebServerTest, WebLoginFillsTheCredentialsOnce)
{
    login(u"carla"_s, u"carla"_s);
    WebAccountServices web(&m_config, &m_session);
    int done = 0;
    web.WebLogin([&] { ++done; });
    EXPECT_TRUE(web.WebLoginInProgress());
    QTRY_COMPARE_WITH_TIMEOUT(done, 1, 10000);
    EXPECT_FALSE(web.WebLoginInProgress());
    EXPECT_FALSE(web.Identifiant().isEmpty());
    EXPECT_FALSE(web.JSessionID().isEmpty());
    EXPECT_EQ(web.ServersCookie(), u"127.0.0.1#127.0.0.1"_s);
    EXPECT_EQ(web.MailBase(), u"http://127.0.0.1/"_s);
    // Known credentials: the next one returns at once without a login.
    web.WebLogin([&] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_EQ(web.WebLoginCount(), 1);
    EXPECT_EQ(m_server.countMatches(u"login step 1 for carla"_s), 1);
}

TEST_F(WebServerTest, UnreadMailsAreLoggedWhenTheirCountChanges)
{
    login(u"trois"_s, u"trois"_s);
    RecordingProtection protection;
    UnreadMailWatcher watcher(&m_config, &m_session, [&] { return &protection; });
    watcher.setClock([] { return u"12:00:00"_s; });
    QSignalSpy finished(&watcher, &UnreadMailWatcher::CheckFinished);
    EXPECT_EQ(watcher.TimerMails()->interval(), 20000);
    EXPECT_FALSE(watcher.TimerMails()->isActive());
    watcher.CheckUnreadMails();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(watcher.TimerMails()->interval(), 300000);
    ASSERT_EQ(protection.lines.size(), 1);
    EXPECT_EQ(protection.lines[0].text, u"[12:00:00] Vous avez 3 mail(s) non lu(s)."_s);
    EXPECT_EQ(protection.lines[0].style, 8);
    EXPECT_TRUE(protection.lines[0].attention);
    EXPECT_EQ(watcher.LastUnreadCount(), 3);
    // The same count again adds nothing.
    watcher.CheckUnreadMails();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(protection.lines.size(), 1);
    EXPECT_EQ(finished.size(), 2);
}

TEST_F(WebServerTest, AnEmptyCounterCellReportsNothing)
{
    login(u"vide"_s, u"vide"_s);
    RecordingProtection protection;
    UnreadMailWatcher watcher(&m_config, &m_session, [&] { return &protection; });
    QSignalSpy finished(&watcher, &UnreadMailWatcher::CheckFinished);
    watcher.CheckUnreadMails();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(protection.lines.isEmpty());
    EXPECT_EQ(watcher.LastUnreadCount(), 0);
}

TEST(UnreadMailWatcherTest, NoProtectionWindowNoCheck)
{
    TConfig config = configFor(1);
    TCaramail session;
    UnreadMailWatcher watcher(&config, &session, [] { return nullptr; });
    QSignalSpy finished(&watcher, &UnreadMailWatcher::CheckFinished);
    watcher.CheckUnreadMails();
    EXPECT_FALSE(watcher.isRunning());
    EXPECT_EQ(watcher.TimerMails()->interval(), 20000);
    watcher.Start();
    EXPECT_TRUE(watcher.TimerMails()->isActive());
    watcher.Stop();
    EXPECT_FALSE(watcher.TimerMails()->isActive());
}

QByteArray mailHomePage(const QByteArray &cell)
{
    return "HTTP/1.1 200 OK\r\n\r\n<b>Bo&icirc;te de r&eacute;ception</b></a></div></td><td><span "
           "class=\"w65RBu\">" +
           cell + "</span>";
}

// The four pages of a check from a scripted peer.
void scriptCheck(ScriptedPeer &peer, quint16 port, const QByteArray &cell)
{
    const QByteArray host = "127.0.0.1";
    Q_UNUSED(port);
    peer.addReply(
        "HTTP/1.1 302 Found\r\nLocation: http://" + host +
        "/home\r\nSet-Cookie: IDENTIFIANT=ID9; path=/\r\nSet-Cookie: JSESSIONID=JS9; path=/\r\n\r\n");
    peer.addReply("HTTP/1.1 200 OK\r\n\r\n<frame SRC=\"/frame.jsp\">");
    peer.addReply("HTTP/1.1 200 OK\r\nSet-Cookie: SERVERS=" + host + "#" + host + "; path=/\r\n\r\n");
    peer.addReply(mailHomePage(cell));
}

struct PeerCountCase {
    const char *name;
    QByteArray cell;
    int lines;
};

class ScriptedCountTest : public ::testing::TestWithParam<PeerCountCase>
{
};

TEST_P(ScriptedCountTest, FirstCheckOfACounter)
{
    ScriptedPeer peer;
    ASSERT_TRUE(peer.listen());
    scriptCheck(peer, peer.port(), GetParam().cell);
    TConfig config = configFor(peer.port());
    TCaramail session;
    RecordingProtection protection;
    UnreadMailWatcher watcher(&config, &session, [&] { return &protection; });
    QSignalSpy finished(&watcher, &UnreadMailWatcher::CheckFinished);
    watcher.CheckUnreadMails();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(peer.connections(), 4);
    EXPECT_EQ(protection.lines.size(), GetParam().lines);
    // The cookies of the earlier answers go into the later requests.
    EXPECT_TRUE(
        peer.request(1).contains("Cookie: SERVERS=127.0.0.1#; AAD1=1; IDENTIFIANT=ID9; JSESSIONID=JS9\r\n"));
    EXPECT_TRUE(peer.request(2).startsWith("GET /frame.jsp HTTP/1.1\r\n"));
    EXPECT_TRUE(peer.request(3).contains("Cookie: SERVERS=127.0.0.1#127.0.0.1; AAD1=1; IDENTIFIANT=ID9; "
                                         "JSESSIONID=JS9\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptedCountTest,
                         ::testing::Values(PeerCountCase{"Zero", "0", 0},
                                           PeerCountCase{"NoBreakSpace", "&nbsp;", 0},
                                           PeerCountCase{"Three", "3", 1}, PeerCountCase{"Garbage", "x3", 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(UnreadMailWatcherTest, AClosedPeerEndsTheCheckSilently)
{
    TConfig config = configFor(1); // nothing listens on port 1
    TCaramail session;
    RecordingProtection protection;
    UnreadMailWatcher watcher(&config, &session, [&] { return &protection; });
    QSignalSpy finished(&watcher, &UnreadMailWatcher::CheckFinished);
    watcher.CheckUnreadMails();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_TRUE(protection.lines.isEmpty());
    EXPECT_FALSE(watcher.isRunning());
}

QByteArray loginAnswers(int step)
{
    return step == 0
               ? QByteArray("HTTP/1.1 200 OK\r\n\r\n<form action=\"http://127.0.0.1/lsu\">")
               : QByteArray("HTTP/1.1 200 OK\r\nSet-Cookie: IDENTIFIANT=W1; path=/\r\n"
                            "Set-Cookie: JSESSIONID=J1; path=/\r\nSet-Cookie: SERVERS=a#b; path=/\r\n\r\n");
}

TEST(WebLoginTest, WaitsEightSecondsAtMost)
{
    TConfig config = configFor(1);
    TCaramail session;
    WebAccountServices web(&config, &session);
    EXPECT_EQ(web.loginWait(), 8000);
}

TEST(WebLoginTest, ASecondLoginGoesOnAfterTheWait)
{
    ScriptedPeer peer;
    ASSERT_TRUE(peer.listen());
    ScriptedPeer::Entry hold;
    hold.silent = true;
    peer.add(hold); // the first login never gets its answer
    peer.addReply(loginAnswers(0));
    peer.addReply(loginAnswers(1));
    TConfig config = configFor(peer.port());
    TCaramail session;
    WebAccountServices web(&config, &session);
    web.setLoginWait(300);
    web.setExchangeTimeout(5000);
    int first = 0, second = 0;
    web.WebLogin([&] { ++first; });
    web.WebLogin([&] { ++second; });
    EXPECT_EQ(web.WebLoginCount(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(second, 1, 3000);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(web.WebLoginCount(), 2);
    EXPECT_EQ(web.Identifiant(), u"W1"_s);
    // The first one still ends, once, when its time is up.
    QTRY_COMPARE_WITH_TIMEOUT(first, 1, 8000);
    EXPECT_EQ(second, 1);
}

TEST(WebLoginTest, TheEndOfTheFirstLoginReleasesTheWaitingOne)
{
    ScriptedPeer peer;
    ASSERT_TRUE(peer.listen());
    peer.addReply(loginAnswers(0));
    peer.addReply(loginAnswers(1));
    TConfig config = configFor(peer.port());
    TCaramail session;
    WebAccountServices web(&config, &session);
    int first = 0, second = 0;
    web.WebLogin([&] { ++first; });
    web.WebLogin([&] { ++second; }); // waits up to 8 s
    QTRY_COMPARE_WITH_TIMEOUT(second, 1, 5000);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(web.WebLoginCount(), 1);
    EXPECT_EQ(peer.connections(), 2);
    // The requests went to the login host and then to the login server it named.
    EXPECT_TRUE(peer.request(0).endsWith("membername=&password=&service=CHAT&redirect=\r\n"));
    EXPECT_TRUE(peer.request(1).contains("\r\nHost: 127.0.0.1\r\n"));
}

TEST(WebLoginTest, ClearingTheMarkReleasesTheWaitingOne)
{
    ScriptedPeer peer;
    ASSERT_TRUE(peer.listen());
    ScriptedPeer::Entry hold;
    hold.silent = true;
    peer.add(hold);
    TConfig config = configFor(peer.port());
    TCaramail session;
    WebAccountServices web(&config, &session);
    web.setExchangeTimeout(500);
    int first = 0, second = 0;
    web.WebLogin([&] { ++first; });
    web.WebLogin([&] { ++second; });
    QTimer::singleShot(50, &web, [&] { web.ClearWebLoginMark(); }); // a browser window finished a page
    QTRY_COMPARE_WITH_TIMEOUT(second, 1, 2000);
    EXPECT_EQ(web.WebLoginCount(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(first, 1, 3000);
    EXPECT_TRUE(web.Identifiant().isEmpty());
}

} // namespace
