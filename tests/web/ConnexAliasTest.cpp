#include "LocalServer.h"
#include "PasswordCipher.h"
#include "TCaramail.h"
#include "TConfig.h"
#include "Tform_connex.h"
#include "UiMessages.h"
#include "WebAccountServices.h"

#include "TestSupport.h"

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
    ASSERT_TRUE(testsupport::writeFile(accounts, "[carla]\npassword=carla\naliases=a,b,a\n"));
    LocalServer server(QStringLiteral(ORBELIA_BINARY_DIR "/server/orbelia-server"));
    QString error;
    ASSERT_TRUE(server.start(&error, {u"--bots"_s, u"0"_s, u"--accounts"_s, accounts})) << error.toStdString();
    TConfig config;
    config.AdrIDV2 = u"127.0.0.1"_s;
    config.PortID = server.httpPort;
    config.Hosts.AdrAuth = u"127.0.0.1"_s;
    TCaramail session;
    WebAccountServices web(&config, &session);
    QStringList messages;
    UiMessages::setHandler([&](UiMessages::Kind, const QString &, const QString &text) {
        messages.append(text);
        return true;
    });
    Tform_connex dialog(dir.path() + u'/', PasswordCipher(), &session, &config);
    EXPECT_FALSE(dialog.ButonAlias->isEnabled());
    dialog.setWebServices(&web);
    ASSERT_TRUE(dialog.ButonAlias->isEnabled());
    dialog.text_pseudo->setText(u"carla"_s);
    dialog.text_pass->setText(u"carla"_s);
    const QString caption = dialog.windowTitle();
    dialog.ButonAlias->click();
    EXPECT_EQ(dialog.windowTitle(), u"*** Patientez, récuperation des Alias en cours... ***"_s);
    EXPECT_FALSE(dialog.ButonAlias->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(dialog.ButonAlias->isEnabled(), 10000);
    EXPECT_EQ(dialog.windowTitle(), caption);
    ASSERT_EQ(dialog.text_alias->count(), 2);
    EXPECT_EQ(dialog.text_alias->itemText(0), u"a"_s);
    EXPECT_EQ(dialog.text_alias->itemText(1), u"b"_s);
    EXPECT_EQ(dialog.text_alias->currentText(), u"a"_s);
    EXPECT_TRUE(messages.isEmpty());

    // A wrong password: the alias takes the pseudo and the user is told.
    dialog.text_pass->setText(u"faux"_s);
    dialog.ButonAlias->click();
    QTRY_VERIFY_WITH_TIMEOUT(dialog.ButonAlias->isEnabled(), 10000);
    EXPECT_EQ(dialog.text_alias->count(), 0);
    EXPECT_EQ(dialog.text_alias->currentText(), u"carla"_s);
    EXPECT_EQ(messages, QStringList{u"Service des Alias indisponible sur ce compte!"_s});
    UiMessages::setHandler({});
}

} // namespace
