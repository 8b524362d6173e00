#include "TCaramail.h"
#include "Tform_connex.h"
#include "UiMessages.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class ConnexDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        Tform_connex::resetLastUsed();
        UiMessages::setHandler([this](UiMessages::Kind kind, const QString &, const QString &text) {
            m_messages.append(text);
            return kind == UiMessages::Kind::Question ? m_answerYes : true;
        });
        m_config.AdrIDV2 = u"127.0.0.1"_s;
        m_config.PortID = u"1"_s;
        m_config.AdrChat = u"127.0.0.1"_s;
        m_config.PortChat = u"6666"_s;
        m_config.Hosts.AdrAuth = u"127.0.0.1"_s;
        m_session.setRetryDelay(60000);
    }
    void TearDown() override
    {
        m_dialog.reset();
        m_session.Disconnect();
        UiMessages::setHandler({});
    }

    Tform_connex &open()
    {
        m_dialog = std::make_unique<Tform_connex>(m_dir.path(), PasswordCipher(), &m_session, &m_config);
        m_dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
        return *m_dialog;
    }

    void type(Tform_connex &d, const QString &pseudo, const QString &alias, const QString &pass)
    {
        d.text_pseudo->setText(pseudo);
        d.text_alias->setEditText(alias);
        d.text_pass->setText(pass);
    }

    QTemporaryDir m_dir;
    TConfig m_config;
    TCaramail m_session;
    std::unique_ptr<Tform_connex> m_dialog;
    QStringList m_messages;
    bool m_answerYes = true;
};

TEST_F(ConnexDialogTest, ControlsAndCaptions)
{
    Tform_connex &d = open();
    EXPECT_EQ(d.windowTitle(), u"Connexion au chat"_s);
    EXPECT_EQ(d.combo_sexe->count(), 3);
    EXPECT_EQ(d.combo_sexe->itemText(0), u"Homme"_s);
    EXPECT_EQ(d.combo_sexe->itemText(2), u"Inconnu"_s);
    EXPECT_EQ(d.combo_sexe->currentIndex(), -1);
    EXPECT_EQ(d.text_pass->echoMode(), QLineEdit::Password);
    EXPECT_EQ(d.btn_connex->text(), u"Connexion à Caramail"_s);
    EXPECT_EQ(d.btn_useid->toolTip(), u"Valider les modifications"_s);
    EXPECT_FALSE(d.ButonAlias->isEnabled());
    EXPECT_FALSE(d.Mail_bouton->isEnabled());
    EXPECT_FALSE(d.ButonAlias->toolTip().isEmpty());
}

TEST_F(ConnexDialogTest, SaveUseAndDeleteAnIdentity)
{
    Tform_connex &d = open();
    type(d, u"compte"_s, u"Lili <3"_s, u"secret"_s);
    d.text_age->setText(u"27"_s);
    d.combo_sexe->setCurrentIndex(1);
    d.text_ville->setText(u"Brest"_s);
    d.text_salon->setText(u"Amitié"_s);
    d.text_status->setText(u"là"_s);
    d.PassCheck->setChecked(true);
    d.check_amis->setChecked(false);
    d.btn_saveidClick();
    ASSERT_EQ(d.list_id_rapide->count(), 1);
    EXPECT_TRUE(d.list_id_rapide->item(0)->text().contains(u"Lili &lt;3"_s));

    type(d, QString(), QString(), QString());
    d.text_ville->clear();
    d.combo_sexe->setCurrentIndex(-1);
    d.check_amis->setChecked(true);
    ASSERT_TRUE(d.selectIdentity(u"Lili <3"_s));
    d.btn_useidClick();
    EXPECT_EQ(d.text_pseudo->text(), u"compte"_s);
    EXPECT_EQ(d.text_alias->currentText(), u"Lili <3"_s);
    EXPECT_EQ(d.text_pass->text(), u"secret"_s);
    EXPECT_EQ(d.combo_sexe->currentIndex(), 1);
    EXPECT_EQ(d.text_ville->text(), u"Brest"_s);
    EXPECT_EQ(d.text_salon->text(), u"Amitié"_s);
    EXPECT_EQ(d.text_status->text(), u"là"_s);
    EXPECT_TRUE(d.PassCheck->isChecked());
    EXPECT_FALSE(d.check_amis->isChecked());

    m_answerYes = false;
    d.btn_delidClick();
    EXPECT_EQ(d.list_id_rapide->count(), 1);
    m_answerYes = true;
    d.btn_delidClick();
    EXPECT_EQ(d.list_id_rapide->count(), 0);
    EXPECT_TRUE(m_messages.last().contains(u"Etes vous sur"_s));
}

TEST_F(ConnexDialogTest, SavingNeedsPseudoAndAlias)
{
    Tform_connex &d = open();
    type(d, u"compte"_s, QString(), QString());
    d.btn_saveidClick();
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_EQ(m_messages[0],
              u"Veuillez indiquez au minimum votre nom d'utilisateur Caramail ainsi que votre alias"_s);
    EXPECT_EQ(d.list_id_rapide->count(), 0);
}

TEST_F(ConnexDialogTest, UnknownSexTextSelectsInconnu)
{
    ASSERT_TRUE(testsupport::writeFile(m_dir.filePath(u"ID.qel"_s), "[Bob]\r\npseudo=b\r\nsexe=Robot\r\n"));
    Tform_connex &d = open();
    ASSERT_TRUE(d.selectIdentity(u"Bob"_s));
    d.btn_useidClick();
    EXPECT_EQ(d.combo_sexe->currentIndex(), 2);
    EXPECT_EQ(d.text_status->text(), u"en ligne"_s);
    EXPECT_TRUE(d.check_amis->isChecked());
}

TEST_F(ConnexDialogTest, DamagedPasswordLeavesTheFieldsAlone)
{
    ASSERT_TRUE(testsupport::writeFile(m_dir.filePath(u"ID.qel"_s), "[Bob]\r\npseudo=b\r\npassword=XYZ\r\n"));
    Tform_connex &d = open();
    d.text_pseudo->setText(u"tapé"_s);
    ASSERT_TRUE(d.selectIdentity(u"Bob"_s));
    d.btn_useidClick();
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].contains(u"illisible"_s));
    EXPECT_EQ(d.text_pseudo->text(), u"tapé"_s);
    EXPECT_TRUE(d.text_pass->text().isEmpty());
}

TEST_F(ConnexDialogTest, AliasFollowsThePseudoOnlyWhenTheUserTypes)
{
    Tform_connex &d = open();
    QTest::keyClicks(d.text_pseudo, u"marc"_s);
    EXPECT_EQ(d.text_alias->currentText(), u"marc"_s);
    d.text_pseudo->setText(u"programme"_s);
    EXPECT_EQ(d.text_alias->currentText(), u"marc"_s);
}

TEST_F(ConnexDialogTest, MissingPasswordStopsTheConnection)
{
    Tform_connex &d = open();
    QSignalSpy release(&d, &Tform_connex::ReleaseRequested);
    type(d, u"compte"_s, u"Lili"_s, u"   "_s);
    d.btn_connexClick();
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_EQ(m_messages[0],
              u"Vous n'avez pas spécifié de pseudo ou de mot de passe dans la configuration de Orbelia."_s);
    EXPECT_EQ(release.count(), 0);
    // The values typed are remembered for the run all the same.
    EXPECT_EQ(Tform_connex::lastUsed().pseudo, u"compte"_s);
}

TEST_F(ConnexDialogTest, EnterConnectsWithTheTypedIdentityAndServerSettings)
{
    QTcpServer loginHost;
    ASSERT_TRUE(loginHost.listen(QHostAddress::LocalHost, 0));
    m_config.PortID = QString::number(loginHost.serverPort());
    Tform_connex &d = open();
    QSignalSpy starting(&d, &Tform_connex::ConnectStarting);
    QSignalSpy release(&d, &Tform_connex::ReleaseRequested);
    type(d, u"compte"_s, u"Lili"_s, u"secret"_s);
    d.combo_sexe->setCurrentIndex(0);
    d.text_salon->clear();
    d.check_amis->setChecked(false);
    QTest::keyClick(d.text_ville, Qt::Key_Return);

    EXPECT_EQ(starting.count(), 1);
    EXPECT_EQ(release.count(), 1);
    EXPECT_EQ(m_session.Identity().Pseudo(), u"compte"_s);
    EXPECT_EQ(m_session.Identity().Alias(), u"Lili"_s);
    EXPECT_EQ(m_session.Identity().Pass(), u"secret"_s);
    EXPECT_EQ(m_session.Identity().Sexe(), 0);
    EXPECT_EQ(m_session.Identity().Salon(), u"france"_s);
    EXPECT_EQ(m_session.Identity().Invisible(), 1);
    EXPECT_EQ(m_session.IDPort(), loginHost.serverPort());
    EXPECT_EQ(m_session.ChatPort(), 6666);
    EXPECT_EQ(m_session.LoginHost(), u"127.0.0.1"_s);
    // The session opens its first login step on the login host.
    EXPECT_TRUE(loginHost.waitForNewConnection(5000));
}

TEST_F(ConnexDialogTest, LastUsedValuesRefillTheNextDialog)
{
    {
        Tform_connex &d = open();
        type(d, u"compte"_s, u"Lili"_s, u"secret"_s);
        d.text_age->setText(u"30"_s);
        d.combo_sexe->setCurrentIndex(1);
        d.text_salon->setText(u"*"_s);
        d.btn_connexClick();
        m_session.Disconnect();
    }
    Tform_connex &again = open();
    EXPECT_EQ(again.text_pseudo->text(), u"compte"_s);
    EXPECT_EQ(again.text_alias->currentText(), u"Lili"_s);
    EXPECT_EQ(again.text_age->text(), u"30"_s);
    EXPECT_EQ(again.combo_sexe->currentIndex(), 1);
    EXPECT_EQ(again.text_salon->text(), u"*"_s);
    // The password is not remembered.
    EXPECT_TRUE(again.text_pass->text().isEmpty());
}

} // namespace
