#include "FakeSearchHost.h"
#include "IniFile.h"
#include "TOrbeListBox.h"
#include "Tform_connectes.h"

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

TEST_F(SearchWindowTest, CriteriaComeBackFromTheSessionFile)
{
    IniFile ini(dir.path() + u"/session.qel"_s);
    ASSERT_TRUE(ini.writeString(u"Connectes_Recherche"_s, u"Text"_s, u"marc"_s));
    ASSERT_TRUE(ini.writeInteger(u"Connectes_Recherche"_s, u"Type"_s, 1));
    ASSERT_TRUE(ini.writeInteger(u"Connectes_Recherche"_s, u"Age"_s, 4));
    ASSERT_TRUE(ini.writeInteger(u"Connectes_Recherche"_s, u"Sexe"_s, 99));
    ASSERT_TRUE(ini.writeFloat(u"Connectes_Recherche"_s, u"TimeRefresh"_s, 50));
    Tform_connectes w(&host, &host, &host, &host, &host);
    w.RestoreCriteria();
    EXPECT_EQ(w.text_rech->text(), u"marc"_s);
    EXPECT_EQ(w.combo_rech_type->currentIndex(), 1);
    EXPECT_EQ(w.combo_rech_age->currentText(), u"20 - 25 ans"_s);
    EXPECT_EQ(w.combo_rech_sexe->currentIndex(), 0);
    EXPECT_EQ(w.TempsRechAuto->value(), 50);
    EXPECT_EQ(w.Timer_RechAuto->interval(), 50000);
}

TEST_F(SearchWindowTest, AutomaticSearchPeriodAndSwitch)
{
    Tform_connectes w(&host, &host, &host, &host, &host);
    w.TempsRechAuto->setValue(30);
    EXPECT_EQ(w.Timer_RechAuto->interval(), 30000);
    EXPECT_EQ(
        IniFile(dir.path() + u"/session.qel"_s).readFloat(u"Connectes_Recherche"_s, u"TimeRefresh"_s, 0),
        30.0);
    EXPECT_FALSE(w.Timer_RechAuto->isActive());
    w.CheckRechAuto->setChecked(true);
    EXPECT_TRUE(w.Timer_RechAuto->isActive());
    w.text_rech->setText(u"ma"_s);
    w.Timer_RechAutoTimer();
    EXPECT_EQ(host.sent, QStringList{u"56\tma\t-2\t-2"_s});
    w.CheckRechAuto->setChecked(false);
    EXPECT_FALSE(w.Timer_RechAuto->isActive());
}

TEST_F(SearchWindowTest, EnterSearchesUnlessAPollIsBeingPrepared)
{
    Tform_connectes w(&host, &host, &host, &host, &host);
    w.show();
    w.text_rech->setText(u"a"_s);
    QTest::keyClick(w.text_rech, Qt::Key_Return);
    ASSERT_EQ(w.list_rech->count(), 1);
    EXPECT_TRUE(w.list_rech->itemText(0).startsWith(u"Veuillez indiquer au minimum 2 lettres"_s));
    EXPECT_TRUE(host.sent.isEmpty());

    w.text_rech->setText(u"ab"_s);
    w.combo_rech_age->setCurrentIndex(10);
    w.combo_rech_sexe->setCurrentIndex(3);
    host.pollPreparing = true;
    QTest::keyClick(w.text_rech, Qt::Key_Return);
    EXPECT_TRUE(host.sent.isEmpty());
    host.pollPreparing = false;
    QTest::keyClick(w.text_rech, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(host.sent, QStringList{u"56\tab\t10\t-1"_s});
    EXPECT_TRUE(w.searchPending());
    EXPECT_EQ(w.list_rech->itemText(0), u"Recherche en cours ...\nnull\nnull"_s);
}

TEST_F(SearchWindowTest, QuickSearchesAddRunAndErase)
{
    Tform_connectes w(&host, &host, &host, &host, &host);
    w.show();
    w.text_rech->setText(u"x"_s);
    w.combo_rech_age->setCurrentIndex(10);
    w.combo_rech_sexe->setCurrentIndex(3);
    w.btn_ajouterClick();
    ASSERT_EQ(w.list_id_rapide->count(), 1);
    EXPECT_TRUE(w.list_id_rapide->item(0)->text().contains(u"<b>Pseudo:x:70etplus:Inconnu</b>"_s));
    w.list_id_rapide->setCurrentRow(0);
    w.list_id_rapideDblClick();
    EXPECT_EQ(host.sent, QStringList{u"56\tx\t10\t-1"_s});
    EXPECT_TRUE(host.debug.isEmpty());
    w.btn_effacerClick();
    EXPECT_EQ(w.list_id_rapide->count(), 0);
}

TEST_F(SearchWindowTest, ResultsMenuAndButtons)
{
    Tform_connectes w(&host, &host, &host, &host, &host);
    w.show();
    host.notes.insert(u"zoe"_s);
    w.FillSearchResults(
        {u"56:-2:-2"_s, u"7"_s, u"zoe"_s, u"4"_s, u"22"_s, u"0"_s, u"Nice"_s, u"Amis#0"_s, u"0"_s, u"0"_s});
    ASSERT_EQ(w.list_rech->count(), 1);
    w.preparePopup(0);
    EXPECT_EQ(w.AjouterQuicknote1->text(), u"Editer la Quicknote"_s);
    EXPECT_TRUE(w.EffacerlaQuicknote1->isEnabled());
    w.Bannir1->trigger();
    w.Rajoindredanslesalon1->trigger();
    w.btn_profil->click();
    EXPECT_EQ(host.calls, (QStringList{u"ban zoe"_s, u"join Amis#0"_s, u"profile zoe"_s}));
    w.Effacerlarecherche1->trigger();
    EXPECT_EQ(w.list_rech->count(), 0);
    // Without a selection the buttons do nothing.
    host.calls.clear();
    w.btn_pv->click();
    EXPECT_TRUE(host.calls.isEmpty());
    w.ShowNoResult();
    EXPECT_EQ(w.list_rech->itemText(0), u"Aucune personne ne correspond a vos critères\nnull\nnull"_s);
    w.preparePopup(0);
    EXPECT_EQ(w.AjouterQuicknote1->text(), u"Ajouter une Quicknote"_s);
    EXPECT_FALSE(w.EffacerlaQuicknote1->isEnabled());
    w.ShowConnectedCount(u"42"_s);
    EXPECT_EQ(w.lbl_nb_connectes->text(), u"42"_s);
    // Closing is refused; activation asks for the count.
    EXPECT_FALSE(w.close());
    w.focusForTab(false);
    EXPECT_EQ(host.sent.last(), u"199"_s);
    // Painting every kind of item does not fail.
    w.list_rech->setItemTexts({w.list_rech->itemText(0)});
    w.grab();
}

} // namespace
