#include "IdentityStore.h"
#include "TestPaths.h"
#include "LocalServer.h"
#include "TCaramail.h"
#include "TMDITab.h"
#include "Tform_browser.h"
#include "Tform_main.h"
#include "UiMessages.h"
#include "UnreadMailWatcher.h"
#include "WebAccountServices.h"

#include "TestSupport.h"
#include "WidgetLookup.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineView>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString textOf(Tform_browser *window)
{
    QString text;
    bool done = false;
    window->webView()->page()->toPlainText([&](const QString &t) {
        text = t;
        done = true;
    });
    (void)QTest::qWaitFor([&] { return done; }, 5000);
    return text;
}

TEST(MainWindowWebTest, AfterLoginTheNewsAndAProfileShowTheServersPages)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LocalServer server(testpaths::built(QStringLiteral("server/orbelia-server")));
    QString error;
    ASSERT_TRUE(server.start(&error, {u"--bots"_s, u"0"_s, u"--log-level"_s, u"info"_s}))
        << error.toStdString();
    ASSERT_TRUE(testsupport::writeFile(dir.filePath(u"config.qel"_s), server.clientConfig()));
    IdentityStore store(dir.path(), PasswordCipher());
    TSavedIdentity demo;
    demo.Alias = u"demo"_s;
    demo.Pseudo = u"demo"_s;
    demo.Sexe = u"Homme"_s;
    ASSERT_TRUE(store.save(demo, true, u"demo"_s));
    UiMessages::setHandler([](UiMessages::Kind, const QString &, const QString &) { return true; });

    Tform_main::Options options;
    options.dataFolder = dir.path();
    options.connectAlias = u"demo"_s;
    options.showSplash = false;
    options.maximise = false;
    auto window = std::make_unique<Tform_main>(options);
    window->setQuitHandler([] {});
    window->Caramail()->setTempIdPause(200);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    QTRY_VERIFY_WITH_TIMEOUT(
        window->Caramail()->State() == QelSChat && window->SessionWindow(TChildKind::News), 20000);
    auto *news = qobject_cast<Tform_browser *>(window->SessionWindow(TChildKind::News));
    ASSERT_NE(news, nullptr);
    EXPECT_TRUE(testui::child<QToolButton>(news, "btn_close")->isHidden());
    // The News page waits until the user looks at it.
    EXPECT_FALSE(news->HasWebView());
    window->selectTab(testui::child<TMDITab>(window.get(), "MDITab")->indexOfWidget(news));
    QTRY_VERIFY_WITH_TIMEOUT(news->HasWebView(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(textOf(news).contains(u"bienvenue sur Orbelia"_s), 15000);
    EXPECT_TRUE(window->MailWatcher()->TimerMails()->isActive());
    EXPECT_FALSE(window->WebServices()->Identifiant().isEmpty());
    const int logins = server.countMatches(u"login step 1 for"_s);

    window->Persons().OpenProfilePage(u"demo"_s);
    ASSERT_EQ(window->BrowserWindows().size(), 1);
    auto *profile = qobject_cast<Tform_browser *>(window->BrowserWindows().first().data());
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->windowTitle(), u"Profil [demo]"_s);
    QTRY_VERIFY_WITH_TIMEOUT(textOf(profile).contains(u"Profil de demo"_s), 15000);
    EXPECT_TRUE(window->WebServices()->CookiesInstalled());
    EXPECT_EQ(server.countMatches(u"login step 1 for"_s), logins);

    window->action(u"Effacerlescookies1"_s)->trigger();
    EXPECT_FALSE(window->WebServices()->CookiesInstalled());

    // The close button empties the window's slot.
    testui::child<QToolButton>(profile, "btn_close")->click();
    EXPECT_TRUE(window->BrowserWindows().first().isNull() || window->BrowserWindows().first()->isHidden());

    window->CloseSessionWindows();
    EXPECT_FALSE(window->MailWatcher()->TimerMails()->isActive());
    UiMessages::setHandler({});
}

} // namespace
