/*
 * Widget tests for Tform_amis, the friends window, with one FakeFriendsHost passed for all four
 * host interfaces, so every line sent, log line and action lands in the fake's lists. The tests
 * drive the window through its public methods and through child widgets found by object name, then
 * compare the recorded calls. They cover the friend list with its mail and private actions, the
 * status field with its history, and the notify list's add, poll, refresh, join and remove path.
 * The notify list reads and writes NOTIFY.qel in the temporary folder.
 */
#include "FakeFriendsHost.h"
#include "TOrbeListBox.h"
#include "Tform_amis.h"
#include "WidgetLookup.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

class FriendsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        host.folder = dir.path() + u'/';
    }
    QTemporaryDir dir;
    FakeFriendsHost host;
};

TEST_F(FriendsWindowTest, FriendsListedAndTheTabMarked)
{
    // The same fake serves as all four hosts.
    Tform_amis w(&host, &host, &host, &host);
    auto *list_amis = testui::child<TOrbeListBox>(&w, "list_amis");
    auto *btn_mail = testui::child<QPushButton>(&w, "btn_mail");
    auto *btn_pv = testui::child<QPushButton>(&w, "btn_pv");
    w.show();
    w.SetFriends({u"-1"_s, u"a:0x"_s, u"b:1y"_s});
    // SetFriends alone shows no row; the row appears once UpdateFriends brings b's details.
    EXPECT_EQ(list_amis->count(), 0);
    w.UpdateFriends({u"0"_s, u"9"_s, u"b"_s, u"x"_s, u"40"_s, u"1"_s, u"Metz"_s, u"Amis#0"_s, u":-)#c ok"_s});
    ASSERT_EQ(list_amis->count(), 1);
    EXPECT_GE(host.marks, 1);
    EXPECT_TRUE(w.IsFriend(u"b"_s));
    list_amis->setCurrentRow(0);
    btn_mail->click();
    btn_pv->click();
    // The private button first asks FindPrivateWindow; because privateOpen is false, it then opens
    // a private with ident, nickname, town, sex and age.
    EXPECT_EQ(host.calls, (QStringList{u"mail b"_s, u"find 9 b"_s, u"open 9,b,Metz,1,40"_s}));
    host.calls.clear();
    w.FriendsGone({u"1"_s, u"b"_s, u"0"_s});
    EXPECT_EQ(host.calls, QStringList{u"left 9 b"_s});
    w.grab();
    // close() is expected to return false.
    EXPECT_FALSE(w.close());
}

TEST_F(FriendsWindowTest, StatusSentWithHistory)
{
    Tform_amis w(&host, &host, &host, &host);
    auto *lbl_etat = testui::child<QLabel>(&w, "lbl_etat");
    auto *text_etat = testui::child<QLineEdit>(&w, "text_etat");
    auto *btn_diffuser = testui::child<QPushButton>(&w, "btn_diffuser");
    w.show();
    w.ShowStatus(u"présent"_s);
    EXPECT_EQ(lbl_etat->text(), u"présent"_s);
    QTest::keyClick(text_etat, Qt::Key_Return);
    // Return on an empty field still sends code 84 with an empty status.
    EXPECT_EQ(host.sent, QStringList{u"84\t"_s});
    QTest::keyClick(text_etat, Qt::Key_Up);
    EXPECT_TRUE(text_etat->text().isEmpty());
    text_etat->setText(u"en pause"_s);
    btn_diffuser->click();
    EXPECT_EQ(host.sent.last(), u"84\ten pause"_s);
    // Each send also calls ReturnFromAutoBusy, so two sends give two "back".
    EXPECT_EQ(host.calls, (QStringList{u"back"_s, u"back"_s}));
    QTest::keyClick(text_etat, Qt::Key_Up);
    // The status just sent is recalled by the Up key.
    EXPECT_EQ(text_etat->text(), u"en pause"_s);
}

TEST_F(FriendsWindowTest, NotifyListAddRemovePollAndRefresh)
{
    Tform_amis w(&host, &host, &host, &host);
    auto *TimerOnAmis = testui::child<QTimer>(&w, "TimerOnAmis");
    auto *ListNotify = testui::child<TOrbeListBox>(&w, "ListNotify");
    w.show();
    w.LoadNotifyList();
    // Loading starts the poll timer at ten seconds.
    EXPECT_TRUE(TimerOnAmis->isActive());
    EXPECT_EQ(TimerOnAmis->interval(), 10000);
    // The first Ask answers "alice", so "ALICE" is then refused without regard to case. The second
    // Ask answers empty, which adds nothing, so two entries remain.
    w.setAsk([](const QString &, const QString &) { return u"alice"_s; });
    w.Btn_AjouterClick();
    w.AddToNotify(u"ALICE"_s);
    w.setAsk([](const QString &, const QString &) { return QString(); });
    w.Btn_AjouterClick();
    w.AddToNotify(u"bob"_s);
    ASSERT_EQ(ListNotify->count(), 2);
    EXPECT_EQ(testsupport::readFile(dir.path() + u"/NOTIFY.qel"_s), QByteArray("alice\r\nbob\r\n"));

    w.PollNext();
    EXPECT_EQ(host.sent, QStringList{u"56\talice\t-2\t-2"_s});
    EXPECT_TRUE(w.PollWaiting());
    w.HandlePollAnswer(
        {u"56:-2:-2"_s, u"3"_s, u"alice"_s, u"0"_s, u"25"_s, u"0"_s, u"Lyon"_s, u"Lyon#0"_s, u"0"_s, u"0"_s});
    // Handling an answer does not end the wait; ClearPollFlag does.
    w.ClearPollFlag();
    EXPECT_FALSE(w.PollWaiting());
    EXPECT_EQ(host.logs.size(), 1);
    EXPECT_TRUE(w.notifyList().entries().at(0).connected());

    // "Raffraichir" on bob while an answer is still awaited: a bounded wait, then bob is polled
    // and the turn comes back to where it was.
    w.PollNext();
    ASSERT_TRUE(w.PollWaiting());
    // Shortens the bounded wait, so the refresh returns well under the three-second check.
    w.setRefreshWait(200);
    ListNotify->setCurrentRow(1);
    QElapsedTimer clock;
    clock.start();
    w.Raffraichir1Click();
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(host.sent.last(), u"56\tbob\t-2\t-2"_s);
    EXPECT_EQ(w.notifyList().nextIndex(), 2);

    ListNotify->setCurrentRow(0);
    w.RejoindreSalon1Click();
    w.ListNotifyDblClick();
    // Joining uses the room from alice's answer, and the double click opens a private with that
    // answer's ident, nickname, town, sex and age.
    EXPECT_EQ(host.calls, (QStringList{u"join Lyon#0"_s, u"open 3,alice,Lyon,0,25"_s}));

    ListNotify->selectAll();
    w.Btn_SupprimerClick();
    EXPECT_EQ(ListNotify->count(), 0);
    // Removing every entry leaves NOTIFY.qel empty.
    EXPECT_EQ(testsupport::readFile(dir.path() + u"/NOTIFY.qel"_s), QByteArray());
    w.StopPollTimer();
    EXPECT_FALSE(TimerOnAmis->isActive());
    w.grab();
}

} // namespace
