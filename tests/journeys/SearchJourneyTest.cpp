// Finding what was said: journeys on the program as its users start it (the start-up of main(), the
// demo's identity, the automatic connection) against the real orbelia-server, with other users on
// real chat connections. Lines said earlier are found through "Rechercher dans les conversations"
// and the found line opens.

#include "ChatCommands.h"
#include "ChatPeer.h"
#include "ConversationIndex.h"
#include "ConversationSearch.h"
#include "ConversationView.h"
#include "FindBar.h"
#include "IniFile.h"
#include "JourneyFixture.h"
#include "LocalServer.h"
#include "MentionsCollector.h"
#include "ProgramUnderTest.h"
#include "TCaramail.h"
#include "TMDITab.h"
#include "TestSupport.h"
#include "Tform_journal.h"
#include "Tform_main.h"
#include "Tform_mentions.h"
#include "Tform_prive.h"
#include "Tform_recherche.h"
#include "Tform_salon.h"
#include "WidgetLookup.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

using namespace Qt::StringLiterals;

namespace {


const QByteArray kSearchAccounts = "[demo]\npassword=demo\nage=30\nsex=M\ncity=Paris\n"
                             "[alice]\npassword=alice\nage=25\nsex=F\ncity=Lyon\n"
                             "[bob]\npassword=bob\nage=35\nsex=M\ncity=Nantes\n"
                             "[zelie]\npassword=zelie\nage=22\nsex=F\ncity=Brest\n"
                             "[zaza]\npassword=zaza\nage=27\nsex=F\ncity=Caen\n";

class SearchJourney : public JourneyFixture
{
protected:
    SearchJourney()
        : JourneyFixture(kSearchAccounts,
                         {u"--bots"_s, u"3"_s, u"--bot-tick"_s, u"400"_s, u"--log-level"_s, u"info"_s,
                          // the other users here talk fast
                          u"--rate-burst"_s, u"200"_s})
    {
    }

    void beforeProgramStarts() override
    {
        // A private conversation of long ago, in the log the program kept then: the first indexing
        // at start reads it.
        ASSERT_TRUE(QDir().mkpath(m_data + u"/logs"_s));
        ASSERT_TRUE(
            testsupport::writeFile(m_data + u"/logs/carole.log"_s,
                                   "** Session d\xe9marr\xe9"
                                   "e le 02/03/2025 \xe0 09:59:00 **\r\n"
                                   "[10:00:00] carole> tu as go\xfbt\xe9 la confiture de framboise ?\r\n"
                                   "[10:00:05] demo> oui, d\xe9licieuse\r\n"));
    }

    QWidget *selectedWindow() { return tabStrip()->window(tabStrip()->currentIndex()); }

    // Ctrl+Shift+F, the words typed, Enter: the search window with its answer.
    Tform_recherche *searchFor(const QString &words)
    {
        program().pressKeys(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        auto *window = qobject_cast<Tform_recherche *>(selectedWindow());
        if (!window)
            return nullptr;
        EXPECT_TRUE(program().inFront(window));
        auto *wordsEdit = testui::child<QLineEdit>(window, "edit_mots");
        wordsEdit->selectAll();
        ProgramUnderTest::typeText(wordsEdit, words);
        QTest::keyClick(wordsEdit, Qt::Key_Return);
        return window;
    }

    // The first found line of the results whose text holds a text.
    static QTreeWidgetItem *hitHolding(Tform_recherche *window, const QString &text)
    {
        auto *tree = testui::child<QTreeWidget>(window, "tree_resultats");
        for (int g = 0; g < tree->topLevelItemCount(); ++g) {
            QTreeWidgetItem *group = tree->topLevelItem(g);
            for (int i = 0; i < group->childCount(); ++i) {
                if (group->child(i)->text(0).contains(text) || group->child(i)->text(1).contains(text) ||
                    group->child(i)->data(0, Tform_recherche::LineRole).toString().contains(text))
                    return group->child(i);
            }
        }
        return nullptr;
    }
};

// A line of a room said earlier and a private line of an old log are found with Ctrl+Shift+F, and
// each found line opens with the conversation around it.
TEST_F(SearchJourney, LinesSaidEarlierAreFoundAndOpen)
{
    ChatPeer &alice = peer(u"alice"_s);
    alice.send(ChatCommands::roomMessage(u"0100"_s, u"rendez-vous au kiosque des myrtilles"_s));
    Tform_salon *room = program().room();
    QTRY_VERIFY_WITH_TIMEOUT(ProgramUnderTest::viewText(room).contains(u"kiosque des myrtilles"_s), kWait);
    // The conversation went on after it.
    for (int i = 0; i < 5; ++i)
        alice.send(ChatCommands::roomMessage(u"0100"_s, u"et ensuite on parle d'autre chose %1"_s.arg(i)));
    QTRY_VERIFY_WITH_TIMEOUT(ProgramUnderTest::viewText(room).contains(u"autre chose 4"_s), kWait);

    // The room's log keeps the line, as the preferences ask by default.
    QFile log(m_data + u"/logs/salons/France.log"_s);
    QTRY_VERIFY_WITH_TIMEOUT(log.open(QIODevice::ReadOnly) && log.readAll().contains("kiosque des myrtilles"),
                             kWait);

    Tform_recherche *search = searchFor(u"myrtilles"_s);
    ASSERT_NE(search, nullptr);
    QTreeWidgetItem *hit = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((hit = hitHolding(search, u"kiosque"_s)) != nullptr, kWait);
    testui::child<QTreeWidget>(search, "tree_resultats")->setCurrentItem(hit);
    // A picture of the program with the search window, for the notes (when asked for).
    if (const QString shot = qEnvironmentVariable("ORBELIA_SEARCH_SCREENSHOT"); !shot.isEmpty()) {
        EXPECT_TRUE(main().grab().save(shot));
    }
    QTest::mouseClick(testui::child<QPushButton>(search, "btn_ouvrir"), Qt::LeftButton);
    auto *journal = qobject_cast<Tform_journal *>(selectedWindow());
    ASSERT_NE(journal, nullptr);
    EXPECT_TRUE(program().inFront(journal));
    EXPECT_TRUE(journal->targetLine().contains(u"alice> rendez-vous au kiosque des myrtilles"_s))
        << journal->targetLine().toStdString();
    auto *journalText = testui::child<QTextEdit>(journal, "text_journal");
    EXPECT_TRUE(journalText->toPlainText().contains(u"autre chose 4"_s));
    EXPECT_TRUE(journalText->isReadOnly());

    // The old private log was indexed at start: accents folded, "gout" finds "goûté".
    search = searchFor(u"confiture gouté"_s);
    ASSERT_NE(search, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT((hit = hitHolding(search, u"framboise"_s)) != nullptr, kWait);
    testui::child<QTreeWidget>(search, "tree_resultats")->setCurrentItem(hit);
    QTest::mouseClick(testui::child<QPushButton>(search, "btn_ouvrir"), Qt::LeftButton);
    journal = qobject_cast<Tform_journal *>(selectedWindow());
    ASSERT_NE(journal, nullptr);
    EXPECT_TRUE(journal->targetLine().contains(u"framboise"_s));
    EXPECT_TRUE(testui::child<QTextEdit>(journal, "text_journal")->toPlainText().contains(u"délicieuse"_s));
}

// Tab in the room's input completes the nickname being typed, the latest speaker first, and Tab
// again gives the next one.
TEST_F(SearchJourney, TabCompletesNicknamesOfTheRoomLatestSpeakerFirst)
{
    ChatPeer &zelie = peer(u"zelie"_s);
    ChatPeer &zaza = peer(u"zaza"_s);
    Tform_salon *room = program().room();
    QTRY_VERIFY_WITH_TIMEOUT(
        room->completableNicks().contains(u"zaza"_s) && room->completableNicks().contains(u"zelie"_s), kWait);
    zelie.send(ChatCommands::roomMessage(u"0100"_s, u"salut tout le monde"_s));
    QTRY_VERIFY_WITH_TIMEOUT(ProgramUnderTest::viewText(room).contains(u"salut tout le monde"_s), kWait);
    zaza.send(ChatCommands::roomMessage(u"0100"_s, u"coucou"_s));
    QTRY_VERIFY_WITH_TIMEOUT(ProgramUnderTest::viewText(room).contains(u"coucou"_s), kWait);

    // The user brings the program to the front and clicks in the input.
    main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main(), kWait));
    auto *input = testui::child<ChatInputLine>(room, "text_envoi");
    program().click(input);
    QTRY_VERIFY_WITH_TIMEOUT(input->hasFocus(), kWait);
    ProgramUnderTest::typeText(input, u"z"_s);
    QTest::keyClick(input, Qt::Key_Tab);
    EXPECT_EQ(input->text(), u"zaza: "_s);
    EXPECT_TRUE(input->hasFocus()) << "Tab completes instead of moving the focus";
    QTest::keyClick(input, Qt::Key_Tab);
    EXPECT_EQ(input->text(), u"zelie: "_s);
    ProgramUnderTest::typeText(input, u"merci z"_s);
    QTest::keyClick(input, Qt::Key_Tab);
    EXPECT_EQ(input->text(), u"zelie: merci zaza "_s);
}

// Ctrl+F in the room finds every occurrence of the conversation, those that left the view too.
TEST_F(SearchJourney, CtrlFCountsMatchesBeyondTheView)
{
    Tform_salon *room = program().room();
    ConversationView *view = testui::child<ConversationView>(room, "rich_salon");
    view->setMaxMessages(20);
    ChatPeer &alice = peer(u"alice"_s);
    constexpr int kLines = 40;
    for (int i = 0; i < kLines; ++i)
        alice.send(ChatCommands::roomMessage(u"0100"_s, u"groseille numero %1"_s.arg(i)));
    QTRY_VERIFY_WITH_TIMEOUT(
        ProgramUnderTest::viewText(room).contains(u"groseille numero %1"_s.arg(kLines - 1)), kWait);

    program().click(testui::child<ChatInputLine>(room, "text_envoi"));
    program().pressKeys(Qt::Key_F, Qt::ControlModifier);
    FindBar *bar = testui::child<FindBar>(room, "find_bar");
    auto *edit_chercher = testui::child<QLineEdit>(bar, "edit_chercher");
    auto *check_casse = testui::child<QCheckBox>(bar, "check_casse");
    auto *label_compte = testui::child<QLabel>(bar, "label_compte");
    ASSERT_TRUE(bar->isVisible());
    EXPECT_TRUE(edit_chercher->hasFocus());
    ProgramUnderTest::typeText(edit_chercher, u"GROSEILLE numero 1"_s);
    // 1, 10..19: eleven lines, case ignored.
    EXPECT_EQ(bar->finder().count(), 11);
    EXPECT_EQ(label_compte->text(), u"11 sur 11"_s);
    QTest::mouseClick(check_casse, Qt::LeftButton);
    EXPECT_EQ(label_compte->text(), u"Aucun résultat"_s);
    QTest::mouseClick(check_casse, Qt::LeftButton);
    // The oldest occurrence had left the view: "Suivant" goes round to it and brings it back.
    ASSERT_LT(bar->finder().matches().first().id, view->windowFirst());
    QTest::mouseClick(testui::child<QToolButton>(bar, "btn_suivant"), Qt::LeftButton);
    EXPECT_EQ(label_compte->text(), u"1 sur 11"_s);
    const TFindMatch first = *bar->finder().currentMatch();
    EXPECT_TRUE(view->messagesOnScreen().contains(first.id));
    EXPECT_TRUE(view->selectedText().contains(u"groseille numero 1"_s))
        << view->selectedText().toStdString();
    // Every occurrence is marked, in the view or not.
    int marked = 0;
    for (const auto &ranges : view->foundRanges())
        marked += int(ranges.size());
    EXPECT_EQ(marked, 11);
}

// A conversation the user is not in counts what arrives on its tab; back in it, a line marks the
// first message not seen, and answering ends both.
TEST_F(SearchJourney, UnreadCountOnTheTabAndTheMarkerWhenSwitching)
{
    ChatPeer &alice = peer(u"alice"_s);
    const QString demo = main().Caramail()->Identity().ChatID();
    Tform_salon *room = program().room();
    TMDITab *tabs = tabStrip();
    const int roomTab = tabs->indexOfWidget(room);

    // A private conversation that comes in behind the room.
    alice.send(ChatCommands::privateMessage(demo, u"0100"_s, u"tu es là ?"_s));
    Tform_prive *pv = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((pv = program().privateWith(u"alice"_s)) != nullptr, kWait);
    EXPECT_TRUE(program().inFront(room));
    alice.send(ChatCommands::privateMessage(demo, u"0100"_s, u"il y a quelqu'un ?"_s));
    alice.send(ChatCommands::privateMessage(demo, u"0100"_s, u"ohé"_s));
    const int pvTab = tabs->indexOfWidget(pv);
    QTRY_VERIFY_WITH_TIMEOUT(tabs->tabCaption(pvTab).endsWith(u"(3)"_s), kWait);

    program().clickTab(pvTab);
    EXPECT_TRUE(program().inFront(pv));
    ConversationView *pvView = testui::child<ConversationView>(pv, "rich_prive");
    const qint64 marker = pvView->unreadMarker();
    ASSERT_GE(marker, 0);
    EXPECT_TRUE(pvView->model()->message(marker).plainText().contains(u"tu es là ?"_s));
    EXPECT_TRUE(tabs->tabCaption(pvTab).endsWith(u"(3)"_s));
    program().typeLine(pv, u"oui, me voilà"_s);
    EXPECT_EQ(pvView->unreadMarker(), -1);
    EXPECT_FALSE(tabs->tabCaption(pvTab).contains(u"("_s)) << tabs->tabCaption(pvTab).toStdString();

    // The room, left for the private window, counts the room's lines.
    alice.send(ChatCommands::roomMessage(u"0100"_s, u"quelqu'un dans le salon ?"_s));
    QTRY_VERIFY_WITH_TIMEOUT(tabs->tabCaption(roomTab).contains(u"("_s), kWait);
    program().clickTab(roomTab);
    ConversationView *roomView = testui::child<ConversationView>(room, "rich_salon");
    EXPECT_GE(roomView->unreadMarker(), 0);
    program().typeLine(room, u"moi"_s);
    EXPECT_EQ(roomView->unreadMarker(), -1);
    EXPECT_FALSE(tabs->tabCaption(roomTab).contains(u" ("_s)) << tabs->tabCaption(roomTab).toStdString();
}

// Room lines naming the user or a highlight word are listed under "Mentions"; one opens the room at
// its line.
TEST_F(SearchJourney, MentionsOfTheNicknameAndHighlightWordsOpenTheRoomAtTheLine)
{
    IniFile config(m_data + u"/config.qel"_s);
    ASSERT_TRUE(config.writeString(u"General"_s, u"MotsSurlignes"_s, u"concert*; pique-nique"_s));
    main().Mentions()->reloadWords(); // as saving the preferences does
    ChatPeer &alice = peer(u"alice"_s);
    Tform_salon *room = program().room();
    alice.send(ChatCommands::roomMessage(u"0100"_s, u"Demo, tu viens ce soir ?"_s));
    alice.send(ChatCommands::roomMessage(u"0100"_s, u"il y a les concerts du parc"_s));
    alice.send(ChatCommands::roomMessage(u"0100"_s, u"rien qui te concerne"_s));
    QTRY_VERIFY_WITH_TIMEOUT(ProgramUnderTest::viewText(room).contains(u"rien qui te concerne"_s), kWait);
    // Lines pushed the first ones out of the view.
    ConversationView *view = testui::child<ConversationView>(room, "rich_salon");
    view->setMaxMessages(20);
    for (int i = 0; i < 30; ++i)
        alice.send(ChatCommands::roomMessage(u"0100"_s, u"bavardage %1"_s.arg(i)));
    QTRY_VERIFY_WITH_TIMEOUT(ProgramUnderTest::viewText(room).contains(u"bavardage 29"_s), kWait);

    program().pressKeys(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    auto *window = qobject_cast<Tform_mentions *>(selectedWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(program().inFront(window));
    auto *tree = testui::child<QTreeWidget>(window, "tree_mentions");
    QTreeWidgetItem *concert = nullptr;
    bool nickname = false;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = tree->topLevelItem(i);
        EXPECT_FALSE(item->text(3).contains(u"concerne"_s)) << "a word matches whole";
        nickname = nickname || item->text(3) == u"Demo, tu viens ce soir ?"_s;
        if (item->text(3) == u"il y a les concerts du parc"_s) {
            concert = item;
            EXPECT_EQ(item->text(1), room->roomName());
            EXPECT_EQ(item->text(2), u"alice"_s);
        }
    }
    EXPECT_TRUE(nickname);
    ASSERT_NE(concert, nullptr);
    tree->setCurrentItem(concert);
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_TRUE(program().inFront(room));
    const QList<qint64> shown = view->messagesOnScreen();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(
        view->model()->message(shown.first()).plainText().contains(u"concerts du parc"_s));
}

} // namespace
