/*
 * End-to-end tests of the built program. One starts a local server process without bots and writes
 * its client configuration and a saved identity into a temporary data folder. It then opens the
 * main window set to connect with that identity and follows the session through login, a raw line
 * typed in the debug console and the user's disconnection. The others run the program binary with
 * bad command lines and expect the usage text on standard error with exit code 2. UI messages are
 * collected by a handler instead of being shown.
 */
#include "IdentityStore.h"
#include "TestPaths.h"
#include "LocalServer.h"
#include "TCaramail.h"
#include "Tform_main.h"
#include "UiMessages.h"

#include "TestSupport.h"
#include "WidgetLookup.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

TEST(MainWindowServerTest, ConnectWithASavedIdentityReachesTheChat)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LocalServer server(testpaths::built(QStringLiteral("server/orbelia-server")));
    QString error;
    // Zero bots and error-only logging keep the server quiet.
    ASSERT_TRUE(server.start(&error, {u"--bots"_s, u"0"_s, u"--log-level"_s, u"error"_s})) << error.toStdString();

    ASSERT_TRUE(testsupport::writeFile(dir.filePath(u"config.qel"_s), server.clientConfig()));
    IdentityStore store(dir.path(), PasswordCipher());
    TSavedIdentity demo;
    demo.Alias = u"demo"_s;
    demo.Pseudo = u"demo"_s;
    demo.Sexe = u"Homme"_s;
    ASSERT_TRUE(store.save(demo, true, u"demo"_s));

    QStringList messages;
    // Every message is collected instead of shown; the test expects none by the time the chat is
    // reached.
    UiMessages::setHandler([&messages](UiMessages::Kind, const QString &, const QString &text) {
        messages.append(text);
        return true;
    });
    Tform_main::Options options;
    options.dataFolder = dir.path();
    options.connectAlias = u"demo"_s;
    options.showSplash = false;
    options.maximise = false;
    auto window = std::make_unique<Tform_main>(options);
    // Quit requests do nothing here.
    window->setQuitHandler([] {});
    // The service wants its pause before the last login page; a short one keeps the test quick.
    window->Caramail()->setTempIdPause(200);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    // The dialog goes away, the session logs in and the console can send once in the chat.
    Tform_debug *console = window->DebugWindow();
    ASSERT_NE(console, nullptr);
    // Login waits on the server and the pause above, hence the 20-second wait for the send button
    // to become enabled.
    QTRY_VERIFY_WITH_TIMEOUT(testui::child<QPushButton>(console, "btn_envoyer")->isEnabled(), 20000);
    EXPECT_EQ(window->ConnexWindow(), nullptr);
    EXPECT_EQ(window->Caramail()->State(), QelSChat);
    EXPECT_EQ(window->action(u"SM_Connexion"_s)->text(), u"Dé&connexion"_s);
    bool chatLine = false;
    for (int i = 0; i < console->lineCount(); ++i)
        chatLine = chatLine || console->lineText(i).startsWith(u"Connexion au serveur de Chat"_s);
    EXPECT_TRUE(chatLine);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u" | "_s).toStdString();

    // A raw line from the console goes out on the chat connection and the session stays up.
    auto *rawLine = testui::child<QLineEdit>(console, "text_debug");
    rawLine->setText(u"40\tParis\t0"_s);
    QTest::keyClick(rawLine, Qt::Key_Return);
    // The input is cleared once the line is sent.
    EXPECT_TRUE(rawLine->text().isEmpty());
    // The service's answer.
    QTRY_COMPARE_WITH_TIMEOUT(testui::child<QLabel>(window.get(), "StatusPanel6")->text(), u"Salon : Paris"_s, 5000);
    EXPECT_EQ(window->Caramail()->State(), QelSChat);

    // The user's disconnection brings back a fresh console.
    window->SM_ConnexionClick();
    QTRY_VERIFY_WITH_TIMEOUT(window->DebugWindow() != nullptr, 5000);
    // The window is destroyed before the handler is cleared, so messages raised while it closes
    // still reach the collecting handler.
    window.reset();
    UiMessages::setHandler({});
}

struct UsageCase {
    const char *name;
    QStringList args;
};

// Parameterised over UsageCase; each case runs the program once.
class OrbeliaCommandLine : public ::testing::TestWithParam<UsageCase>
{
};

TEST_P(OrbeliaCommandLine, UnknownOptionsPrintTheUsageAndExitWith2)
{
    QProcess orbelia;
    orbelia.start(testpaths::built(QStringLiteral("app/orbelia")), GetParam().args);
    // The process must end on its own within 10 seconds; a normal exit with code 2 is the usage
    // error.
    ASSERT_TRUE(orbelia.waitForFinished(10000));
    EXPECT_EQ(orbelia.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(orbelia.exitCode(), 2);
    EXPECT_TRUE(orbelia.readAllStandardError().contains("Usage : orbelia [--data-dir"));
}

INSTANTIATE_TEST_SUITE_P(Options, OrbeliaCommandLine,
                         ::testing::Values(UsageCase{"unknown", {u"--bogus"_s}},
                                           UsageCase{"positional", {u"demo"_s}},
                                           UsageCase{"missing_alias", {u"--connect"_s}}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
