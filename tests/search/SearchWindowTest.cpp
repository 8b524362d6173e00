/*
 * Drives the Tform_connectes window by finding its widgets, actions and timer by object name.
 * FakeSearchHost is passed for all five collaborators, with a temporary data folder. Session
 * settings are written or read through IniFile on session.qel, to check that criteria and the
 * automatic period survive. The tests simulate key presses, clicks and action triggers, then check
 * host.sent, host.calls and the list contents.
 */
#include "FakeSearchHost.h"
#include "IniFile.h"
#include "TOrbeListBox.h"
#include "Tform_connectes.h"
#include "WidgetLookup.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

class SearchWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        host.folder = dir.path() + u'/';
    }
    QTemporaryDir dir;
    FakeSearchHost host;
};

// The values are written before the window is built, so RestoreCriteria reads them. Age index 4
// shows "20 - 25 ans", the out-of-range sex 99 falls back to index 0, and TimeRefresh 50 sets the
// spin box to 50 and the timer to 50000 ms.
TEST_F(SearchWindowTest, CriteriaComeBackFromTheSessionFile)
{
    IniFile ini(dir.path() + u"/session.qel"_s);
    ASSERT_TRUE(ini.writeString(u"Connectes_Recherche"_s, u"Text"_s, u"marc"_s));
    ASSERT_TRUE(ini.writeInteger(u"Connectes_Recherche"_s, u"Type"_s, 1));
    ASSERT_TRUE(ini.writeInteger(u"Connectes_Recherche"_s, u"Age"_s, 4));
    ASSERT_TRUE(ini.writeInteger(u"Connectes_Recherche"_s, u"Sexe"_s, 99));
    ASSERT_TRUE(ini.writeFloat(u"Connectes_Recherche"_s, u"TimeRefresh"_s, 50));
    Tform_connectes w(&host, &host, &host, &host, &host);
    auto *text_rech = testui::child<QLineEdit>(&w, "text_rech");
    auto *combo_rech_type = testui::child<QComboBox>(&w, "combo_rech_type");
    auto *combo_rech_age = testui::child<QComboBox>(&w, "combo_rech_age");
    auto *combo_rech_sexe = testui::child<QComboBox>(&w, "combo_rech_sexe");
    auto *TempsRechAuto = testui::child<QSpinBox>(&w, "TempsRechAuto");
    auto *Timer_RechAuto = testui::child<QTimer>(&w, "Timer_RechAuto");
    w.RestoreCriteria();
    EXPECT_EQ(text_rech->text(), u"marc"_s);
    EXPECT_EQ(combo_rech_type->currentIndex(), 1);
    EXPECT_EQ(combo_rech_age->currentText(), u"20 - 25 ans"_s);
    EXPECT_EQ(combo_rech_sexe->currentIndex(), 0);
    EXPECT_EQ(TempsRechAuto->value(), 50);
    EXPECT_EQ(Timer_RechAuto->interval(), 50000);
}

TEST_F(SearchWindowTest, AutomaticSearchPeriodAndSwitch)
{
    Tform_connectes w(&host, &host, &host, &host, &host);
    auto *text_rech = testui::child<QLineEdit>(&w, "text_rech");
    auto *TempsRechAuto = testui::child<QSpinBox>(&w, "TempsRechAuto");
    auto *Timer_RechAuto = testui::child<QTimer>(&w, "Timer_RechAuto");
    auto *CheckRechAuto = testui::child<QCheckBox>(&w, "CheckRechAuto");
    // Changing the spin box sets the timer interval and writes TimeRefresh to session.qel at once.
    // The timer itself runs only while CheckRechAuto is checked.
    TempsRechAuto->setValue(30);
    EXPECT_EQ(Timer_RechAuto->interval(), 30000);
    EXPECT_EQ(
        IniFile(dir.path() + u"/session.qel"_s).readFloat(u"Connectes_Recherche"_s, u"TimeRefresh"_s, 0),
        30.0);
    EXPECT_FALSE(Timer_RechAuto->isActive());
    CheckRechAuto->setChecked(true);
    EXPECT_TRUE(Timer_RechAuto->isActive());
    text_rech->setText(u"ma"_s);
    // The timer slot is called directly; with age and sex at index 0 it sends -2 for both.
    w.Timer_RechAutoTimer();
    EXPECT_EQ(host.sent, QStringList{u"56\tma\t-2\t-2"_s});
    CheckRechAuto->setChecked(false);
    EXPECT_FALSE(Timer_RechAuto->isActive());
}

TEST_F(SearchWindowTest, EnterSearchesUnlessAPollIsBeingPrepared)
{
    Tform_connectes w(&host, &host, &host, &host, &host);
    auto *text_rech = testui::child<QLineEdit>(&w, "text_rech");
    auto *combo_rech_age = testui::child<QComboBox>(&w, "combo_rech_age");
    auto *combo_rech_sexe = testui::child<QComboBox>(&w, "combo_rech_sexe");
    auto *list_rech = testui::child<TOrbeListBox>(&w, "list_rech");
    w.show();
    text_rech->setText(u"a"_s);
    // Return in the text field runs the search, and the one-letter text yields only the message
    // item.
    QTest::keyClick(text_rech, Qt::Key_Return);
    ASSERT_EQ(list_rech->count(), 1);
    EXPECT_TRUE(list_rech->itemText(0).startsWith(u"Veuillez indiquer au minimum 2 lettres"_s));
    EXPECT_TRUE(host.sent.isEmpty());

    text_rech->setText(u"ab"_s);
    combo_rech_age->setCurrentIndex(10);
    combo_rech_sexe->setCurrentIndex(3);
    host.pollPreparing = true;
    QTest::keyClick(text_rech, Qt::Key_Return);
    EXPECT_TRUE(host.sent.isEmpty());
    host.pollPreparing = false;
    // Alt+S also starts the search; age index 10 and sex index 3 are sent as 10 and -1.
    QTest::keyClick(text_rech, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(host.sent, QStringList{u"56\tab\t10\t-1"_s});
    EXPECT_TRUE(w.searchPending());
    EXPECT_EQ(list_rech->itemText(0), u"Recherche en cours ...\nnull\nnull"_s);
}

TEST_F(SearchWindowTest, QuickSearchesAddRunAndErase)
{
    Tform_connectes w(&host, &host, &host, &host, &host);
    auto *text_rech = testui::child<QLineEdit>(&w, "text_rech");
    auto *combo_rech_age = testui::child<QComboBox>(&w, "combo_rech_age");
    auto *combo_rech_sexe = testui::child<QComboBox>(&w, "combo_rech_sexe");
    auto *list_id_rapide = testui::child<QListWidget>(&w, "list_id_rapide");
    w.show();
    text_rech->setText(u"x"_s);
    combo_rech_age->setCurrentIndex(10);
    combo_rech_sexe->setCurrentIndex(3);
    // Adding a quick search keeps even a one-letter text, and its list item shows the section name
    // in bold.
    w.btn_ajouterClick();
    ASSERT_EQ(list_id_rapide->count(), 1);
    EXPECT_TRUE(list_id_rapide->item(0)->text().contains(u"<b>Pseudo:x:70etplus:Inconnu</b>"_s));
    list_id_rapide->setCurrentRow(0);
    w.list_id_rapideDblClick();
    EXPECT_EQ(host.sent, QStringList{u"56\tx\t10\t-1"_s});
    // Running a quick search sends the line without the debug message that a normal search writes.
    EXPECT_TRUE(host.debug.isEmpty());
    w.btn_effacerClick();
    EXPECT_EQ(list_id_rapide->count(), 0);
}

TEST_F(SearchWindowTest, ResultsMenuAndButtons)
{
    Tform_connectes w(&host, &host, &host, &host, &host);
    auto *list_rech = testui::child<TOrbeListBox>(&w, "list_rech");
    auto *AjouterQuicknote1 = testui::child<QAction>(&w, "AjouterQuicknote1");
    auto *EffacerlaQuicknote1 = testui::child<QAction>(&w, "EffacerlaQuicknote1");
    auto *Bannir1 = testui::child<QAction>(&w, "Bannir1");
    auto *Rajoindredanslesalon1 = testui::child<QAction>(&w, "Rajoindredanslesalon1");
    auto *btn_profil = testui::child<QPushButton>(&w, "btn_profil");
    auto *Effacerlarecherche1 = testui::child<QAction>(&w, "Effacerlarecherche1");
    auto *btn_pv = testui::child<QPushButton>(&w, "btn_pv");
    auto *lbl_nb_connectes = testui::child<QLabel>(&w, "lbl_nb_connectes");
    w.show();
    host.notes.insert(u"zoe"_s);
    // Status 4 and sex 0 in this group; the "zoe" entry in host.notes makes the popup offer note
    // editing and deleting.
    w.FillSearchResults(
        {u"56:-2:-2"_s, u"7"_s, u"zoe"_s, u"4"_s, u"22"_s, u"0"_s, u"Nice"_s, u"Amis#0"_s, u"0"_s, u"0"_s});
    ASSERT_EQ(list_rech->count(), 1);
    w.preparePopup(0);
    EXPECT_EQ(AjouterQuicknote1->text(), u"Editer la Quicknote"_s);
    EXPECT_TRUE(EffacerlaQuicknote1->isEnabled());
    Bannir1->trigger();
    Rajoindredanslesalon1->trigger();
    btn_profil->click();
    EXPECT_EQ(host.calls, (QStringList{u"ban zoe"_s, u"join Amis#0"_s, u"profile zoe"_s}));
    // Clearing the search empties the list, so the buttons that follow have no selected person.
    Effacerlarecherche1->trigger();
    EXPECT_EQ(list_rech->count(), 0);
    // Without a selection the buttons do nothing.
    host.calls.clear();
    btn_pv->click();
    EXPECT_TRUE(host.calls.isEmpty());
    w.ShowNoResult();
    EXPECT_EQ(list_rech->itemText(0), u"Aucune personne ne correspond a vos critères\nnull\nnull"_s);
    // On the no-result message the popup offers adding a note and disables deleting one.
    w.preparePopup(0);
    EXPECT_EQ(AjouterQuicknote1->text(), u"Ajouter une Quicknote"_s);
    EXPECT_FALSE(EffacerlaQuicknote1->isEnabled());
    w.ShowConnectedCount(u"42"_s);
    EXPECT_EQ(lbl_nb_connectes->text(), u"42"_s);
    // Closing is refused; activation asks for the count.
    EXPECT_FALSE(w.close());
    w.focusForTab(false);
    EXPECT_EQ(host.sent.last(), u"199"_s);
    // Painting every kind of item does not fail.
    list_rech->setItemTexts({list_rech->itemText(0)});
    w.grab();
}

} // namespace
