/*
 * Tests the preferences dialog Tform_config on its own, fed by a ConfigStore, SoundChoices and
 * TMacros built on a temporary data folder. open() may first write config.qel, then loads all
 * three stores and builds the dialog with a Context. That Context supplies two sound files, a
 * colour lookup and a sound player that only records names. UI messages, questions and played
 * sounds are collected in lists for the checks, and questions are answered from m_answers in
 * order. Each test reads controls by object name, presses OK or Cancel, then checks config.qel,
 * sons.qel or macros.qel on disk and the reloaded records.
 */
#include "ConfigStore.h"
#include "IniFile.h"
#include "SoundChoices.h"
#include "TMacros.h"
#include "TestSupport.h"
#include "Tform_config.h"
#include "UiMessages.h"
#include "WidgetLookup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class PreferencesDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Records each message text and answers true, so no box blocks the test.
        UiMessages::setHandler([this](UiMessages::Kind, const QString &, const QString &text) {
            m_messages.append(text);
            return true;
        });
    }
    void TearDown() override
    {
        // The dialog is destroyed before the handler it may still call is cleared.
        m_dialog.reset();
        UiMessages::setHandler({});
    }

    Tform_config &open(const QByteArray &config = {})
    {
        if (!config.isEmpty()) {
            // Written before the stores load, so the dialog shows these values; with no text the
            // stores load whatever the folder already holds.
            EXPECT_TRUE(testsupport::writeFile(m_dir.filePath(u"config.qel"_s), config));
        }
        m_store.LoadConfig();
        m_sounds.load();
        m_macros.LoadMacros();
        Tform_config::Context context;
        context.store = &m_store;
        context.sounds = &m_sounds;
        context.macros = &m_macros;
        context.soundList = {u"Boink.wav"_s, u"Ding.wav"_s};
        // Only Rouge maps to red and every other name to black, which lets the preview check see
        // the stored colour.
        context.colourOf = [](const QString &name) {
            return name == u"Rouge"_s ? QColor(Qt::red) : QColor(Qt::black);
        };
        context.playSound = [this](const QString &file) { m_played.append(file); };
        m_dialog = std::make_unique<Tform_config>(context);
        m_dialog->setAskText([this](const QString &title, const QString &prompt) -> std::optional<QString> {
            m_asked.append(title + u'|' + prompt);
            // An empty queue stands for the user cancelling the question.
            if (m_answers.isEmpty())
                return std::nullopt;
            // Answers are used first in, first out, one per question.
            return m_answers.takeFirst();
        });
        return *m_dialog;
    }
    IniFile config() const { return IniFile(m_dir.filePath(u"config.qel"_s)); }
    QStringList items(QListWidget *list) const
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    QTemporaryDir m_dir;
    ConfigStore m_store{m_dir.path()};
    SoundChoices m_sounds{m_dir.path()};
    // The version given here appears in the built-in version macro's text, as the macro test
    // shows.
    TMacros m_macros{m_dir.filePath(u"macros.qel"_s), u"1.4.2"_s};
    std::unique_ptr<Tform_config> m_dialog;
    QStringList m_messages;
    QStringList m_answers;
    QStringList m_asked;
    QStringList m_played;
};

TEST_F(PreferencesDialogTest, SixPagesAndTheStoredValues)
{
    // The RepPerso keys 0 and 5 leave a gap, yet both names appear in the list in key order.
    Tform_config &d = open("[General]\r\nDefColor=2\r\nDefTaille=3\r\nAfficheHeure=0\r\nAfficheFiltre=0\r\n"
                           "TimeOccupe=11\r\n[EasyPhrases]\r\nF3=coucou\r\n[Repondeur]\r\nRepType=2\r\n"
                           "RepMsgPerso=absent\r\n[RepPerso]\r\n0=alice\r\n5=bob\r\n");
    auto *pages = testui::child<QTabWidget>(&d, "PageControl");
    auto *textSize = testui::child<QComboBox>(&d, "combo_taille");
    auto *preview = testui::child<QLabel>(&d, "panel_exemple");
    auto *loginServer = testui::child<QComboBox>(&d, "combo_serveur_IDV2");
    EXPECT_EQ(d.windowTitle(), u"Configuration"_s);
    ASSERT_EQ(pages->count(), 6);
    EXPECT_EQ(pages->tabText(4), u"Répondeur"_s);
    EXPECT_EQ(testui::child<QComboBox>(&d, "combo_color")->currentText(), u"Rouge"_s);
    EXPECT_EQ(textSize->currentText(), u"Vague"_s);
    EXPECT_FALSE(testui::child<QCheckBox>(&d, "CheckBoxHeure")->isChecked());
    // No EnregistreLog key is stored, so the log box shows its default, checked.
    EXPECT_TRUE(testui::child<QCheckBox>(&d, "CheckBoxLog")->isChecked());
    EXPECT_FALSE(testui::child<QCheckBox>(&d, "Radio_Affichefiltre")->isChecked());
    EXPECT_EQ(testui::child<QLabel>(&d, "lbl_time_occupe")->text(), u"11 minutes"_s);
    EXPECT_EQ(testui::child<QLineEdit>(&d, "text_f3")->text(), u"coucou"_s);
    EXPECT_EQ(testui::child<QButtonGroup>(&d, "RadioRepType")->checkedId(), 2);
    EXPECT_EQ(testui::child<QLineEdit>(&d, "text_msg_perso")->text(), u"absent"_s);
    EXPECT_EQ(items(testui::child<QListWidget>(&d, "list_perso")), (QStringList{u"alice"_s, u"bob"_s}));
    EXPECT_TRUE(testui::child<QRadioButton>(&d, "radio_perm")->isChecked());
    // The login server cannot be chosen: the combo is disabled and holds only the stored AdrIDV2.
    EXPECT_FALSE(loginServer->isEnabled());
    EXPECT_EQ(loginServer->count(), 1);
    EXPECT_EQ(loginServer->currentText(), m_store.config().AdrIDV2);
    EXPECT_FALSE(testui::child<QLineEdit>(&d, "text_proxy_user_pass")->isEnabled());
    EXPECT_TRUE(testui::child<QComboBox>(&d, "combo_fonts")->isHidden());
    // The preview takes the colour and the size of the lists.
    EXPECT_EQ(preview->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(preview->font().pointSize(), 10);
    textSize->setCurrentIndex(2);
    // Choosing the entry at index 2 changes the preview from 10 to 12 points at once.
    EXPECT_EQ(preview->font().pointSize(), 12);
    // A stored AfficheFiltre of 0 is stored back unchanged.
    testui::child<QPushButton>(&d, "btn_ok")->click();
    EXPECT_EQ(config().readString(u"General"_s, u"AfficheFiltre"_s, u"?"_s), u"0"_s);
}

TEST_F(PreferencesDialogTest, DesktopSwitchesShowAndStoreTheirKeys)
{
    Tform_config &d = open("[General]\r\nNotifAmis=0\r\nOrthographe=0\r\n");
    auto *notifyPrivate = testui::child<QCheckBox>(&d, "CheckBoxNotifPrive");
    auto *spelling = testui::child<QCheckBox>(&d, "CheckBoxOrthographe");
    const std::pair<QCheckBox *, const char16_t *> boxes[] = {
        {notifyPrivate, u"NotifPrive"},
        {testui::child<QCheckBox>(&d, "CheckBoxNotifMention"), u"NotifMention"},
        {testui::child<QCheckBox>(&d, "CheckBoxNotifAmis"), u"NotifAmis"},
        {testui::child<QCheckBox>(&d, "CheckBoxNotifMail"), u"NotifMail"},
        {spelling, u"Orthographe"},
    };
    EXPECT_EQ(notifyPrivate->text(), u"Notifier les messages privés"_s);
    EXPECT_EQ(spelling->text(), u"Vérifier l'orthographe en tapant"_s);
    for (const auto &[box, key] : boxes) {
        // Only NotifAmis and Orthographe are stored as 0; the other three keys are absent, and
        // their boxes start checked.
        const bool storedOff = QStringView(key) == u"NotifAmis" || QStringView(key) == u"Orthographe";
        EXPECT_EQ(box->isChecked(), !storedOff) << QString::fromUtf16(key).toStdString();
        // Setting each box to storedOff inverts it: the two unchecked boxes become checked and the
        // three checked ones unchecked.
        box->setChecked(storedOff); // flip every box
    }
    testui::child<QPushButton>(&d, "btn_ok")->click();
    for (const auto &[box, key] : boxes) {
        const bool storedOff = QStringView(key) == u"NotifAmis" || QStringView(key) == u"Orthographe";
        // Example: NotifPrive started checked, was unchecked, and is written as 0; Orthographe
        // started unchecked and is written as 1.
        EXPECT_EQ(config().readString(u"General"_s, QString::fromUtf16(key), u"?"_s),
                  storedOff ? u"1"_s : u"0"_s)
            << QString::fromUtf16(key).toStdString();
    }
    EXPECT_FALSE(m_store.config().NotifPrive);
    EXPECT_TRUE(m_store.config().Orthographe);
}

// The highlight words and the messages a view keeps: shown as stored, stored back, out-of-range
// counts brought inside what a view can keep.
TEST_F(PreferencesDialogTest, HighlightWordsAndViewLinesShowAndStoreTheirKeys)
{
    Tform_config &d = open("[General]\r\nMotsSurlignes=concert*; Lyon\r\nMaxLignesVue=999999\r\n");
    auto *highlightWords = testui::child<QLineEdit>(&d, "text_mots_surlignes");
    auto *viewLines = testui::child<QSpinBox>(&d, "spin_lignes_vue");
    EXPECT_EQ(highlightWords->text(), u"concert*; Lyon"_s);
    // 999999 is above what a view can keep, so the spin box shows TConfig::MaxLignesVueLimit.
    EXPECT_EQ(viewLines->value(), TConfig::MaxLignesVueLimit);
    highlightWords->setText(u"été; fête?"_s);
    viewLines->setValue(2500);
    testui::child<QPushButton>(&d, "btn_ok")->click();
    EXPECT_EQ(config().readString(u"General"_s, u"MotsSurlignes"_s, u"?"_s), u"été; fête?"_s);
    EXPECT_EQ(config().readString(u"General"_s, u"MaxLignesVue"_s, u"?"_s), u"2500"_s);
    EXPECT_EQ(m_store.config().MaxLignesVue, 2500);
    EXPECT_EQ(m_store.config().MotsSurlignes, u"été; fête?"_s);
}

TEST_F(PreferencesDialogTest, EmptyProxyVersionShowsSocksFiveAndStoresFive)
{
    // The key is present but empty.
    Tform_config &d = open("[Connexion]\r\nProxyVersion=\r\n");
    EXPECT_EQ(testui::child<QComboBox>(&d, "combo_proxy_version")->currentText(), u"SOCKS version 5.0"_s);
    testui::child<QPushButton>(&d, "btn_ok")->click();
    EXPECT_EQ(config().readString(u"Connexion"_s, u"ProxyVersion"_s, u"?"_s), u"5"_s);
}

TEST_F(PreferencesDialogTest, OkWritesImageEmptyAndNeverTheChatServer)
{
    Tform_config &d = open("[General]\r\nImage=fond.bmp\r\n[Connexion]\r\nAdrChat=chat.example\r\n"
                           "PortChat=7777\r\n");
    QSignalSpy saved(&d, &Tform_config::saved);
    testui::child<QPushButton>(&d, "btn_ok")->click();
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const IniFile ini = config();
    // The stored fond.bmp is replaced by an empty Image value, and the key stays present.
    EXPECT_TRUE(ini.valueExists(u"General"_s, u"Image"_s));
    EXPECT_TRUE(ini.readString(u"General"_s, u"Image"_s, u"?"_s).isEmpty());
    // The chat server keys are left exactly as written by hand.
    EXPECT_EQ(ini.readString(u"Connexion"_s, u"AdrChat"_s, QString()), u"chat.example"_s);
    EXPECT_EQ(ini.readString(u"Connexion"_s, u"PortChat"_s, QString()), u"7777"_s);
}

TEST_F(PreferencesDialogTest, DoNothingSelectsItsButtonAndStoresListPermZero)
{
    // DoNothing=1 wins over ListPerm=1 when the radio button is chosen, and OK then writes
    // ListPerm as 0.
    Tform_config &d = open("[General]\r\nDoNothing=1\r\nListPerm=1\r\n");
    EXPECT_TRUE(testui::child<QRadioButton>(&d, "radio_donothing")->isChecked());
    EXPECT_FALSE(testui::child<QRadioButton>(&d, "radio_perm")->isChecked());
    EXPECT_FALSE(testui::child<QRadioButton>(&d, "radio_public")->isChecked());
    testui::child<QPushButton>(&d, "btn_ok")->click();
    EXPECT_EQ(config().readString(u"General"_s, u"ListPerm"_s, u"?"_s), u"0"_s);
    EXPECT_TRUE(m_store.config().DoNothing);
}

TEST_F(PreferencesDialogTest, PublicRoomsWhenListPermIsOff)
{
    Tform_config &d = open("[General]\r\nListPerm=0\r\n");
    EXPECT_TRUE(testui::child<QRadioButton>(&d, "radio_public")->isChecked());
    testui::child<QRadioButton>(&d, "radio_perm")->setChecked(true);
    testui::child<QPushButton>(&d, "btn_ok")->click();
    // Choosing radio_perm writes ListPerm as 1 and DoNothing as 0.
    EXPECT_EQ(config().readString(u"General"_s, u"ListPerm"_s, u"?"_s), u"1"_s);
    EXPECT_EQ(config().readString(u"General"_s, u"DoNothing"_s, u"?"_s), u"0"_s);
}

TEST_F(PreferencesDialogTest, RoomLogsAreSwitchedByTheirBox)
{
    Tform_config &d = open();
    auto *logRooms = testui::child<QCheckBox>(&d, "CheckBoxLogSalons");
    EXPECT_TRUE(logRooms->isChecked());
    EXPECT_EQ(logRooms->text(), u"Enregistrer les salons"_s);
    logRooms->setChecked(false);
    testui::child<QPushButton>(&d, "btn_ok")->click();
    EXPECT_EQ(config().readString(u"General"_s, u"EnregistreLogSalons"_s, u"?"_s), u"0"_s);
    EXPECT_FALSE(m_store.config().EnregistreLogSalons);
    // The private logs keep their own switch.
    EXPECT_TRUE(m_store.config().EnregistreLog);
}

TEST_F(PreferencesDialogTest, BusyDelayLabelFollowsTheSlider)
{
    Tform_config &d = open();
    auto *busyDelay = testui::child<QSlider>(&d, "Track_time_occupe");
    auto *busyDelayLabel = testui::child<QLabel>(&d, "lbl_time_occupe");
    busyDelay->setValue(31);
    // 31 reads Jamais, while 26 below is shown as a number of minutes.
    EXPECT_EQ(busyDelayLabel->text(), u"Jamais"_s);
    busyDelay->setValue(26);
    EXPECT_EQ(busyDelayLabel->text(), u"26 minutes"_s);
    testui::child<QToolButton>(&d, "FlatButton1")->click();
    // The help button shows exactly one message, about the busy delay.
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].startsWith(u"Si vous n'envoyez aucun méssage"_s));
}

TEST_F(PreferencesDialogTest, PersonalListRefusesBlanksAndTwins)
{
    Tform_config &d = open();
    auto *people = testui::child<QListWidget>(&d, "list_perso");
    auto *addPerson = testui::child<QPushButton>(&d, "FlatButton3");
    auto *deletePerson = testui::child<QPushButton>(&d, "FlatButton4");
    // The answers are a blank, a name and the same name again; the queue is then empty for the
    // fourth click.
    m_answers = {u"   "_s, u"bob"_s, u"bob"_s};
    for (int i = 0; i < 3; ++i)
        addPerson->click();
    addPerson->click(); // cancelled
    // The blank and the duplicate were refused and the cancel added nothing, which leaves one
    // entry.
    EXPECT_EQ(items(people), QStringList{u"bob"_s});
    EXPECT_EQ(m_asked.value(0), u"Ajouter un alias|Alias"_s);
    // With no row selected, delete does nothing.
    deletePerson->click(); // nothing selected
    EXPECT_EQ(people->count(), 1);
    people->setCurrentRow(0);
    deletePerson->click();
    EXPECT_EQ(people->count(), 0);
}

TEST_F(PreferencesDialogTest, OutOfRangeColourIsSavedUnchanged)
{
    Tform_config &d = open("[General]\r\nDefColor=42\r\n");
    // 42 matches no entry, so no colour is selected; OK must not replace the value with another.
    EXPECT_EQ(testui::child<QComboBox>(&d, "combo_color")->currentIndex(), -1);
    testui::child<QPushButton>(&d, "btn_ok")->click();
    EXPECT_EQ(config().readString(u"General"_s, u"DefColor"_s, QString()), u"42"_s);
}

TEST_F(PreferencesDialogTest, CancelDiscardsEverything)
{
    Tform_config &d = open("[General]\r\nDefColor=1\r\n");
    // The whole file is kept byte for byte, to compare with it after Cancel.
    const QByteArray before = testsupport::readFile(m_dir.filePath(u"config.qel"_s));
    testui::child<QComboBox>(&d, "combo_color")->setCurrentIndex(5);
    testui::child<QLineEdit>(&d, "text_f1")->setText(u"nouveau"_s);
    testui::child<QPushButton>(&d, "btn_annuler")->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(testsupport::readFile(m_dir.filePath(u"config.qel"_s)), before);
    EXPECT_EQ(m_store.config().DefColor, 1);
}

TEST_F(PreferencesDialogTest, SoundsShowTheStoredNameAndPlayTheirRow)
{
    ASSERT_TRUE(testsupport::writeFile(m_dir.filePath(u"sons.qel"_s),
                                       "[General]\r\nPrive=Ding.wav\r\nSalon=absent.wav\r\n"));
    Tform_config &d = open();
    auto *privateSound = testui::child<QComboBox>(&d, "Sonprive");
    EXPECT_EQ(privateSound->currentText(), u"Ding.wav"_s);
    // Ding.wav is the second name in the context's sound list, so its index is 1.
    EXPECT_EQ(privateSound->currentIndex(), 1);
    // absent.wav is not in the sound list, yet it is shown, and OK writes it back unchanged.
    EXPECT_EQ(testui::child<QComboBox>(&d, "Sonsalon")->currentText(), u"absent.wav"_s);
    // sons.qel stores no Deco value, and the combo shows Boink.wav.
    EXPECT_EQ(testui::child<QComboBox>(&d, "Sondeco")->currentText(), u"Boink.wav"_s);
    // The play button next to the room sound plays that row's current text.
    testui::child<QToolButton>(&d, "FlatSpeedButton2")->click();
    EXPECT_EQ(m_played, QStringList{u"absent.wav"_s});
    testui::child<QComboBox>(&d, "Sonnotify")->setCurrentIndex(1);
    testui::child<QPushButton>(&d, "btn_ok")->click();
    const IniFile sons(m_dir.filePath(u"sons.qel"_s));
    EXPECT_EQ(sons.readString(u"General"_s, u"Salon"_s, QString()), u"absent.wav"_s);
    EXPECT_EQ(sons.readString(u"General"_s, u"Notify"_s, QString()), u"Ding.wav"_s);
    EXPECT_EQ(m_sounds.Notify(), u"Ding.wav"_s);
}

TEST_F(PreferencesDialogTest, AFontThatIsNotInstalledIsKept)
{
    Tform_config &d = open("[General]\r\nPolice=Police Introuvable 42\r\n");
    // No installed font has this name, so nothing is selected, and the stored name is written back
    // as it was.
    EXPECT_EQ(testui::child<QComboBox>(&d, "combo_fonts")->currentIndex(), -1);
    testui::child<QPushButton>(&d, "btn_ok")->click();
    EXPECT_EQ(config().readString(u"General"_s, u"Police"_s, QString()), u"Police Introuvable 42"_s);
}

TEST_F(PreferencesDialogTest, MacrosAreAddedAndDeletedAtOnce)
{
    Tform_config &d = open();
    auto *macros = testui::child<QListWidget>(&d, "list_macro");
    auto *macroText = testui::child<QPlainTextEdit>(&d, "memo_macro");
    auto *addMacro = testui::child<QPushButton>(&d, "btn_addmacro");
    auto *deleteMacro = testui::child<QPushButton>(&d, "btn_delmacro");
    EXPECT_EQ(items(macros), (QStringList{u"date"_s, u"time"_s, u"version"_s}));
    QSignalSpy changed(&d, &Tform_config::macrosChanged);
    // The first answer is the name and the second the text; 'Salut tout' becomes the lowercase
    // name 'salut', and the text loses its outer spaces.
    m_answers = {u"Salut tout"_s, u"  Bonjour à tous  "_s};
    addMacro->click();
    EXPECT_EQ(m_asked.value(0), u"Ajout d'une nouvelle macro|Nom de la macro (sans éspaces)"_s);
    EXPECT_EQ(m_asked.value(1), u"Ajout d'une nouvelle macro|Texte renvoyé par cette commande"_s);
    EXPECT_EQ(items(macros), (QStringList{u"date"_s, u"time"_s, u"version"_s, u"salut"_s}));
    // Adding emits macrosChanged once, before any OK.
    EXPECT_EQ(changed.count(), 1);
    macros->setCurrentRow(3);
    EXPECT_EQ(macroText->toPlainText(), u"Bonjour à tous"_s);
    macros->setCurrentRow(2);
    // The built-in version macro's text is built from the 1.4.2 given to TMacros.
    EXPECT_EQ(macroText->toPlainText(), u"Orbelia v1.4.2"_s);
    // A blank name asks nothing more.
    m_asked.clear();
    m_answers = {u"  x"_s};
    addMacro->click();
    EXPECT_EQ(m_asked.size(), 1);
    // The built-in macros stay.
    macros->setCurrentRow(0);
    deleteMacro->click();
    // The first built-in row cannot be deleted; the refusal comes as one message and the list is
    // unchanged.
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_EQ(m_messages[0],
              u"Il n'est pas possible de détruire cette macro car elle fait partie intégrante de Orbelia"_s);
    macros->setCurrentRow(3);
    deleteMacro->click();
    EXPECT_EQ(items(macros), (QStringList{u"date"_s, u"time"_s, u"version"_s}));
    // Written at once, even though the dialog is cancelled.
    testui::child<QPushButton>(&d, "btn_annuler")->click();
    EXPECT_TRUE(IniFile(m_dir.filePath(u"macros.qel"_s)).readSection(u"Macros"_s).isEmpty());
    // The add and the later delete each emitted once; the refused delete emitted nothing.
    EXPECT_EQ(changed.count(), 2);
}

} // namespace
