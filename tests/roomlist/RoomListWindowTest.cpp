/*
 * Drives the room list window Tform_salons through FakeRoomListHost, which records the lines
 * written, the joins, the forced room and how often the room window was shown, so each handler can
 * be checked by what it asked of the host. The fixture points the host's data folder at a
 * temporary directory and collects UiMessages text in a list. It also replaces the window's prompt
 * and its search-results runner with lambdas, so no dialog blocks a test. Controls and actions are
 * found by object name through testui::child. The tests cover filling and counting rooms, session
 * requests, joining, forcing entry, creating rooms, favourites kept in salons.qel, searching, the
 * context menu, keeping the selection across refills, the help text and the refused close.
 */
#include "IRoomListHost.h"
#include "IniFile.h"
#include "RoomItem.h"
#include "RoomListModel.h"
#include "TOrbeListBox.h"
#include "TestSupport.h"
#include "Tform_salons.h"
#include "Tform_salons_rech.h"
#include "UiMessages.h"
#include "WidgetLookup.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// JoinRoom records "room/kind" and always returns 1; defaultRoom is always "france". The other
// overrides read or write the public fields below.
class FakeRoomListHost : public IRoomListHost
{
public:
    void WriteLn(const QString &line) override { written << line; }
    int JoinRoom(const QString &room, const QString &kind) override
    {
        joins << room + u'/' + kind;
        return 1;
    }
    QString forcedRoom() const override { return forced; }
    void setForcedRoom(const QString &room) override { forced = room; }
    QString defaultRoom() const override { return u"france"_s; }
    void showRoomWindow() override { ++shown; }
    QString dataFolder() const override { return folder; }

    QString folder;
    QStringList written;
    QStringList joins;
    QString forced;
    int shown = 0;
};

// Same five-field groups as the model tests: only the key varies, so the window's order depends on
// keys alone.
QStringList roomParams(const QStringList &keys)
{
    QStringList params;
    for (const QString &key : keys)
        params << key << u"P"_s << u"createur"_s << u"3"_s << u"0"_s;
    return params;
}

class RoomListWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The files the tests read back, such as session.qel and salons.qel, land in this
        // temporary folder, so each test starts with none.
        host.folder = dir.path() + u'/';
        // Records every message text and returns true; HelpBoxAndRefusedClose reads the help text
        // from here.
        UiMessages::setHandler([this](UiMessages::Kind, const QString &, const QString &text) {
            messages << text;
            return true;
        });
        window = std::make_unique<Tform_salons>(&host, nullptr);
        // Records each caption and prompt and returns the fixture's answer, so a test chooses what
        // the user typed; an empty answer stands for typing nothing.
        window->setAsk([this](const QString &caption, const QString &prompt) {
            asked << caption + u" / "_s + prompt;
            return answer;
        });
        // Instead of showing the results dialog, collects the key of each result item and then
        // runs onResults if a test set it, so a test can click inside the dialog while it exists.
        window->setResultsRunner([this](Tform_salons_rech &results) {
            resultKeys.clear();
            for (const QString &item : results.items())
                resultKeys << RoomItem::Key(item);
            if (onResults)
                onResults(results);
        });
    }
    // The message handler captures this fixture, so it is cleared before the fixture is destroyed;
    // otherwise a later test's messages would reach a dead object.
    void TearDown() override
    {
        window.reset();
        UiMessages::setHandler({});
    }

    // Setting the current index is what the join, force and double-click handlers read as the
    // selected room.
    void select(int row) { list_dessalons()->setCurrentIndex(list_dessalons()->model()->index(row, 0)); }
    int roomRows() const { return list_dessalons()->model()->rowCount(); }
    QString roomItem(int row) const
    {
        return list_dessalons()->model()->index(row, 0).data(RoomListModel::ItemTextRole).toString();
    }
    QString roomKey(int row) const
    {
        return list_dessalons()->model()->index(row, 0).data(RoomListModel::KeyRole).toString();
    }

    // The window's controls, by their names.
    QListView *list_dessalons() const { return testui::child<QListView>(window.get(), "list_dessalons"); }
    TOrbeListBox *list_salons_preferes() const
    {
        return testui::child<TOrbeListBox>(window.get(), "list_salons_preferes");
    }
    QLabel *lbl_nb_salons() const { return testui::child<QLabel>(window.get(), "lbl_nb_salons"); }
    QLineEdit *text_salon() const { return testui::child<QLineEdit>(window.get(), "text_salon"); }
    QLineEdit *text_rech() const { return testui::child<QLineEdit>(window.get(), "text_rech"); }
    QAction *action(const char *name) const { return testui::child<QAction>(window.get(), name); }

    QTemporaryDir dir;
    FakeRoomListHost host;
    std::unique_ptr<Tform_salons> window;
    QString answer;
    QStringList asked;
    QStringList messages;
    QStringList resultKeys;
    std::function<void(Tform_salons_rech &)> onResults;
};

// Input order Zeta, Alpha comes out as Alpha ("Alpha 3") then Zeta ("Zeta"); the count label shows
// the number of rows.
TEST_F(RoomListWindow, ListSortedByKeyWithItsCount)
{
    window->FillRoomList(roomParams({u"Zeta#0"_s, u"Alpha#3"_s}));
    ASSERT_EQ(roomRows(), 2);
    EXPECT_EQ(RoomItem::ParseRoomItem(roomItem(0)).NomAffiche, u"Alpha 3"_s);
    EXPECT_EQ(RoomItem::ParseRoomItem(roomItem(1)).NomAffiche, u"Zeta"_s);
    EXPECT_EQ(lbl_nb_salons()->text(), u"2"_s);
    // An answer without a complete group empties the list.
    window->FillRoomList({u"Zeta#0"_s, u"P"_s});
    EXPECT_EQ(roomRows(), 0);
    EXPECT_EQ(lbl_nb_salons()->text(), u"0"_s);
}

// FlatButton2Click writes "90" and FlatButton3Click writes "94" to the session, and the list then
// holds only the waiting item. Join, force and double-click on that item must not reach the host.
TEST_F(RoomListWindow, RequestsGoStraightToTheSessionAndTheWaitingItemIsNeverJoined)
{
    window->FlatButton2Click();
    window->FlatButton3Click();
    EXPECT_EQ(host.written, (QStringList{u"90"_s, u"94"_s}));
    ASSERT_EQ(roomRows(), 1);
    EXPECT_EQ(roomItem(0), RoomItem::WaitingItem());
    select(0);
    window->btn_rejoindreClick();
    window->FlatButton4Click();
    window->list_dessalonsDblClick();
    EXPECT_TRUE(host.joins.isEmpty());
    EXPECT_TRUE(host.forced.isEmpty());
    EXPECT_EQ(host.shown, 0);
}

// The rows sort as France#0 then Paris#1, so row 1 is Paris#1.
TEST_F(RoomListWindow, JoinAndForceEntry)
{
    window->FillRoomList(roomParams({u"Paris#1"_s, u"France#0"_s}));
    window->btn_rejoindreClick();
    EXPECT_TRUE(host.joins.isEmpty()) << "no selection";
    // A forced room set before a normal join is cleared by it, and the room window is shown once.
    host.forced = u"Lyon#0"_s;
    select(1);
    window->btn_rejoindreClick();
    EXPECT_EQ(host.joins, QStringList{u"Paris#1/0"_s});
    EXPECT_TRUE(host.forced.isEmpty());
    EXPECT_EQ(host.shown, 1);
    select(0);
    // Forcing entry on France#0 joins it, records it as the forced room and shows the room window
    // again.
    window->FlatButton4Click();
    EXPECT_EQ(host.joins.last(), u"France#0/0"_s);
    EXPECT_EQ(host.forced, u"France#0"_s);
    EXPECT_EQ(host.shown, 2);
    // FlatButton1Click joins the host's default room with kind 0.
    window->FlatButton1Click();
    EXPECT_EQ(host.joins.last(), u"france/0"_s);
}

// An empty name creates nothing. The private button joins with kind 1 and stores the name in
// session.qel under Creer_Salon/Text.
TEST_F(RoomListWindow, CreatePublicOrPrivateRooms)
{
    text_salon()->clear();
    window->btn_publicClick();
    EXPECT_TRUE(host.joins.isEmpty());
    text_salon()->setText(u"Mon salon"_s);
    window->btn_priveClick();
    EXPECT_EQ(host.joins, QStringList{u"Mon salon/1"_s});
    EXPECT_EQ(IniFile(dir.filePath(u"session.qel"_s)).readString(u"Creer_Salon"_s, u"Text"_s, {}),
              u"Mon salon"_s);
    // Enter in the edit acts as the public button.
    QTest::keyClick(text_salon(), Qt::Key_Return);
    EXPECT_EQ(host.joins.last(), u"Mon salon/0"_s);
    // Both creations showed the room window, so the count is 2.
    EXPECT_EQ(host.shown, 2);
}

// "=" separates key and value in an ini line, so the favourite "a=b" is stored as key "a^b" and
// shown again as "a=b" in the list.
TEST_F(RoomListWindow, FavouritesKeepEqualsSignsAsCarets)
{
    answer = u"a=b"_s;
    window->btn_addClick();
    EXPECT_EQ(asked, QStringList{u"Ajouter un salon préféré / Nom du salon"_s});
    EXPECT_TRUE(IniFile(dir.filePath(u"salons.qel"_s)).valueExists(u"Salons"_s, u"a^b"_s));
    ASSERT_EQ(list_salons_preferes()->count(), 1);
    EXPECT_EQ(list_salons_preferes()->itemText(0), u"a=b\n\na=b\n"_s);
    // An empty answer adds nothing, so the count stays 1.
    answer.clear();
    window->btn_addClick();
    EXPECT_EQ(list_salons_preferes()->count(), 1);

    list_salons_preferes()->setCurrentRow(0);
    window->btn_rejoindre_prefClick();
    EXPECT_EQ(host.joins, QStringList{u"a=b/0"_s});
    // Deleting removes both the salons.qel entry and the list item.
    window->btn_delClick();
    EXPECT_FALSE(IniFile(dir.filePath(u"salons.qel"_s)).valueExists(u"Salons"_s, u"a^b"_s));
    EXPECT_EQ(list_salons_preferes()->count(), 0);
    window->btn_delClick(); // nothing selected any more
}

// "*te?t" matches "Contest": "*" stands for any run of characters and "?" for exactly one.
TEST_F(RoomListWindow, SearchListsTheMatchingDisplayNames)
{
    window->FillRoomList(roomParams({u"Contest#0"_s, u"France#0"_s, u"France#2"_s}));
    text_rech()->setText(u"*te?t"_s);
    window->btn_rechClick();
    EXPECT_EQ(resultKeys, QStringList{u"Contest#0"_s});
    // The outer blanks are trimmed and case is ignored, so the search matches France#0's display
    // name "France" but not France#2's "France 2".
    text_rech()->setText(u"  france "_s);
    QTest::keyClick(text_rech(), Qt::Key_Return);
    EXPECT_EQ(resultKeys, QStringList{u"France#0"_s});
    EXPECT_EQ(text_rech()->text(), u"france"_s);
    // Stored before the trim (IniFile reads values without their outer blanks), reloaded with the
    // favourites.
    EXPECT_TRUE(testsupport::readFile(dir.filePath(u"session.qel"_s)).contains("Text=  france "));
    text_rech()->clear();
    window->LoadFavourites();
    EXPECT_EQ(text_rech()->text(), u"france"_s);
}

// "*" matches every room, and results come in list order. Forcing from the results joins the room
// with kind 0, records it as the forced room and accepts the dialog, without showing the room
// window.
TEST_F(RoomListWindow, ForcingEntryFromTheResultsLeavesTheRoomWindowBehind)
{
    window->FillRoomList(roomParams({u"Contest#0"_s, u"France#0"_s}));
    bool accepted = false;
    onResults = [&](Tform_salons_rech &results) {
        results.btn_forcerClick(); // no selection: only the forced room is cleared
        EXPECT_TRUE(host.joins.isEmpty());
        testui::child<QListWidget>(&results, "list_rechsalons")->setCurrentRow(0);
        results.btn_forcerClick();
        accepted = results.result() == QDialog::Accepted;
    };
    host.forced = u"Lyon#0"_s;
    text_rech()->setText(u"*"_s);
    window->btn_rechClick();
    EXPECT_EQ(resultKeys, (QStringList{u"Contest#0"_s, u"France#0"_s}));
    EXPECT_TRUE(accepted);
    EXPECT_EQ(host.forced, u"Contest#0"_s);
    EXPECT_EQ(host.joins, QStringList{u"Contest#0/0"_s});
    EXPECT_EQ(host.shown, 0);
}

// A join from the results with no selection does nothing. With a row selected it joins, keeps the
// forced room Lyon#0 and shows the room window once.
TEST_F(RoomListWindow, JoiningFromTheResultsKeepsAForcedEntry)
{
    window->FillRoomList(roomParams({u"France#0"_s}));
    onResults = [&](Tform_salons_rech &results) {
        results.btn_rejoindreClick();
        EXPECT_TRUE(host.joins.isEmpty());
        testui::child<QListWidget>(&results, "list_rechsalons")->setCurrentRow(0);
        results.btn_rejoindreClick();
    };
    host.forced = u"Lyon#0"_s;
    text_rech()->setText(u"fr*"_s);
    window->btn_rechClick();
    EXPECT_EQ(host.joins, QStringList{u"France#0/0"_s});
    EXPECT_EQ(host.forced, u"Lyon#0"_s);
    EXPECT_EQ(host.shown, 1);
}

// The window is shown and exposed so that visualRect gives real geometry for the rows.
TEST_F(RoomListWindow, ContextMenuActsOnTheItemUnderTheMouse)
{
    window->resize(640, 440);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->FillRoomList(roomParams({u"Alpha#0"_s, u"Beta#2"_s}));
    int popups = 0;
    // Replaces running the menu with a counter, so the test can check whether a menu was opened.
    window->setPopupRunner([&](QMenu &, const QPoint &) { ++popups; });
    const QRect second = list_dessalons()->visualRect(list_dessalons()->model()->index(1, 0));
    // A right click on the centre of row 1 makes it the current row and the popup index before the
    // menu opens, so the actions below apply to Beta#2.
    window->list_dessalonsMouseUp(Qt::RightButton, second.center());
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(window->popupIndex(), 1);
    EXPECT_EQ(list_dessalons()->currentIndex().row(), 1);
    action("Forcerlentre1")->trigger();
    EXPECT_EQ(host.forced, u"Beta#2"_s);
    EXPECT_EQ(host.joins, QStringList{u"Beta#2/0"_s});
    action("Ajouterlesalonauxfavoris1")->trigger();
    EXPECT_EQ(list_salons_preferes()->count(), 1);
    // The favourite added from the menu uses the display name "Beta 2", not the key.
    EXPECT_EQ(list_salons_preferes()->itemText(0), u"Beta 2\n\nBeta 2\n"_s);
    // Over no item nothing happens.
    window->list_dessalonsMouseUp(Qt::RightButton,
                                  QPoint(5, list_dessalons()->viewport()->height() - 2));
    EXPECT_EQ(popups, 1);
    window->list_dessalonsMouseUp(Qt::LeftButton, second.center());
    EXPECT_EQ(popups, 1);
}

// Each case checks that after a refill the count label matches and a double-click joins the
// previously selected room only if it is still listed.
TEST_F(RoomListWindow, ANewListKeepsTheSelectedRoomAndItsCount)
{
    struct Case {
        const char *name;
        QStringList after;
        QString selectedAfter; // empty: nothing selected, the room left
    };
    const Case cases[] = {
        {"RoomsCameBefore", {u"Alpha#0"_s, u"Beta#0"_s, u"Lyon#0"_s, u"Paris#0"_s}, u"Lyon#0"_s},
        {"SameList", {u"Paris#0"_s, u"Lyon#0"_s}, u"Lyon#0"_s},
        {"TheRoomLeft", {u"Paris#0"_s, u"Nice#0"_s}, {}},
    };
    for (const Case &c : cases) {
        window->FillRoomList(roomParams({u"Paris#0"_s, u"Lyon#0"_s}));
        // Lyon#0 sorts before Paris#0, so row 0 is Lyon#0.
        select(0);
        ASSERT_EQ(roomKey(0), u"Lyon#0"_s) << c.name;
        window->FillRoomList(roomParams(c.after));
        EXPECT_EQ(lbl_nb_salons()->text(), QString::number(c.after.size())) << c.name;
        host.joins.clear();
        window->list_dessalonsDblClick();
        EXPECT_EQ(host.joins,
                  c.selectedAfter.isEmpty() ? QStringList() : QStringList{c.selectedAfter + u"/0"_s})
            << c.name;
        // Emptying the list makes each case start from the same state.
        window->FillRoomList({});
    }
}

// FlatButton6Click sends its help text through UiMessages, where the fixture's handler records it.
TEST_F(RoomListWindow, HelpBoxAndRefusedClose)
{
    window->FlatButton6Click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(u"Vous pouvez éfféctuer des recherches complexes"_s));
    EXPECT_TRUE(messages.first().contains(u"(?).\r\n\r\nPar exemple, la recherche *te?t"_s));
    window->show();
    // close() returns false, so the window refuses to close even while shown.
    EXPECT_FALSE(window->close());
}

} // namespace
