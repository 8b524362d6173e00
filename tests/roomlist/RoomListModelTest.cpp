/*
 * Checks that RoomListModel turns a flat list of strings into one row per complete five-field
 * group, sorted by key. CheckedRooms puts a QAbstractItemModelTester on each model it owns and
 * routes the tester's "FAIL!" warnings into a global list, so a test can assert that every signal
 * the model sent followed Qt's model rules. The parameterised fill cases cover ordering by case,
 * accents and numbers, partial groups and repeated keys. The other tests compare row roles with
 * RoomItem's item text, check the waiting item, and check that a new list is one layout change
 * that persistent indexes survive. A last test sorts ten thousand rooms.
 */
#include "RoomListModel.h"
#include "RoomItem.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds one five-field group per key, with fixed values after the key: {"A#0","B#0"} gives ten
// strings. Only the keys differ, so row order depends on the keys alone.
QStringList listOf(const QStringList &keys)
{
    QStringList params;
    for (const QString &key : keys)
        params << key << u"P"_s << u"createur"_s << u"3"_s << u"0"_s;
    return params;
}

// Reads KeyRole row by row in view order, so comparing the result with an expected list checks
// both which rooms are shown and their order.
QStringList rowKeys(const RoomListModel &model)
{
    QStringList keys;
    for (int row = 0; row < model.rowCount(); ++row)
        keys << model.index(row, 0).data(RoomListModel::KeyRole).toString();
    return keys;
}

// Warnings of QAbstractItemModelTester, which checks every signal the model gives against Qt's rules.
QStringList g_roomTesterFailures;
// Only messages beginning with "FAIL!" are kept; any other message is dropped while this handler
// is installed.
void recordRoomTesterFailure(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.startsWith(u"FAIL!"_s))
        g_roomTesterFailures.append(message);
}

class CheckedRooms
{
public:
    // model is declared before m_tester, so it is built first and the tester is given a
    // constructed model; swapping the two fields would break this.
    CheckedRooms()
        : m_tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning)
    {
        // Clearing here keeps failures recorded for an earlier model out of this test's
        // assertions.
        g_roomTesterFailures.clear();
        // The previous handler is kept so the destructor can put it back.
        m_handler = qInstallMessageHandler(recordRoomTesterFailure);
    }
    ~CheckedRooms() { qInstallMessageHandler(m_handler); }
    RoomListModel model;

private:
    QAbstractItemModelTester m_tester;
    QtMessageHandler m_handler = nullptr;
};

// params are the raw fields given to setRooms; keys are the row keys expected, in order.
struct RoomsCase {
    const char *name;
    QStringList params;
    QStringList keys;
};

// Lets gtest print a failing case by its name instead of by the bytes of the struct.
void PrintTo(const RoomsCase &c, std::ostream *os)
{
    *os << c.name;
}

class RoomListModelFill : public ::testing::TestWithParam<RoomsCase>
{
};

TEST_P(RoomListModelFill, CompleteGroupsInTheNameOrderOfTheirKeys)
{
    CheckedRooms rooms;
    rooms.model.setRooms(GetParam().params);
    EXPECT_EQ(rowKeys(rooms.model), GetParam().keys);
    // roomCount must match the number of rows here, because none of these lists has a waiting
    // item.
    EXPECT_EQ(rooms.model.roomCount(), GetParam().keys.size());
    EXPECT_TRUE(g_roomTesterFailures.isEmpty()) << g_roomTesterFailures.join(u'\n').toStdString();
}

// In "TrailingPartialGroupDropped" seven fields make one group of five and the two left over are
// ignored. "AccentsAfterTheLetters" puts Léa between Lea and Lili. "NumbersInTheirOrder" puts
// Salon9 before Salon10, and a line break in a key comes back as a space in KeyRole.
const RoomsCase kModelFillCases[] = {
    {"SortedByKey",
     {u"Zeta#0"_s, u"P"_s, u"bob"_s, u"4"_s, u"0"_s, u"Alpha#3"_s, u"U"_s, u"eve"_s, u"12"_s, u"0"_s},
     {u"Alpha#3"_s, u"Zeta#0"_s}},
    {"Empty", {}, {}},
    {"OneFieldOnly", {u"Zeta#0"_s}, {}},
    {"FourFields", {u"Zeta#0"_s, u"P"_s, u"bob"_s, u"4"_s}, {}},
    {"TrailingPartialGroupDropped", {u"A#0"_s, u"P"_s, u"x"_s, u"1"_s, u"0"_s, u"B#0"_s, u"P"_s}, {u"A#0"_s}},
    {"CaseIgnoredInOrder",
     {u"b#0"_s, u"P"_s, u"x"_s, u"1"_s, u"0"_s, u"A#0"_s, u"P"_s, u"x"_s, u"1"_s, u"0"_s},
     {u"A#0"_s, u"b#0"_s}},
    {"AccentsAfterTheLetters",
     listOf({u"Lili#0"_s, u"Léa#0"_s, u"Lea#0"_s}),
     {u"Lea#0"_s, u"Léa#0"_s, u"Lili#0"_s}},
    {"NumbersInTheirOrder", listOf({u"Salon10#0"_s, u"Salon9#0"_s}), {u"Salon9#0"_s, u"Salon10#0"_s}},
    {"AKeyListedTwiceStaysTwice", listOf({u"B#0"_s, u"A#0"_s, u"B#0"_s}), {u"A#0"_s, u"B#0"_s, u"B#0"_s}},
    {"LineBreakInKeyKeptInOneField", {u"a\nb#0"_s, u"P"_s, u"x"_s, u"1"_s, u"0"_s}, {u"a b#0"_s}},
};

// Case names become test names, so each must be unique and usable as a gtest name.
INSTANTIATE_TEST_SUITE_P(Cases, RoomListModelFill, ::testing::ValuesIn(kModelFillCases),
                         [](const auto &info) { return std::string(info.param.name); });

// For key "Alpha#3", the display role gives "Alpha 3" and the count field "1234" comes back as
// "123". The fifth field does not appear in the item text.
TEST(RoomListModel, ARowGivesItsRoomAsItsItemReadsIt)
{
    RoomListModel model;
    model.setRooms({u"Alpha#3"_s, u"U"_s, u"eve"_s, u"1234"_s, u"ignored"_s});
    ASSERT_EQ(model.rowCount(), 1);
    const QModelIndex row = model.index(0, 0);
    EXPECT_EQ(row.data().toString(), u"Alpha 3"_s);
    EXPECT_EQ(row.data(RoomListModel::KeyRole).toString(), u"Alpha#3"_s);
    EXPECT_EQ(row.data(RoomListModel::CountRole).toString(), u"123"_s);
    EXPECT_FALSE(row.data(RoomListModel::WaitingRole).toBool());
    const QString item = model.itemText(0);
    EXPECT_EQ(item, u"Alpha#3\njaune\nCréateur : eve\nU\neve\n123\n"_s);
    EXPECT_EQ(row.data(RoomListModel::ItemTextRole).toString(), item);
    // Parsing the item text back must give the same fields as room(), so both ways of reading a
    // row agree.
    const TSalonInfos parsed = RoomItem::ParseRoomItem(item);
    const TSalonInfos info = model.room(0);
    EXPECT_EQ(info.Salon, parsed.Salon);
    EXPECT_EQ(info.NomAffiche, parsed.NomAffiche);
    EXPECT_EQ(info.Marque, parsed.Marque);
    EXPECT_EQ(info.Createur, parsed.Createur);
    EXPECT_EQ(info.Nombre, parsed.Nombre);
    // Rows outside the model give an empty room and an empty item text instead of failing.
    EXPECT_TRUE(model.room(1).Salon.isEmpty());
    EXPECT_TRUE(model.itemText(-1).isEmpty());
    EXPECT_EQ(model.itemTexts(), QStringList{item});
}

// setWaiting replaces the rooms with a single waiting row that has WaitingRole set and is counted
// by rowCount but not by roomCount.
TEST(RoomListModel, TheWaitingItemIsNoRoom)
{
    CheckedRooms rooms;
    rooms.model.setRooms(listOf({u"A#0"_s}));
    rooms.model.setWaiting();
    ASSERT_EQ(rooms.model.rowCount(), 1);
    EXPECT_EQ(rooms.model.roomCount(), 0);
    EXPECT_TRUE(rooms.model.index(0, 0).data(RoomListModel::WaitingRole).toBool());
    EXPECT_TRUE(rooms.model.room(0).isWaiting());
    EXPECT_EQ(rooms.model.itemText(0), RoomItem::WaitingItem());
    // A second setWaiting while already waiting must emit no layoutChanged.
    QSignalSpy layouts(&rooms.model, &QAbstractItemModel::layoutChanged);
    rooms.model.setWaiting();
    EXPECT_EQ(layouts.count(), 0) << "waiting again changes nothing";
    // A room list after the waiting item brings back normal rows.
    rooms.model.setRooms(listOf({u"A#0"_s}));
    EXPECT_EQ(rowKeys(rooms.model), QStringList{u"A#0"_s});
    EXPECT_TRUE(g_roomTesterFailures.isEmpty()) << g_roomTesterFailures.join(u'\n').toStdString();
}

// Each case checks that setRooms emits no modelReset and at most one layoutChanged, and that a
// persistent index follows its key to its new row or becomes invalid when the key is gone.
TEST(RoomListModel, AListIsOneLayoutChangeAndPersistentIndexesFollowTheirRoom)
{
    struct Case {
        const char *name;
        QStringList before;
        QString held;
        QStringList after;
        int heldRowAfter; // -1: the room left
        int layoutChanges;
    };
    // "RoomsComeBefore": N#0 moves from row 1 to row 3 because A#0 and B#0 sort before it.
    // "SameRoomsInAnotherOrder" sorts to the same rows, so there are no layout changes.
    const Case cases[] = {
        {"RoomsComeBefore", {u"M#0"_s, u"N#0"_s}, u"N#0"_s, {u"A#0"_s, u"B#0"_s, u"M#0"_s, u"N#0"_s}, 3, 1},
        {"RoomsLeaveBefore", {u"A#0"_s, u"B#0"_s, u"N#0"_s}, u"N#0"_s, {u"N#0"_s, u"Z#0"_s}, 0, 1},
        {"TheRoomLeft", {u"A#0"_s, u"B#0"_s}, u"B#0"_s, {u"A#0"_s, u"C#0"_s}, -1, 1},
        {"SameRoomsInAnotherOrder", {u"A#0"_s, u"B#0"_s}, u"B#0"_s, {u"B#0"_s, u"A#0"_s}, 1, 0},
        {"EmptyAnswer", {u"A#0"_s}, u"A#0"_s, {}, -1, 1},
    };
    for (const Case &c : cases) {
        CheckedRooms rooms;
        rooms.model.setRooms(listOf(c.before));
        // The held row is found by the position of its key in the sorted rows, not by its place in
        // the input list.
        const QPersistentModelIndex held(rooms.model.index(int(rowKeys(rooms.model).indexOf(c.held)), 0));
        ASSERT_TRUE(held.isValid()) << c.name;
        QSignalSpy layouts(&rooms.model, &QAbstractItemModel::layoutChanged);
        QSignalSpy resets(&rooms.model, &QAbstractItemModel::modelReset);
        rooms.model.setRooms(listOf(c.after));
        EXPECT_EQ(layouts.count(), c.layoutChanges) << c.name;
        EXPECT_EQ(resets.count(), 0) << c.name;
        // -1 stands for an invalid index, so a room that left and a room that stayed are compared
        // in the same way.
        EXPECT_EQ(held.isValid() ? held.row() : -1, c.heldRowAfter) << c.name;
        if (held.isValid()) {
            EXPECT_EQ(held.data(RoomListModel::KeyRole).toString(), c.held) << c.name;
        }
        EXPECT_TRUE(g_roomTesterFailures.isEmpty())
            << c.name << g_roomTesterFailures.join(u'\n').toStdString();
    }
}

// The same key with its count changed from 1 to 2 must count as a new list: one layoutChanged, and
// the new count is shown.
TEST(RoomListModel, AChangedCountIsAChange)
{
    RoomListModel model;
    model.setRooms({u"A#0"_s, u"P"_s, u"x"_s, u"1"_s, u"0"_s});
    QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
    model.setRooms({u"A#0"_s, u"P"_s, u"x"_s, u"2"_s, u"0"_s});
    EXPECT_EQ(layouts.count(), 1);
    EXPECT_EQ(model.index(0, 0).data(RoomListModel::CountRole).toString(), u"2"_s);
    // Twice the same room is not the same list as once each of two.
    model.setRooms(listOf({u"A#0"_s, u"B#0"_s}));
    model.setRooms(listOf({u"A#0"_s, u"A#0"_s}));
    EXPECT_EQ(rowKeys(model), (QStringList{u"A#0"_s, u"A#0"_s}));
}

// The keys are given from Salon9999 down to Salon0, so all ten thousand must be reordered; the
// tester checks the signals at this size too.
TEST(RoomListModel, TenThousandRoomsInOrder)
{
    CheckedRooms rooms;
    QStringList keys;
    for (int i = 9999; i >= 0; --i)
        keys << u"Salon%1#1"_s.arg(i);
    rooms.model.setRooms(listOf(keys));
    ASSERT_EQ(rooms.model.rowCount(), 10000);
    EXPECT_EQ(rooms.model.index(0, 0).data(RoomListModel::KeyRole).toString(), u"Salon0#1"_s);
    EXPECT_EQ(rooms.model.index(9999, 0).data(RoomListModel::KeyRole).toString(), u"Salon9999#1"_s);
    EXPECT_TRUE(g_roomTesterFailures.isEmpty()) << g_roomTesterFailures.join(u'\n').toStdString();
}

} // namespace
