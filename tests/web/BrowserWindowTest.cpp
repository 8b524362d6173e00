/*
 * Drives the browser window against a local chat server process, a small site that opens windows
 * from script, and a socket that never answers. The fixture starts the server and points every
 * host of the config at loopback. It also creates a fresh profile, a cookie store that asks for
 * that profile only when first needed, and account services wired to the store. chatLogin() plays
 * the login by hand to obtain session cookies. open() makes a window, runs an opener, waits for
 * exactly one PageOpened and returns the page text. The tests then count cookie writes, web logins
 * and server log lines to show what each kind of page needed.
 */
#include "LocalServer.h"
#include "TestPaths.h"
#include "TCaramail.h"
#include "TConfig.h"
#include "Tform_browser.h"
#include "WebAccountServices.h"
#include "WebEngineCookieStore.h"

#include "TestSupport.h"
#include "WidgetLookup.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <memory>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Chromium refuses to run as root inside its sandbox: the sandbox is left out for root only.
const bool kSandboxChoice = [] {
    // This runs as a namespace-scope initializer, before any test creates the web engine, so the
    // environment variable is already set by then; the returned value is not used.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    else
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    return true;
}();

// The page text as the view shows it.
QString pageText(Tform_browser &window)
{
    QString text;
    bool done = false;
    // toPlainText() answers through a callback, so done marks when text has been filled.
    testui::child<QWebEngineView>(&window, "WebBrowser")->page()->toPlainText([&](const QString &t) {
        text = t;
        done = true;
    });
    (void)QTest::qWaitFor([&] { return done; }, 5000);
    return text;
}

// The ID service uses the given port, and every other host is the loopback address.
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

// The account of the chat login: its session cookies, as the chat login hands them over.
class BrowserServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_server.start(&error, {u"--bots"_s, u"0"_s, u"--log-level"_s, u"info"_s}))
            << error.toStdString();
        m_config = configFor(m_server.httpPort.toUShort());
        // A profile built without a storage name keeps nothing on disk.
        m_profile = std::make_unique<QWebEngineProfile>(); // off the record: cookies of this test only
        // As in the program: the profile is asked for by the first window that shows a page, and the
        // chat login's cookies wait for it.
        m_cookies = std::make_unique<WebEngineCookieStore>([this] { return m_profile.get(); });
        m_web = std::make_unique<WebAccountServices>(&m_config, &m_session);
        m_web->setCookieStore(m_cookies.get());
    }

    void TearDown() override
    {
        // The windows go first, then the services, the cookie store and finally the profile, so
        // nothing outlives what it uses.
        m_windows.clear();
        m_web.reset();
        m_cookies.reset();
        m_profile.reset();
    }

    // The chat login's two first pages, played by hand, give the session cookies.
    void chatLogin(const QString &pseudo, const QString &pass)
    {
        TChatIdentity id = m_session.Identity();
        id.setPseudo(pseudo);
        id.setPass(pass);
        m_session.setIdentity(id);
        // A separate services object does the login, so the fixture's m_web shows zero web logins;
        // only the resulting cookies are handed to it.
        WebAccountServices login(&m_config, &m_session);
        bool done = false;
        login.WebLogin([&] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        ASSERT_FALSE(login.Identifiant().isEmpty());
        m_web->SetChatLoginCookies(login.JSessionID(), login.Identifiant(), u"127.0.0.1"_s,
                                   login.ServersCookie());
        // This count is the baseline for later checks that no further login reached the server.
        m_loginsBefore = m_server.countMatches(u"login step 1 for"_s);
    }

    Tform_browser *newWindow()
    {
        m_windows.push_back(std::make_unique<Tform_browser>(m_web.get(), nullptr));
        Tform_browser *w = m_windows.back().get();
        // The window gets its profile from the cookie store, so the first page shown is what makes
        // the profile.
        w->setProfileSource([this] { return m_cookies->profile(); });
        w->resize(640, 480);
        w->show();
        return w;
    }

    // Opens a page and waits for it; returns the page's text.
    template <typename Open> QString open(Open opener)
    {
        Tform_browser *w = newWindow();
        QSignalSpy opened(w, &Tform_browser::PageOpened);
        opener(w);
        // The ASSERT sits in a void lambda because ASSERT_* can only return from a void function,
        // and open() returns a QString.
        [&] { ASSERT_TRUE(opened.wait(15000)); }();
        EXPECT_FALSE(w->isOpeningPage()) << "told once, nothing more to tell";
        EXPECT_EQ(opened.size(), 1);
        // The single PageOpened must carry true, meaning the page opened.
        EXPECT_TRUE(!opened.isEmpty() && opened.first().first().toBool());
        return pageText(*w);
    }

    LocalServer m_server{testpaths::built(QStringLiteral("server/orbelia-server"))};
    TConfig m_config;
    TCaramail m_session;
    std::unique_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<WebEngineCookieStore> m_cookies;
    std::unique_ptr<WebAccountServices> m_web;
    std::vector<std::unique_ptr<Tform_browser>> m_windows;
    int m_loginsBefore = 0;
};

TEST_F(BrowserServerTest, PagesAfterAChatLoginInstallTheCookiesOnceAndNeedNoWebLogin)
{
    chatLogin(u"demo"_s, u"demo"_s);
    // Nothing has shown a page yet: the web engine has not started.
    EXPECT_FALSE(m_cookies->isProfileMade());
    const QString profile = open([](Tform_browser *w) { w->OpenProfilePage(u"alice"_s); });
    EXPECT_TRUE(m_cookies->isProfileMade());
    // Showing the first page made the profile and installed the cookies that were waiting.
    EXPECT_EQ(m_cookies->waitingCookies(), 0);
    EXPECT_TRUE(profile.contains(u"Profil de alice"_s)) << profile.toStdString();
    EXPECT_TRUE(profile.contains(u"Lyon"_s)) << profile.toStdString();
    EXPECT_EQ(m_web->CookieWrites(), 1);
    EXPECT_TRUE(m_web->CookiesInstalled());

    const QString compose = open([](Tform_browser *w) { w->OpenMailCompose(u"bob"_s); });
    EXPECT_TRUE(compose.contains(u"Écrire un message"_s)) << compose.toStdString();
    const QString buddy = open([](Tform_browser *w) { w->OpenBuddyPage(u"bob"_s); });
    EXPECT_TRUE(buddy.contains(u"bob"_s)) << buddy.toStdString();
    EXPECT_FALSE(buddy.contains(u"Identification requise"_s)) << buddy.toStdString();
    const QString mailbox = open([](Tform_browser *w) { w->OpenMailbox(); });
    EXPECT_TRUE(mailbox.contains(u"Boîte de réception de demo"_s)) << mailbox.toStdString();

    EXPECT_EQ(m_web->CookieWrites(), 1);
    EXPECT_EQ(m_web->WebLoginCount(), 0);
    // Four pages cost one cookie write, no web login and no new login step on the server.
    EXPECT_EQ(m_server.countMatches(u"login step 1 for"_s), m_loginsBefore);
}

TEST_F(BrowserServerTest, ClearingTheCookiesInstallsThemAgain)
{
    chatLogin(u"demo"_s, u"demo"_s);
    open([](Tform_browser *w) { w->OpenProfilePage(u"bob"_s); });
    EXPECT_EQ(m_web->CookieWrites(), 1);
    m_web->ClearWebCookies();
    EXPECT_FALSE(m_web->CookiesInstalled());
    const QString again = open([](Tform_browser *w) { w->OpenProfilePage(u"bob"_s); });
    EXPECT_TRUE(again.contains(u"Profil de bob"_s)) << again.toStdString();
    // After clearing, the next page installs the cookies again, so there are two writes.
    EXPECT_EQ(m_web->CookieWrites(), 2);
    EXPECT_TRUE(m_web->CookiesInstalled());
}

TEST_F(BrowserServerTest, ClearedCookiesLeaveTheMailPagesLoggedOut)
{
    chatLogin(u"demo"_s, u"demo"_s);
    open([](Tform_browser *w) { w->OpenMailCompose(u"bob"_s); });
    m_web->ClearWebCookies();
    // Straight to the page, without installing the cookies: the service asks for a login.
    Tform_browser *w = newWindow();
    // Navigate() loads the address directly, so the test waits on the view's loadFinished.
    QSignalSpy loaded(w->webView(), &QWebEngineView::loadFinished);
    w->Navigate(m_web->MailComposeUrl(u"bob"_s));
    ASSERT_TRUE(loaded.wait(15000));
    EXPECT_TRUE(pageText(*w).contains(u"Identification requise"_s));
}

TEST_F(BrowserServerTest, AMailboxWithoutChatLoginLogsInOnTheWeb)
{
    TChatIdentity id = m_session.Identity();
    id.setPseudo(u"alice"_s);
    id.setPass(u"alice"_s);
    m_session.setIdentity(id);
    const QString mailbox = open([](Tform_browser *w) { w->OpenMailbox(); });
    EXPECT_TRUE(mailbox.contains(u"Boîte de réception de alice"_s)) << mailbox.toStdString();
    // Without chat cookies, opening the mailbox runs one web login with the session identity.
    EXPECT_EQ(m_web->WebLoginCount(), 1);
    EXPECT_EQ(m_web->MailBase(), u"http://127.0.0.1/"_s);
}

TEST_F(BrowserServerTest, AFailedPageShowsTheFailurePage)
{
    chatLogin(u"demo"_s, u"demo"_s);
    m_config.Hosts.AdrServices = u"127.0.0.1:1"_s; // nothing listens there
    Tform_browser *w = newWindow();
    QSignalSpy opened(w, &Tform_browser::PageOpened);
    w->OpenProfilePage(u"bob"_s);
    ASSERT_TRUE(opened.wait(15000));
    // PageOpened reports false when the page fails.
    EXPECT_FALSE(opened.first().first().toBool());
    // The failure page may appear after the signal, so the text is polled.
    QTRY_VERIFY_WITH_TIMEOUT(pageText(*w).contains(u"La navigation a echouée."_s), 5000);
    EXPECT_FALSE(w->isOpeningPage()) << "told once, nothing more to tell";
    EXPECT_EQ(opened.size(), 1);
}

TEST(BrowserWindowTest, TheFrameCannotCloseIt)
{
    TConfig config = configFor(1);
    TCaramail session;
    WebAccountServices web(&config, &session);
    Tform_browser w(&web, nullptr);
    QSignalSpy closeRequested(&w, &Tform_browser::CloseRequested);
    QCloseEvent event;
    QCoreApplication::sendEvent(&w, &event);
    // A close event is refused; the close button emits CloseRequested instead.
    EXPECT_FALSE(event.isAccepted());
    testui::child<QToolButton>(&w, "btn_close")->click();
    EXPECT_EQ(closeRequested.size(), 1);
    EXPECT_FALSE(testui::child<QToolButton>(&w, "btn_back")->isEnabled());
    EXPECT_FALSE(testui::child<QToolButton>(&w, "btn_frwd")->isEnabled());
    // The third argument makes a News window, whose close button is hidden.
    Tform_browser news(&web, nullptr, true);
    EXPECT_TRUE(testui::child<QToolButton>(&news, "btn_close")->isHidden());
    EXPECT_EQ(news.childKind(), TChildKind::News);
    EXPECT_EQ(w.childKind(), TChildKind::WebPage);
}

TEST(BrowserWindowTest, CreatingAWindowOrStoppingClearsTheWebLoginMark)
{
    // This server accepts connections but never answers, so a web login stays in progress until it
    // is stopped or times out.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    TConfig config = configFor(silent.serverPort());
    TCaramail session;
    WebAccountServices web(&config, &session);
    web.setExchangeTimeout(2000);
    int done = 0;
    web.WebLogin([&] { ++done; });
    EXPECT_TRUE(web.WebLoginInProgress());
    {
        Tform_browser w(&web, nullptr);
        // Creating a window clears the in-progress mark even though the first login has not ended.
        EXPECT_FALSE(web.WebLoginInProgress());
        web.WebLogin([&] { ++done; }); // the first still runs: a new one
        EXPECT_TRUE(web.WebLoginInProgress());
        testui::child<QToolButton>(&w, "btn_stop")->click();
        EXPECT_FALSE(web.WebLoginInProgress());
    }
    // Both callbacks are still called, either by the stop or by the 2000 ms exchange timeout.
    QTRY_COMPARE_WITH_TIMEOUT(done, 2, 5000);
}

// A loopback site whose pages try to open a window as soon as they load.
class PopupSite : public QObject
{
public:
    PopupSite()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                // "/inner" gets a plain page; every other path gets a page whose script opens
                // "/inner".
                connect(s, &QTcpSocket::readyRead, s, [s] {
                    const QByteArray request = s->readAll();
                    QByteArray body;
                    if (request.startsWith("GET /inner"))
                        body = "<html><body>inner</body></html>";
                    else
                        body = "<html><body>page<script>window.open('/inner');</script></body></html>";
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: "
                             "close\r\nContent-Length: " +
                             QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    QUrl url(const QString &path) const
    {
        return QUrl(u"http://127.0.0.1:%1%2"_s.arg(m_server.serverPort()).arg(path));
    }

private:
    QTcpServer m_server;
};

struct PopupCase {
    const char *name;
    // The path is stored as UTF-16 for QString::fromUtf16() in the test.
    const char16_t *path;
    bool blocked;
};

class PopupFilterTest : public ::testing::TestWithParam<PopupCase>
{
};

TEST_P(PopupFilterTest, AdvertisingWordsBlockNewWindows)
{
    PopupSite site;
    ASSERT_TRUE(site.listen());
    TConfig config = configFor(1);
    TCaramail session;
    WebAccountServices web(&config, &session);
    QWebEngineProfile profile;
    std::vector<std::unique_ptr<Tform_browser>> opened;
    Tform_browser w(&web, &profile);
    // Windows that are allowed to open are made here and kept in opened until the test ends.
    w.setNewWindowFactory([&] {
        opened.push_back(std::make_unique<Tform_browser>(&web, &profile));
        return opened.back().get();
    });
    w.resize(400, 300);
    w.show();
    QSignalSpy loaded(w.webView(), &QWebEngineView::loadFinished);
    w.Navigate(site.url(QString::fromUtf16(GetParam().path)));
    ASSERT_TRUE(loaded.wait(15000));
    // The cases show the match is case-sensitive: "/popup.html" blocks new windows, while
    // "/Popup.html" and "/news.html" do not.
    EXPECT_EQ(w.NewWindowsBlocked(), GetParam().blocked);
    if (GetParam().blocked) {
        QTRY_COMPARE_WITH_TIMEOUT(w.NewWindowsRefused(), 1, 5000);
        EXPECT_EQ(w.NewWindowsOpened(), 0);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(w.NewWindowsOpened(), 1, 5000);
        EXPECT_EQ(w.NewWindowsRefused(), 0);
        ASSERT_EQ(opened.size(), 1u);
        // The allowed window must really load the "/inner" page.
        QTRY_VERIFY_WITH_TIMEOUT(pageText(*opened.front()).contains(u"inner"_s), 10000);
    }
    // The window's progress bar shows a value of at least 1 after the load.
    EXPECT_GE(testui::child<QProgressBar>(&w, "ProgressBar")->value(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, PopupFilterTest,
                         ::testing::Values(PopupCase{"LowerCasePopup", u"/popup.html", true},
                                           PopupCase{"CapitalPopup", u"/Popup.html", false},
                                           PopupCase{"Plain", u"/news.html", false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
