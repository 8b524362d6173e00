#include "ChatCommands.h"
#include "CommandDispatcher.h"
#include "EndToEndClient.h"
#include "LocalServer.h"
#include "RoomListModel.h"
#include "TCaramail.h"
#include "Tform_main.h"
#include "Tform_salons.h"
#include "UiMessages.h"
#include "WidgetLookup.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

Tform_salons *roomList(Tform_main &window)
{
    return qobject_cast<Tform_salons *>(window.SessionWindow(TChildKind::RoomList));
}

QStringList roomKeys(Tform_salons *rooms)
{
    QStringList keys;
    if (rooms) {
        const QAbstractItemModel *model = testui::child<QListView>(rooms, "list_dessalons")->model();
        for (int row = 0; row < model->rowCount(); ++row)
            keys << model->index(row, 0).data(RoomListModel::KeyRole).toString();
    }
    return keys;
}

bool selectRoom(Tform_salons *rooms, const QString &key)
{
    const int row = static_cast<int>(roomKeys(rooms).indexOf(key));
    if (row < 0)
        return false;
    auto *list = testui::child<QListView>(rooms, "list_dessalons");
    list->setCurrentIndex(list->model()->index(row, 0));
    return true;
}

} // namespace

// With room instances of one member, Demo gets the permanent rooms after login (ListPerm is on by
// default), creates a public room, and Alice, whose ListPerm is off, gets the public rooms with it.
// Demo double-clicks a room to join it. Then Demo forces entry into the room Alice sits in: the
// service places him elsewhere, the join is repeated on the forced-entry timer, and he gets in as
// soon as Alice leaves.
TEST(RoomListEndToEndTest, ListsJoinAndForcedEntry)
{
    QTemporaryDir demoDir;
    QTemporaryDir aliceDir;
    ASSERT_TRUE(demoDir.isValid() && aliceDir.isValid());
    LocalServer server;
    QString error;
    ASSERT_TRUE(server.start(
        &error, {u"--bots"_s, u"0"_s, u"--room-capacity"_s, u"1"_s, u"--log-level"_s, u"info"_s}))
        << error.toStdString();
    ASSERT_TRUE(EndToEndClient::prepareFolder(demoDir.path(), server, u"demo"_s));
    ASSERT_TRUE(EndToEndClient::prepareFolder(aliceDir.path(), server, u"alice"_s, u"Homme"_s,
                                              "[General]\r\nListPerm=0\r\n"));
    QStringList messages;
    UiMessages::setHandler([&messages](UiMessages::Kind, const QString &, const QString &text) {
        messages.append(text);
        return true;
    });
    auto joins = [&server](const QString &who, const QString &room) {
        return server.countMatches(u"join [^ ]+ \\("_s + who + u"\\) -> "_s +
                                   QRegularExpression::escape(room) + u"(?![0-9])"_s);
    };

    // Demo: the permanent rooms arrive after login.
    auto demo = EndToEndClient::open(demoDir.path(), u"demo"_s, EndToEndClient::Sounds::Off);
    demo->show();
    QTRY_VERIFY_WITH_TIMEOUT(server.countMatches(u"join [^ ]+ \\(demo\\)"_s) == 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(roomKeys(roomList(*demo)).contains(u"Paris#0"_s), 10000);
    Tform_salons *demoRooms = roomList(*demo);
    const QStringList permanent = roomKeys(demoRooms);
    EXPECT_EQ(permanent.size(), 8) << permanent.join(u", "_s).toStdString();
    EXPECT_EQ(testui::child<QLabel>(demoRooms, "lbl_nb_salons")->text(), QString::number(permanent.size()));

    // Demo creates a public room of his own.
    testui::child<QLineEdit>(demoRooms, "text_salon")->setText(u"Cafe"_s);
    demoRooms->btn_publicClick();
    QTRY_COMPARE_WITH_TIMEOUT(joins(u"demo"_s, u"Cafe#0"_s), 1, 10000);

    // Alice (ListPerm off) gets the public rooms: Demo's room is among them.
    auto alice = EndToEndClient::open(aliceDir.path(), u"alice"_s, EndToEndClient::Sounds::Off);
    alice->show();
    QTRY_VERIFY_WITH_TIMEOUT(roomKeys(roomList(*alice)).contains(u"Cafe#0"_s), 30000);
    EXPECT_FALSE(permanent.contains(u"Cafe#0"_s));

    // A double click in Demo's list joins that room.
    ASSERT_TRUE(selectRoom(demoRooms, u"Lyon#0"_s));
    demoRooms->list_dessalonsDblClick();
    QTRY_COMPARE_WITH_TIMEOUT(joins(u"demo"_s, u"Lyon#0"_s), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(testui::child<QLabel>(demo.get(), "StatusPanel6")->text(), u"Salon : Lyon"_s, 5000);

    // Alice sits in Paris#0, which holds one member.
    alice->JoinRoom(u"Paris#0"_s, u"0"_s);
    QTRY_COMPARE_WITH_TIMEOUT(joins(u"alice"_s, u"Paris#0"_s), 1, 10000);

    // Demo forces his entry: the service places him in another instance, and the join is repeated.
    EXPECT_EQ(demo->Forcer_timer()->interval(), 3000);
    demo->Forcer_timer()->setInterval(200);
    ASSERT_TRUE(selectRoom(demoRooms, u"Paris#0"_s));
    demoRooms->FlatButton4Click();
    EXPECT_EQ(demo->Dispatcher().forcedRoom(), u"Paris#0"_s);
    QTRY_VERIFY_WITH_TIMEOUT(joins(u"demo"_s, u"Paris#1"_s) >= 2, 15000);
    EXPECT_EQ(joins(u"demo"_s, u"Paris#0"_s), 0);
    EXPECT_FALSE(demo->Dispatcher().forcedRoom().isEmpty());

    // Alice leaves: the next attempt gets Demo in, and the forced entry ends.
    alice->JoinRoom(u"Marseille#0"_s, u"0"_s);
    QTRY_COMPARE_WITH_TIMEOUT(joins(u"demo"_s, u"Paris#0"_s), 1, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(demo->Dispatcher().forcedRoom().isEmpty(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(testui::child<QLabel>(demo.get(), "StatusPanel6")->text(), u"Salon : Paris"_s, 5000);
    // A status sent now comes back after every line sent before it: then the service has seen (and
    // logged) every join; with no forced room, the forcer's ticks send no other.
    const auto roundTrip = [&](const QString &status) {
        demo->Dispatcher().SendLine(ChatCommands::setStatus(status));
        QTRY_COMPARE_WITH_TIMEOUT(demo->Caramail()->Identity().Status(), status, 5000);
        ASSERT_TRUE(server.catchUpWithLog());
    };
    roundTrip(u"entrée"_s);
    const int attempts = joins(u"demo"_s, u"Paris#1"_s);
    EXPECT_TRUE(demo->Dispatcher().forcedRoom().isEmpty());
    for (int i = 0; i < 40; ++i)
        demo->Dispatcher().Forcer_timerTimer();
    roundTrip(u"dedans"_s);
    EXPECT_EQ(joins(u"demo"_s, u"Paris#1"_s), attempts) << "the joins stop once Demo is in";
    EXPECT_EQ(joins(u"demo"_s, u"Paris#0"_s), 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u" | "_s).toStdString();

    alice.reset();
    demo.reset();
    UiMessages::setHandler({});
}
