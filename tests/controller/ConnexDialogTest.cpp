/*
 * Drives the connection dialog Tform_connex through its child widgets, found by object name, to
 * check its captions, the saving, using and deleting of stored identities in ID.qel under a
 * temporary directory, and the start of a session connection. Each test builds a fresh dialog
 * through open(), with the last-used values reset and every message box routed to a handler that
 * records the text and answers questions from m_answerYes. ManualVault is a keyring that queues
 * every request and answers only when answerAll() is called. The tests can therefore look at the
 * dialog while it waits, after the answer and after the dialog is gone.
 */
#include "TCaramail.h"
#include "Tform_connex.h"
#include "UiMessages.h"

#include "TestSupport.h"
#include "WidgetLookup.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// A keyring that answers only when the test says so, so that the dialog's waiting is seen.
class ManualVault : public IPasswordVault
{
public:
    // The read is queued as a closure; when answered it reports failure with a French message if
    // reads are set to fail or the key has no entry, and otherwise hands back the stored password.
    void readPassword(const QString &key, QObject *context, ReadDone done) override
    {
        // The QPointer becomes null if the context object is destroyed before the answer, so a
        // read made for a closed dialog calls nothing back.
        QPointer<QObject> guard(context);
        m_pending.append([this, key, guard, done] {
            if (!guard)
                return;
            if (m_failReads || !m_entries.contains(key))
                done(false, QString(), u"trousseau verrouillé"_s);
            else
                done(true, m_entries.value(key), QString());
        });
    }
    // The store happens on answer even if the context is gone, only the callback is skipped;
    // AnAnswerAfterTheDialogClosedIsDropped relies on the password still landing in m_entries.
    void writePassword(const QString &key, const QString &password, QObject *context, Done done) override
    {
        QPointer<QObject> guard(context);
        m_pending.append([this, key, password, guard, done] {
            if (!m_failWrites)
                m_entries.insert(key, password);
            if (guard)
                done(!m_failWrites, m_failWrites ? u"refus"_s : QString());
        });
    }
    // Removal always reports success and ignores the context, so its callback runs even after the
    // requesting object is gone.
    void removePassword(const QString &key, QObject *, Done done) override
    {
        m_pending.append([this, key, done] {
            m_entries.remove(key);
            done(true, QString());
        });
    }
    // Answers every request made so far.
    int answerAll()
    {
        // std::exchange empties the queue before any answer runs, so a callback that makes a new
        // request leaves it for the next answerAll; the count returned covers only the requests
        // answered in this call.
        const auto pending = std::exchange(m_pending, {});
        for (const auto &answer : pending)
            answer();
        return int(pending.size());
    }

    // Left public so tests can inspect stored passwords and make later writes or reads fail.
    QHash<QString, QString> m_entries;
    bool m_failWrites = false;
    bool m_failReads = false;

private:
    QList<std::function<void()>> m_pending;
};

class ConnexDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The last-used values are static across dialogs, so they are reset to keep one test's
        // connection from refilling another test's dialog.
        Tform_connex::resetLastUsed();
        // Every message box ends here: the text is kept for assertions, a question is answered
        // from m_answerYes, and any other kind returns true.
        UiMessages::setHandler([this](UiMessages::Kind kind, const QString &, const QString &text) {
            m_messages.append(text);
            return kind == UiMessages::Kind::Question ? m_answerYes : true;
        });
        // All servers are on loopback; only the Enter test replaces PortID with the port of a
        // listening server.
        m_config.AdrIDV2 = u"127.0.0.1"_s;
        m_config.PortID = u"1"_s;
        m_config.AdrChat = u"127.0.0.1"_s;
        m_config.PortChat = u"6666"_s;
        m_config.Hosts.AdrAuth = u"127.0.0.1"_s;
        m_session.setRetryDelay(60000);
    }
    void TearDown() override
    {
        // The dialog was built with pointers to m_session and m_config, so it is destroyed first,
        // before the session disconnects and the handler is cleared.
        m_dialog.reset();
        m_session.Disconnect();
        UiMessages::setHandler({});
    }

    Tform_connex &open()
    {
        // The dialog reads and writes ID.qel in the temporary directory; assigning m_dialog
        // destroys any dialog made by an earlier open().
        m_dialog = std::make_unique<Tform_connex>(m_dir.path(), PasswordCipher(), &m_session, &m_config);
        m_dialog->show();
        // Waiting for exposure makes key clicks and enabled-state checks act on a window that is
        // really shown.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
        return *m_dialog;
    }

    // Sets the fields programmatically, which the dialog does not treat as typing, so the alias
    // does not follow the pseudo here.
    void type(Tform_connex &d, const QString &pseudo, const QString &alias, const QString &pass)
    {
        testui::child<QLineEdit>(&d, "text_pseudo")->setText(pseudo);
        testui::child<QComboBox>(&d, "text_alias")->setEditText(alias);
        testui::child<QLineEdit>(&d, "text_pass")->setText(pass);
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
    auto *aliasButton = testui::child<QPushButton>(&d, "ButonAlias");
    auto *sex = testui::child<QComboBox>(&d, "combo_sexe");
    EXPECT_EQ(d.windowTitle(), u"Connexion au chat"_s);
    EXPECT_EQ(sex->count(), 3);
    EXPECT_EQ(sex->itemText(0), u"Homme"_s);
    EXPECT_EQ(sex->itemText(2), u"Inconnu"_s);
    // The sex combo starts with no choice (-1), which fillIdentity treats as keeping the
    // identity's earlier value.
    EXPECT_EQ(sex->currentIndex(), -1);
    EXPECT_EQ(testui::child<QLineEdit>(&d, "text_pass")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(testui::child<QPushButton>(&d, "btn_connex")->text(), u"Connexion à Caramail"_s);
    EXPECT_EQ(testui::child<QPushButton>(&d, "btn_useid")->toolTip(), u"Valider les modifications"_s);
    EXPECT_FALSE(aliasButton->isEnabled());
    EXPECT_FALSE(testui::child<QPushButton>(&d, "Mail_bouton")->isEnabled());
    EXPECT_FALSE(aliasButton->toolTip().isEmpty());
}

TEST_F(ConnexDialogTest, SaveUseAndDeleteAnIdentity)
{
    Tform_connex &d = open();
    auto *savePassword = testui::child<QCheckBox>(&d, "PassCheck");
    auto *sex = testui::child<QComboBox>(&d, "combo_sexe");
    auto *city = testui::child<QLineEdit>(&d, "text_ville");
    auto *room = testui::child<QLineEdit>(&d, "text_salon");
    auto *status = testui::child<QLineEdit>(&d, "text_status");
    auto *notifyFriends = testui::child<QCheckBox>(&d, "check_amis");
    auto *identities = testui::child<QListWidget>(&d, "list_id_rapide");
    type(d, u"compte"_s, u"Lili <3"_s, u"secret"_s);
    testui::child<QLineEdit>(&d, "text_age")->setText(u"27"_s);
    sex->setCurrentIndex(1);
    city->setText(u"Brest"_s);
    room->setText(u"Amitié"_s);
    status->setText(u"là"_s);
    savePassword->setChecked(true);
    notifyFriends->setChecked(false);
    // Without a keyring, saving completes at once; the list item shows the alias HTML-escaped, "<"
    // becoming "&lt;".
    d.btn_saveidClick();
    ASSERT_EQ(identities->count(), 1);
    EXPECT_TRUE(identities->item(0)->text().contains(u"Lili &lt;3"_s));

    // Every field is cleared or set against its saved value, so the checks after btn_useidClick
    // prove each one was restored from the file.
    type(d, QString(), QString(), QString());
    city->clear();
    sex->setCurrentIndex(-1);
    notifyFriends->setChecked(true);
    ASSERT_TRUE(d.selectIdentity(u"Lili <3"_s));
    d.btn_useidClick();
    EXPECT_EQ(testui::child<QLineEdit>(&d, "text_pseudo")->text(), u"compte"_s);
    EXPECT_EQ(testui::child<QComboBox>(&d, "text_alias")->currentText(), u"Lili <3"_s);
    EXPECT_EQ(testui::child<QLineEdit>(&d, "text_pass")->text(), u"secret"_s);
    EXPECT_EQ(sex->currentIndex(), 1);
    EXPECT_EQ(city->text(), u"Brest"_s);
    EXPECT_EQ(room->text(), u"Amitié"_s);
    EXPECT_EQ(status->text(), u"là"_s);
    EXPECT_TRUE(savePassword->isChecked());
    EXPECT_FALSE(notifyFriends->isChecked());

    // With the question answered no, deletion is cancelled and the entry remains; answered yes, it
    // goes, and the last message recorded is the confirmation question.
    m_answerYes = false;
    d.btn_delidClick();
    EXPECT_EQ(identities->count(), 1);
    m_answerYes = true;
    d.btn_delidClick();
    EXPECT_EQ(identities->count(), 0);
    EXPECT_TRUE(m_messages.last().contains(u"Etes vous sur"_s));
}

TEST_F(ConnexDialogTest, WithAKeyringTheDialogWaitsForItsAnswers)
{
    ManualVault vault;
    Tform_connex &d = open();
    auto *pseudo = testui::child<QLineEdit>(&d, "text_pseudo");
    auto *savePassword = testui::child<QCheckBox>(&d, "PassCheck");
    auto *identities = testui::child<QListWidget>(&d, "list_id_rapide");
    auto *useButton = testui::child<QPushButton>(&d, "btn_useid");
    auto *saveButton = testui::child<QPushButton>(&d, "btn_saveid");
    // The vault is set after the dialog is built, and the dialog does not own it; the vault
    // outlives it in this test.
    d.setPasswordVault(&vault);
    QSignalSpy answered(&d, &Tform_connex::keyringAnswered);
    type(d, u"compte"_s, u"Lili"_s, u"secret"_s);
    savePassword->setChecked(true);
    // With a keyring and the password box checked, saving first sends the password to the keyring
    // and waits, disabling the save button.
    d.btn_saveidClick();
    // Nothing is written before the keyring has the password, and the button waits.
    EXPECT_TRUE(d.isWaitingForKeyring());
    EXPECT_FALSE(saveButton->isEnabled());
    EXPECT_EQ(identities->count(), 0);
    // The second click queues no second write: answerAll below finds exactly one request.
    d.btn_saveidClick(); // a second click while waiting does nothing
    EXPECT_EQ(vault.answerAll(), 1);
    EXPECT_EQ(answered.size(), 1);
    EXPECT_TRUE(saveButton->isEnabled());
    ASSERT_EQ(identities->count(), 1);
    // Once the keyring accepts, the identity is written marked trousseau=1 and holds no password
    // key of its own.
    const QByteArray file = testsupport::readFile(m_dir.filePath(u"ID.qel"_s));
    EXPECT_TRUE(file.contains("trousseau=1"));
    EXPECT_FALSE(file.contains("password"));
    EXPECT_EQ(vault.m_entries.size(), 1);

    type(d, QString(), QString(), QString());
    ASSERT_TRUE(d.selectIdentity(u"Lili"_s));
    // The password of a trousseau=1 identity is read from the keyring, and no field changes until
    // that read is answered.
    d.btn_useidClick();
    EXPECT_TRUE(pseudo->text().isEmpty()); // the fields change all at once, on the answer
    EXPECT_FALSE(useButton->isEnabled());
    EXPECT_EQ(vault.answerAll(), 1);
    EXPECT_EQ(answered.size(), 2);
    EXPECT_EQ(pseudo->text(), u"compte"_s);
    EXPECT_EQ(testui::child<QLineEdit>(&d, "text_pass")->text(), u"secret"_s);
    EXPECT_TRUE(savePassword->isChecked());
    EXPECT_TRUE(useButton->isEnabled());
}

TEST_F(ConnexDialogTest, AKeyringThatFailsChangesNothingForTheUser)
{
    ManualVault vault;
    // With writes failing, the password falls back to being kept enciphered in ID.qel, and using
    // the identity needs no keyring read.
    vault.m_failWrites = true;
    Tform_connex &d = open();
    auto *password = testui::child<QLineEdit>(&d, "text_pass");
    d.setPasswordVault(&vault);
    type(d, u"compte"_s, u"Lili"_s, u"secret"_s);
    testui::child<QCheckBox>(&d, "PassCheck")->setChecked(true);
    d.btn_saveidClick();
    vault.answerAll();
    // Kept enciphered in ID.qel, as without a keyring.
    EXPECT_TRUE(testsupport::readFile(m_dir.filePath(u"ID.qel"_s)).contains("password="));
    type(d, QString(), QString(), QString());
    ASSERT_TRUE(d.selectIdentity(u"Lili"_s));
    d.btn_useidClick();
    EXPECT_EQ(password->text(), u"secret"_s); // answered at once: no keyring involved
    EXPECT_EQ(vault.answerAll(), 0);

    // A password left in a keyring that no longer answers: the rest of the identity is shown.
    ASSERT_TRUE(
        testsupport::writeFile(m_dir.filePath(u"ID.qel"_s), "[Zoe]\r\npseudo=zoe\r\ntrousseau=1\r\n"));
    // FillIdentityList rereads the hand-written file, whose only identity has trousseau=1 and no
    // password.
    d.FillIdentityList();
    ASSERT_TRUE(d.selectIdentity(u"Zoe"_s));
    // With reads failing, the pseudo is still filled, the password stays empty, and exactly one
    // message names the keyring.
    vault.m_failReads = true;
    m_messages.clear();
    d.btn_useidClick();
    vault.answerAll();
    EXPECT_EQ(testui::child<QLineEdit>(&d, "text_pseudo")->text(), u"zoe"_s);
    EXPECT_TRUE(password->text().isEmpty());
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages.first().contains(u"trousseau"_s));
}

TEST_F(ConnexDialogTest, AnAnswerAfterTheDialogClosedIsDropped)
{
    ManualVault vault;
    Tform_connex &d = open();
    d.setPasswordVault(&vault);
    type(d, u"compte"_s, u"Lili"_s, u"secret"_s);
    testui::child<QCheckBox>(&d, "PassCheck")->setChecked(true);
    d.btn_saveidClick();
    // Destroying the dialog while its write is queued nulls the vault's guard, so the answer
    // stores the password without a callback.
    m_dialog.reset();
    EXPECT_EQ(vault.answerAll(), 1); // the keyring gets the password; nobody is called back
    EXPECT_EQ(vault.m_entries.size(), 1);
}

TEST_F(ConnexDialogTest, SavingNeedsPseudoAndAlias)
{
    Tform_connex &d = open();
    // With the alias empty, saving shows one message and stores nothing.
    type(d, u"compte"_s, QString(), QString());
    d.btn_saveidClick();
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_EQ(m_messages[0],
              u"Veuillez indiquez au minimum votre nom d'utilisateur Caramail ainsi que votre alias"_s);
    EXPECT_EQ(testui::child<QListWidget>(&d, "list_id_rapide")->count(), 0);
}

TEST_F(ConnexDialogTest, UnknownSexTextSelectsInconnu)
{
    // A sex text matching none of the choices selects index 2, the last item; with no status or
    // friends value in the file, the dialog shows "en ligne" and a checked friends box.
    ASSERT_TRUE(testsupport::writeFile(m_dir.filePath(u"ID.qel"_s), "[Bob]\r\npseudo=b\r\nsexe=Robot\r\n"));
    Tform_connex &d = open();
    ASSERT_TRUE(d.selectIdentity(u"Bob"_s));
    d.btn_useidClick();
    EXPECT_EQ(testui::child<QComboBox>(&d, "combo_sexe")->currentIndex(), 2);
    EXPECT_EQ(testui::child<QLineEdit>(&d, "text_status")->text(), u"en ligne"_s);
    EXPECT_TRUE(testui::child<QCheckBox>(&d, "check_amis")->isChecked());
}

TEST_F(ConnexDialogTest, DamagedPasswordLeavesTheFieldsAlone)
{
    // A password value that cannot be deciphered leads to one message containing "illisible", and
    // no field changes, not even the pseudo typed beforehand.
    ASSERT_TRUE(testsupport::writeFile(m_dir.filePath(u"ID.qel"_s), "[Bob]\r\npseudo=b\r\npassword=XYZ\r\n"));
    Tform_connex &d = open();
    auto *pseudo = testui::child<QLineEdit>(&d, "text_pseudo");
    pseudo->setText(u"tapé"_s);
    ASSERT_TRUE(d.selectIdentity(u"Bob"_s));
    d.btn_useidClick();
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].contains(u"illisible"_s));
    EXPECT_EQ(pseudo->text(), u"tapé"_s);
    EXPECT_TRUE(testui::child<QLineEdit>(&d, "text_pass")->text().isEmpty());
}

TEST_F(ConnexDialogTest, AliasFollowsThePseudoOnlyWhenTheUserTypes)
{
    Tform_connex &d = open();
    auto *pseudo = testui::child<QLineEdit>(&d, "text_pseudo");
    auto *alias = testui::child<QComboBox>(&d, "text_alias");
    // keyClicks sends real key events, which count as user typing, so the alias copies the pseudo;
    // the later setText does not move it.
    QTest::keyClicks(pseudo, u"marc"_s);
    EXPECT_EQ(alias->currentText(), u"marc"_s);
    pseudo->setText(u"programme"_s);
    EXPECT_EQ(alias->currentText(), u"marc"_s);
}

TEST_F(ConnexDialogTest, MissingPasswordStopsTheConnection)
{
    Tform_connex &d = open();
    QSignalSpy release(&d, &Tform_connex::ReleaseRequested);
    // A password of only spaces counts as missing, so no ReleaseRequested is emitted, yet the
    // typed values are still kept as last used.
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
    // Port 0 lets the system pick a free port; the session's first login step must connect to this
    // server.
    QTcpServer loginHost;
    ASSERT_TRUE(loginHost.listen(QHostAddress::LocalHost, 0));
    m_config.PortID = QString::number(loginHost.serverPort());
    Tform_connex &d = open();
    QSignalSpy starting(&d, &Tform_connex::ConnectStarting);
    QSignalSpy release(&d, &Tform_connex::ReleaseRequested);
    type(d, u"compte"_s, u"Lili"_s, u"secret"_s);
    testui::child<QComboBox>(&d, "combo_sexe")->setCurrentIndex(0);
    // An empty room makes the session start in "france", and an unchecked friends box gives
    // Invisible 1, as ConnexSettings::fillIdentity maps them.
    testui::child<QLineEdit>(&d, "text_salon")->clear();
    testui::child<QCheckBox>(&d, "check_amis")->setChecked(false);
    // Return in the city field starts the connection just as the button does.
    QTest::keyClick(testui::child<QLineEdit>(&d, "text_ville"), Qt::Key_Return);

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
        // The first dialog is replaced by the second open(), so only the static last-used values
        // carry over.
        Tform_connex &d = open();
        type(d, u"compte"_s, u"Lili"_s, u"secret"_s);
        testui::child<QLineEdit>(&d, "text_age")->setText(u"30"_s);
        testui::child<QComboBox>(&d, "combo_sexe")->setCurrentIndex(1);
        testui::child<QLineEdit>(&d, "text_salon")->setText(u"*"_s);
        d.btn_connexClick();
        // The session is stopped before the second dialog is built on the same session.
        m_session.Disconnect();
    }
    // Pseudo, alias, age, sex and room come back from the last connection, even the "*" room
    // meaning no start room.
    Tform_connex &again = open();
    EXPECT_EQ(testui::child<QLineEdit>(&again, "text_pseudo")->text(), u"compte"_s);
    EXPECT_EQ(testui::child<QComboBox>(&again, "text_alias")->currentText(), u"Lili"_s);
    EXPECT_EQ(testui::child<QLineEdit>(&again, "text_age")->text(), u"30"_s);
    EXPECT_EQ(testui::child<QComboBox>(&again, "combo_sexe")->currentIndex(), 1);
    EXPECT_EQ(testui::child<QLineEdit>(&again, "text_salon")->text(), u"*"_s);
    // The password is not remembered.
    EXPECT_TRUE(testui::child<QLineEdit>(&again, "text_pass")->text().isEmpty());
}

} // namespace
