/*
 * Tests the login dialog's alias and mail buttons. The first test starts a local server with an
 * accounts file and checks the alias fetch through the window title, the button state and the
 * combo box, for both a good and a wrong password. The second test checks the mail button: it
 * refuses to act without a pseudo or a password, and otherwise emits MailboxRequested and drops
 * the earlier web login. Both buttons stay disabled until setWebServices() is called. Messages to
 * the user are captured through a UiMessages handler that is reset at the end of each test.
 */
#include "LocalServer.h"
#include "TestPaths.h"
#include "PasswordCipher.h"
#include "TCaramail.h"
#include "TConfig.h"
#include "Tform_connex.h"
#include "UiMessages.h"
#include "WebAccountServices.h"

#include "TestSupport.h"
#include "WidgetLookup.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

TEST(ConnexAliasTest, TheAliasButtonListsTheAccountsAliasesOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString accounts = dir.filePath(u"accounts.ini"_s);
    // The account lists "a" twice, to show that duplicates are dropped.
    ASSERT_TRUE(testsupport::writeFile(accounts, "[carla]\npassword=carla\naliases=a,b,a\n"));
    LocalServer server(testpaths::built(QStringLiteral("server/orbelia-server")));
    QString error;
    ASSERT_TRUE(server.start(&error, {u"--bots"_s, u"0"_s, u"--accounts"_s, accounts})) << error.toStdString();
    TConfig config;
    config.AdrIDV2 = u"127.0.0.1"_s;
    config.PortID = server.httpPort;
    config.Hosts.AdrAuth = u"127.0.0.1"_s;
    TCaramail session;
    WebAccountServices web(&config, &session);
    QStringList messages;
    // The handler records each message text, and returning true stands in for the user's answer.
    UiMessages::setHandler([&](UiMessages::Kind, const QString &, const QString &text) {
        messages.append(text);
        return true;
    });
    Tform_connex dialog(dir.path() + u'/', PasswordCipher(), &session, &config);
    auto *alias = testui::child<QComboBox>(&dialog, "text_alias");
    auto *aliasButton = testui::child<QPushButton>(&dialog, "ButonAlias");
    auto *password = testui::child<QLineEdit>(&dialog, "text_pass");
    EXPECT_FALSE(aliasButton->isEnabled());
    dialog.setWebServices(&web);
    ASSERT_TRUE(aliasButton->isEnabled());
    testui::child<QLineEdit>(&dialog, "text_pseudo")->setText(u"carla"_s);
    password->setText(u"carla"_s);
    const QString caption = dialog.windowTitle();
    aliasButton->click();
    // While the fetch runs, the title shows a waiting text and the button is disabled; both are
    // restored when it ends.
    EXPECT_EQ(dialog.windowTitle(), u"*** Patientez, récuperation des Alias en cours... ***"_s);
    EXPECT_FALSE(aliasButton->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(aliasButton->isEnabled(), 10000);
    EXPECT_EQ(dialog.windowTitle(), caption);
    // Only two entries remain, in their first order: "a", then "b".
    ASSERT_EQ(alias->count(), 2);
    EXPECT_EQ(alias->itemText(0), u"a"_s);
    EXPECT_EQ(alias->itemText(1), u"b"_s);
    EXPECT_EQ(alias->currentText(), u"a"_s);
    EXPECT_TRUE(messages.isEmpty());

    // A wrong password: the alias takes the pseudo and the user is told.
    password->setText(u"faux"_s);
    aliasButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(aliasButton->isEnabled(), 10000);
    EXPECT_EQ(alias->count(), 0);
    EXPECT_EQ(alias->currentText(), u"carla"_s);
    // A single message is shown for the failed fetch.
    EXPECT_EQ(messages, QStringList{u"Service des Alias indisponible sur ce compte!"_s});
    UiMessages::setHandler({});
}

TEST(ConnexAliasTest, TheMailButtonNeedsAnAccountAndForgetsThePreviousWebLogin)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TConfig config;
    TCaramail session;
    WebAccountServices web(&config, &session);
    // Preset cookies give an identifier "ID1", so the test can show it is forgotten only on
    // success.
    web.SetChatLoginCookies(u"J1"_s, u"ID1"_s, u"127.0.0.1"_s, u"S1"_s);
    QStringList messages;
    UiMessages::setHandler([&](UiMessages::Kind, const QString &, const QString &text) {
        messages.append(text);
        return true;
    });
    Tform_connex dialog(dir.path() + u'/', PasswordCipher(), &session, &config);
    auto *pseudo = testui::child<QLineEdit>(&dialog, "text_pseudo");
    auto *password = testui::child<QLineEdit>(&dialog, "text_pass");
    auto *mailButton = testui::child<QPushButton>(&dialog, "Mail_bouton");
    EXPECT_FALSE(mailButton->isEnabled());
    dialog.setWebServices(&web);
    ASSERT_TRUE(mailButton->isEnabled());
    int opened = 0;
    // The button must already be disabled while the signal is emitted; it is enabled again
    // afterwards.
    QObject::connect(&dialog, &Tform_connex::MailboxRequested, [&] {
        EXPECT_FALSE(mailButton->isEnabled());
        ++opened;
    });

    pseudo->clear();
    mailButton->click();
    pseudo->setText(u"carla"_s);
    password->clear();
    mailButton->click();
    // The first click fails on the empty pseudo and the second on the empty password, each with
    // its own message.
    EXPECT_EQ(messages, (QStringList{u"Vous devez d'abord séléctionner un compte"_s,
                                     u"Vous devez d'abord entrer votre mot de pass"_s}));
    EXPECT_EQ(opened, 0);
    // Refused clicks leave the earlier web login in place.
    EXPECT_EQ(web.Identifiant(), u"ID1"_s);

    password->setText(u"un mot de passe bien trop long"_s);
    mailButton->click();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(mailButton->isEnabled());
    EXPECT_TRUE(web.Identifiant().isEmpty());
    EXPECT_EQ(session.Identity().Pseudo(), u"carla"_s);
    // The stored password keeps only its first 16 characters: "un mot de passe ".
    EXPECT_EQ(session.Identity().Pass(), u"un mot de passe "_s);
    UiMessages::setHandler({});
}

} // namespace
