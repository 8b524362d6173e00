/*
 * Drives Tform_infos, the protection lists window, against one FakeInfosHost serving all four of
 * its interfaces, calling its handlers directly and checking what reaches the host. The fixture
 * points the host's data folder at a temporary directory and records UI messages instead of
 * showing them. It also replaces the window's prompt and URL opener with recorders, so no dialog
 * or browser appears. open() calls LoadLists, so every test starts with the lists already read
 * from the host.
 */
#include "FakeInfosHost.h"
#include "IniFile.h"
#include "LinkPolicy.h"
#include "TestSupport.h"
#include "Tform_infos.h"
#include "UiMessages.h"
#include "WidgetLookup.h"

#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Reads item texts in row order so a list's contents compare as one QStringList.
QStringList texts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

class InfosWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The window reads this folder through dataFolder(); the scripts test creates its Scripts
        // subfolders inside it.
        host.folder = dir.path() + u'/';
        // Every message is recorded and reported as handled; TearDown clears the handler so later
        // tests do not write into a destroyed fixture.
        UiMessages::setHandler([this](UiMessages::Kind, const QString &, const QString &text) {
            messages << text;
            return true;
        });
    }
    void TearDown() override { UiMessages::setHandler({}); }

    std::unique_ptr<Tform_infos> open()
    {
        auto window = std::make_unique<Tform_infos>(&host, &host, &host, &host);
        // Each prompt is recorded as "caption / prompt" and answered with the test's answer field;
        // an empty answer adds nothing, as the add tests show.
        window->setAsk([this](const QString &caption, const QString &prompt) {
            asked << caption + u" / "_s + prompt;
            return answer;
        });
        window->setOpenUrl([this](const QUrl &url) { opened << url.toString(); });
        window->LoadLists();
        return window;
    }

    QTemporaryDir dir;
    FakeInfosHost host;
    QString answer;
    QStringList asked;
    QStringList opened;
    QStringList messages;
};

TEST_F(InfosWindow, BansPageShownFirstAndListsLoaded)
{
    host.banList = {u"bob"_s, u"*spam*"_s};
    host.spamList = {u"*casino*"_s};
    auto window = open();
    auto *Controls = testui::child<QTabWidget>(window.get(), "Controls");
    EXPECT_EQ(Controls->tabText(Controls->currentIndex()), u"Bannis"_s);
    EXPECT_EQ(texts(testui::child<QListWidget>(window.get(), "list_bannis")), (QStringList{u"bob"_s, u"*spam*"_s}));
    EXPECT_EQ(texts(testui::child<QListWidget>(window.get(), "List_AntiSpam")), QStringList{u"*casino*"_s});
    // The session's lists change: the window shows them again, keeping the row chosen.
    testui::child<QListWidget>(window.get(), "list_bannis")->setCurrentRow(1);
    host.banList = {u"bob"_s, u"*spam*"_s, u"eve"_s};
    // ShowLists rereads the host's lists and keeps the current row, so row 1 stays chosen after a
    // third ban appears.
    window->ShowLists();
    EXPECT_EQ(texts(testui::child<QListWidget>(window.get(), "list_bannis")),
              (QStringList{u"bob"_s, u"*spam*"_s, u"eve"_s}));
    EXPECT_EQ(testui::child<QListWidget>(window.get(), "list_bannis")->currentRow(), 1);
}

TEST_F(InfosWindow, NoSoundOrMarkWhileTabSelected)
{
    auto window = open();
    host.tabSelected = true;
    window->LogLine(u"Connexion de bob"_s, 30, true);
    EXPECT_FALSE(window->activityFlag());
    EXPECT_EQ(host.sounds, 0);
    EXPECT_EQ(host.repaints, 0);

    host.tabSelected = false;
    window->LogLine(u"Connexion de eve"_s, 30, false);
    EXPECT_FALSE(window->activityFlag());
    EXPECT_EQ(host.sounds, 0);
    window->LogLine(u"Connexion de eve"_s, 30, true);
    EXPECT_TRUE(window->activityFlag());
    EXPECT_EQ(host.sounds, 1);
    EXPECT_EQ(host.repaints, 1);
}

TEST_F(InfosWindow, LinkClickOpensOnlyAllowedSchemes)
{
    auto window = open();
    window->LogLine(u"Voir www.exemple.fr"_s, 24, false);
    // Only the http link reaches the opener; the file: link is refused, with LinkPolicy's refusal
    // text shown once through UiMessages.
    window->Rich_InfosJump(u"http://www.exemple.fr"_s);
    EXPECT_EQ(opened, QStringList{u"http://www.exemple.fr"_s});
    window->Rich_InfosJump(u"file:///etc/passwd"_s);
    EXPECT_EQ(opened.size(), 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first(), LinkPolicy::refusalText());
}

TEST_F(InfosWindow, RemovingABanAsksTheSessionWithTheRowAndTellsAFailure)
{
    host.banList = {u"bob"_s, u"*x*"_s, u"eve"_s};
    auto window = open();
    auto *list_bannis = testui::child<QListWidget>(window.get(), "list_bannis");
    list_bannis->setCurrentRow(1);
    // The window hands the selected row to RemoveBan and drops that entry from its own list. Once
    // host.error is set, the next removal shows that text as a message.
    window->SupBannisClick();
    EXPECT_EQ(host.removedRows, QList<int>{1});
    EXPECT_EQ(texts(list_bannis), (QStringList{u"bob"_s, u"eve"_s}));
    EXPECT_TRUE(messages.isEmpty());
    host.error = u"Impossible d'enregistrer le fichier BANS.qel."_s;
    list_bannis->setCurrentRow(0);
    window->SupBannisClick();
    EXPECT_EQ(messages, QStringList{host.error});
}

TEST_F(InfosWindow, DeleteWithoutSelectionDoesNothing)
{
    host.banList = {u"bob"_s};
    host.spamList = {u"spam"_s};
    auto window = open();
    auto *list_bannis = testui::child<QListWidget>(window.get(), "list_bannis");
    // With no current row both delete handlers return without calling the host, so both lists stay
    // as they were.
    list_bannis->clearSelection();
    list_bannis->setCurrentRow(-1);
    window->SupBannisClick();
    window->ButtonSupSpamClick();
    EXPECT_EQ(host.banList, QStringList{u"bob"_s});
    EXPECT_EQ(host.spamList, QStringList{u"spam"_s});
}

TEST_F(InfosWindow, SpamWordsAskedAddedAndRemoved)
{
    host.spamList = {u"spam"_s};
    auto window = open();
    auto *List_AntiSpam = testui::child<QListWidget>(window.get(), "List_AntiSpam");
    answer = QString();
    // An empty answer is asked for but adds nothing; a non-empty one goes through AddSpamWord and
    // appears at the end of the list.
    window->ButtonAddSpamClick();
    EXPECT_EQ(asked, QStringList{u"Ajouter un mot interdit / Mot à ajouter"_s});
    EXPECT_EQ(host.spamList, QStringList{u"spam"_s});
    answer = u"*casino*"_s;
    window->ButtonAddSpamClick();
    EXPECT_EQ(texts(List_AntiSpam), (QStringList{u"spam"_s, u"*casino*"_s}));
    List_AntiSpam->setCurrentRow(0);
    window->ButtonSupSpamClick();
    EXPECT_EQ(texts(List_AntiSpam), QStringList{u"*casino*"_s});
}

TEST_F(InfosWindow, AddBanAsksAndHandsTheAnswerToTheMainWindow)
{
    auto window = open();
    auto *list_bannis = testui::child<QListWidget>(window.get(), "list_bannis");
    answer = QString();
    // The answer goes to the main window's AddBan and is not listed until ShowLists rereads
    // banList, which the test fills by hand.
    window->btn_AjouterBannisClick();
    EXPECT_TRUE(host.bans.isEmpty());
    answer = u"tro*"_s;
    window->btn_AjouterBannisClick();
    EXPECT_EQ(host.bans, QStringList{u"tro*"_s});
    EXPECT_EQ(asked.first(),
              u"Ajouter le pseudo de la personne à bannir / Pseudo à ajouter\r(Vous pouvez utiliser "
              u"des wildcards (* et ?))"_s);
    host.banList = {u"tro*"_s};
    window->ShowLists();
    EXPECT_EQ(texts(list_bannis), QStringList{u"tro*"_s});
}

TEST_F(InfosWindow, AllowStopsIgnoringAndDropsTheEntry)
{
    host.ignores = {u"bob"_s, u"eve"_s};
    auto window = open();
    auto *list_ignores = testui::child<QListWidget>(window.get(), "list_ignores");
    window->RefreshIgnores();
    EXPECT_EQ(texts(list_ignores), (QStringList{u"bob"_s, u"eve"_s}));
    list_ignores->setCurrentRow(1);
    // "eve" is still ignored by the host, so this click toggles her off there and removes her row.
    window->btn_autoriserClick();
    EXPECT_EQ(host.ignores, QStringList{u"bob"_s});
    EXPECT_EQ(texts(list_ignores), QStringList{u"bob"_s});

    // Already un-ignored elsewhere: the entry goes, nothing is toggled.
    host.ignores.clear();
    list_ignores->setCurrentRow(0);
    window->btn_autoriserClick();
    EXPECT_EQ(host.toggled, QStringList{u"eve"_s});
    EXPECT_EQ(list_ignores->count(), 0);
}

TEST_F(InfosWindow, ScriptsListedWithTheirStartupFlag)
{
    // Only Bienvenue gets a script.ini, with General/Startup true. The list puts anti-flood before
    // Bienvenue, which plain code-point order would not do. Each check state mirrors the script's
    // flag, and a missing file reads as unchecked.
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"Scripts/Bienvenue"_s));
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"Scripts/anti-flood"_s));
    IniFile bienvenue(dir.filePath(u"Scripts/Bienvenue/script.ini"_s));
    ASSERT_TRUE(bienvenue.writeBool(u"General"_s, u"Startup"_s, true));
    auto window = open();
    auto *Script_ListBox = testui::child<QListWidget>(window.get(), "Script_ListBox");
    auto *Dmarrageautomatique1 = testui::child<QAction>(window.get(), "Dmarrageautomatique1");
    ASSERT_EQ(texts(Script_ListBox), (QStringList{u"anti-flood"_s, u"Bienvenue"_s}));
    EXPECT_EQ(Script_ListBox->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(Script_ListBox->item(1)->checkState(), Qt::Checked);

    // Without a selection the popup does nothing.
    Script_ListBox->setCurrentRow(-1);
    // The popup sets the action's check from the selected script's flag; with no row the action
    // stays unchecked and the click writes no script.ini.
    window->ScriptPopupPopup();
    EXPECT_FALSE(Dmarrageautomatique1->isChecked());
    window->Dmarrageautomatique1Click();
    EXPECT_FALSE(QFile::exists(dir.filePath(u"Scripts/anti-flood/script.ini"_s)));

    Script_ListBox->setCurrentRow(0);
    window->ScriptPopupPopup();
    EXPECT_FALSE(Dmarrageautomatique1->isChecked());
    // The click flips the selected script's flag: anti-flood gets a script.ini with Startup true
    // and its row becomes checked. For Bienvenue, the flag that was true is written back as false.
    window->Dmarrageautomatique1Click();
    EXPECT_TRUE(IniFile(dir.filePath(u"Scripts/anti-flood/script.ini"_s))
                    .readBool(u"General"_s, u"Startup"_s, false));
    EXPECT_EQ(Script_ListBox->item(0)->checkState(), Qt::Checked);
    Script_ListBox->setCurrentRow(1);
    window->ScriptPopupPopup();
    EXPECT_TRUE(Dmarrageautomatique1->isChecked());
    window->Dmarrageautomatique1Click();
    EXPECT_FALSE(bienvenue.readBool(u"General"_s, u"Startup"_s, true));
}

TEST_F(InfosWindow, ClosingIsRefused)
{
    auto window = open();
    window->show();
    // close() returns false and the shown window stays visible.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
}

} // namespace
