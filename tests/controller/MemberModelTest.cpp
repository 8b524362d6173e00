/*
 * Tests MemberModel by feeding it input the way it arrives: flat string lists made of one leading
 * field and then nine-field member groups, passed to AddMembers, RemoveMembers or UpdateMember.
 * The rows are then read back through item roles, the lookups and the label. SignalCount and
 * SignalMirror attach to a model before it changes: one counts the change signals of each step,
 * the other rebuilds the rows from those signals alone. CheckedModel wraps a model in
 * QAbstractItemModelTester and collects the tester's FAIL! warnings in g_testerFailures. The
 * largest tests cover thousands of rows and 400 seeded random steps.
 */
#include <MemberModel.h>
#include <NameOrder.h>

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Nine fields of one member group: identifier, moderator, nickname, status, age, sex, city, extra, unused.
QStringList group(const QString &id, const QString &pseudo, const QString &sexe, const QString &mod = u"0"_s,
                  const QString &status = u"0"_s, const QString &city = u"Lyon"_s)
{
    // The parameters come in a different order from the fields: sex is the third argument but the
    // sixth field. Age, extra and the last field are fixed at "30", "x" and empty, so the roles
    // built from them are known in every test.
    return {id, mod, pseudo, status, u"30"_s, sexe, city, u"x"_s, u""_s};
}

// Puts one leading field before the joined groups, so one group gives 10 strings and n groups give
// 1 + 9n; a line of the leading field alone holds no member.
QStringList line(const QList<QStringList> &groups, const QString &p0 = u"0"_s)
{
    QStringList params{p0};
    for (const QStringList &g : groups)
        params += g;
    return params;
}

// Members get identifiers id<from> to id<from+count-1> and nicknames m<i>. The sex field i % 3 - 1
// cycles through -1, 0, 1, so id0 is unknown, id1 a woman and id2 a man, matching how the role
// cases map "-1", "0" and "1".
QList<QStringList> crowd(int count, int from = 0)
{
    QList<QStringList> groups;
    for (int i = from; i < from + count; ++i)
        groups.append(group(u"id%1"_s.arg(i), u"m%1"_s.arg(i), u"%1"_s.arg(i % 3 - 1)));
    return groups;
}

// Reads column 0 of every row in row order, so comparing with an expected list checks the sort as
// well as the contents.
QStringList shown(const MemberModel &model, int role = Qt::DisplayRole)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out.append(model.index(row, 0).data(role).toString());
    return out;
}

// Every signal a model gives its views, counted.
class SignalCount
{
public:
    // Each QSignalSpy starts recording when it is built, so only signals emitted after this point
    // are counted.
    explicit SignalCount(MemberModel &model)
        : m_inserted(&model, &QAbstractItemModel::rowsInserted)
        , m_removed(&model, &QAbstractItemModel::rowsRemoved)
        , m_moved(&model, &QAbstractItemModel::rowsMoved)
        , m_changed(&model, &QAbstractItemModel::dataChanged)
        , m_layout(&model, &QAbstractItemModel::layoutChanged)
        , m_reset(&model, &QAbstractItemModel::modelReset)
    {
    }
    // "inserted 1, moved 0..." for the signals given since the last call.
    QString take()
    {
        // Each count is a spy's size, one entry per emission however many rows the signal covers,
        // so one rowsInserted for 5,000 rows counts as 1.
        const QString out =
            u"inserted %1 removed %2 moved %3 changed %4 layout %5 reset %6"_s.arg(m_inserted.size())
                .arg(m_removed.size())
                .arg(m_moved.size())
                .arg(m_changed.size())
                .arg(m_layout.size())
                .arg(m_reset.size());
        // Clearing after reading makes each take() report only what happened since the previous
        // take(), so a test can check one step at a time.
        for (QSignalSpy *spy : {&m_inserted, &m_removed, &m_moved, &m_changed, &m_layout, &m_reset})
            spy->clear();
        return out;
    }
    QSignalSpy m_inserted, m_removed, m_moved, m_changed, m_layout, m_reset;
};

// Builds the string take() returns for the given counts, with resets fixed at zero, so any model
// reset during a step fails the comparison.
QString signals_(int inserted, int removed, int moved, int changed, int layout)
{
    return u"inserted %1 removed %2 moved %3 changed %4 layout %5 reset 0"_s.arg(inserted)
        .arg(removed)
        .arg(moved)
        .arg(changed)
        .arg(layout);
}

// What a view knows of the rows when it follows the signals alone (rows read when they arrive or
// change; a layout change reads them all again): it must always be what the model holds.
class SignalMirror
{
public:
    // Takes one snapshot of the model and afterwards changes its copy only through the signals; it
    // rereads everything only on a layout change or a reset, as a view would.
    explicit SignalMirror(MemberModel &model)
        : m_model(model)
    {
        // For an empty model rowCount() - 1 is -1, and rows() returns an empty list.
        m_rows = rows(0, model.rowCount() - 1);
        QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                         [this](const QModelIndex &, int first, int last) {
                             // rowsInserted arrives after the rows exist, so the new rows can be
                             // read from the model and spliced in at first; first 3 and last 4
                             // insert two entries, at 3 and 4.
                             const QStringList added = rows(first, last);
                             for (int i = 0; i < added.size(); ++i)
                                 m_rows.insert(first + i, added.at(i));
                         });
        QObject::connect(
            &model, &QAbstractItemModel::rowsRemoved,
            [this](const QModelIndex &, int first, int last) { m_rows.remove(first, last - first + 1); });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved,
                         [this](const QModelIndex &, int first, int last, const QModelIndex &, int to) {
                             // The mirror follows only single-row moves; a block move fails the
                             // test here. The ASSERT returns from this lambda only.
                             ASSERT_EQ(first, last);
                             // The destination in rowsMoved counts rows from before the moved row
                             // is taken out, so a move down lands one lower: row 2 moved to 6 ends
                             // at 5, while row 6 moved to 2 ends at 2.
                             m_rows.move(first, to > first ? to - 1 : to);
                         });
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex &from, const QModelIndex &to) {
                             // The rows between the signal's two indexes are read again. The roles
                             // argument of dataChanged is not used, so all four joined roles are
                             // refreshed.
                             const QStringList again = rows(from.row(), to.row());
                             for (int i = 0; i < again.size(); ++i)
                                 m_rows[from.row() + i] = again.at(i);
                         });
        // A layout change may reorder every row, so the whole list is read again.
        QObject::connect(&model, &QAbstractItemModel::layoutChanged,
                         [this] { m_rows = rows(0, m_model.rowCount() - 1); });
        QObject::connect(&model, &QAbstractItemModel::modelReset,
                         [this] { m_rows = rows(0, m_model.rowCount() - 1); });
    }
    // The rows as followed through the signals; tests compare them with rows(0, rowCount() - 1),
    // which reads the model directly.
    const QStringList &rows() const { return m_rows; }
    // Reads first..last from the model, both ends included; when last is below first the result is
    // an empty list.
    QStringList rows(int first, int last) const
    {
        QStringList out;
        for (int row = first; row <= last; ++row) {
            const QModelIndex i = m_model.index(row, 0);
            // Each row becomes identifier/display/colour word/hint, so a difference in any of
            // those roles, or in row order, shows up in the comparison.
            out.append(i.data(MemberModel::IdentRole).toString() + u'/' + i.data().toString() + u'/' +
                       i.data(MemberModel::ColourWordRole).toString() + u'/' +
                       i.data(MemberModel::HintRole).toString());
        }
        return out;
    }

private:
    MemberModel &m_model;
    QStringList m_rows;
};

// Warnings of QAbstractItemModelTester, which checks every signal the model gives against Qt's rules.
QStringList g_testerFailures;
// Keeps only messages that begin with FAIL! and drops every other message, so ordinary logging
// never fails a test.
void recordTesterFailure(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.startsWith(u"FAIL!"_s))
        g_testerFailures.append(message);
}

// model is declared before m_tester, so it is built first and the tester can attach to it in the
// initialiser list; on destruction the tester goes before the model.
class CheckedModel
{
public:
    CheckedModel()
        : m_tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning)
    {
        // The failure list is global, so it is cleared to keep one test's failures from showing up
        // in the next.
        g_testerFailures.clear();
        // Keeps the previous handler so the destructor can restore it.
        m_handler = qInstallMessageHandler(recordTesterFailure);
    }
    // Restores the saved handler, so messages after this object is gone are no longer swallowed.
    ~CheckedModel() { qInstallMessageHandler(m_handler); }
    MemberModel model;

private:
    QAbstractItemModelTester m_tester;
    QtMessageHandler m_handler = nullptr;
};

} // namespace

// Each case uses a fresh model holding one member and fixes the expected display text, colour
// word, hint and status for one mix of sex, busy status, moderator flag and ignoring.
TEST(MemberModel, RolesOfARowFollowTheMembersFields)
{
    struct Case {
        const char *name;
        QStringList group;
        bool ignored;
        QString display, colour, hint, status;
        bool moderator;
    };
    // In "Busy" the status field "64" gives StatusRole "1" and colour "oran". In "Ignored" these
    // become "gris" and "2" and the hint is replaced. The moderator flag comes from the second
    // field. In "LineBreaks" the sex field "0\r" is not "0", so the member counts as unknown
    // (vert, I).
    const Case cases[] = {
        {"Woman", group(u"11"_s, u"Zoe"_s, u"0"_s), false, u"Zoe"_s, u"rose"_s, u"30 ; F ; Lyon, x"_s, u"0"_s,
         false},
        {"Man", group(u"11"_s, u"Bob"_s, u"1"_s), false, u"Bob"_s, u"bleu"_s, u"30 ; H ; Lyon, x"_s, u"0"_s,
         false},
        {"Unknown", group(u"11"_s, u"Cam"_s, u"-1"_s), false, u"Cam"_s, u"vert"_s, u"30 ; I ; Lyon, x"_s,
         u"0"_s, false},
        {"Busy", group(u"11"_s, u"Bob"_s, u"1"_s, u"0"_s, u"64"_s), false, u"Bob"_s, u"oran"_s,
         u"30 ; H ; Lyon, x"_s, u"1"_s, false},
        {"Ignored", group(u"11"_s, u"Bob"_s, u"1"_s, u"1"_s, u"64"_s), true, u"Bob"_s, u"gris"_s,
         u"Personne ignorée"_s, u"2"_s, true},
        {"Moderator", group(u"11"_s, u"Modo"_s, u"1"_s, u"1"_s), false, u"Modo"_s, u"bleu"_s,
         u"30 ; H ; Lyon, x"_s, u"0"_s, true},
        // A stranger's nickname with line breaks is shown on one line, and kept as it came.
        {"LineBreaks", group(u"11"_s, u"Eve\nrose\r666"_s, u"0\r"_s), false, u"Eve rose 666"_s, u"vert"_s,
         u"30 ; I ; Lyon, x"_s, u"0"_s, false},
    };
    for (const Case &c : cases) {
        MemberModel model;
        // The ignore test returns the case's flag whatever the nickname, so the single row is
        // ignored only in the Ignored case.
        model.setIgnoreTest([&](const QString &) { return c.ignored; });
        ASSERT_TRUE(model.AddMembers(line({c.group}), true)) << c.name;
        ASSERT_EQ(model.rowCount(), 1) << c.name;
        const QModelIndex row = model.index(0, 0);
        EXPECT_EQ(row.data().toString(), c.display) << c.name;
        // PseudoRole and SexRole give the raw fields, unlike DisplayRole and the colour, so the
        // LineBreaks case checks both forms.
        EXPECT_EQ(row.data(MemberModel::PseudoRole).toString(), c.group[2]) << c.name;
        EXPECT_EQ(row.data(MemberModel::IdentRole).toString(), u"11"_s) << c.name;
        EXPECT_EQ(row.data(MemberModel::SexRole).toString(), c.group[5]) << c.name;
        EXPECT_EQ(row.data(MemberModel::AgeRole).toString(), u"30"_s) << c.name;
        EXPECT_EQ(row.data(MemberModel::CityRole).toString(), u"Lyon"_s) << c.name;
        EXPECT_EQ(row.data(MemberModel::ExtraRole).toString(), u"x"_s) << c.name;
        EXPECT_EQ(row.data(MemberModel::ColourWordRole).toString(), c.colour) << c.name;
        EXPECT_EQ(row.data(MemberModel::HintRole).toString(), c.hint) << c.name;
        EXPECT_EQ(row.data(MemberModel::StatusRole).toString(), c.status) << c.name;
        EXPECT_EQ(row.data(MemberModel::ModeratorRole).toBool(), c.moderator) << c.name;
        EXPECT_EQ(row.data(MemberModel::IgnoredRole).toBool(), c.ignored) << c.name;
        // The record found by identifier is the row's.
        const TMembreInfo found = model.FindMemberById(u"11"_s);
        EXPECT_EQ(found.Pseudo, c.group[2]) << c.name;
        EXPECT_EQ(found.Couleur, c.colour) << c.name;
        EXPECT_EQ(found.Etat, c.status) << c.name;
    }
}

TEST(MemberModel, OrdersAndCountLabel)
{
    MemberModel model;
    // Aaron is ignored, so in every order below he sorts after all the others.
    model.setIgnoreTest([](const QString &p) { return p == u"Aaron"_s; });
    model.AddMembers(line({group(u"1"_s, u"bruno"_s, u"1"_s), group(u"2"_s, u"Alice"_s, u"0"_s),
                           group(u"3"_s, u"Xavier"_s, u"-1"_s), group(u"4"_s, u"Célia"_s, u"0"_s),
                           group(u"5"_s, u"Aaron"_s, u"1"_s), group(u"6"_s, u"Zed"_s, u"1"_s),
                           group(u"7"_s, u"cecile"_s, u"0"_s)}),
                     true);
    struct Case {
        MemberModel::Order order;
        QStringList expected;
    };
    // Order::Sex puts the women Alice, cecile and Célia ("0") first, then the men bruno and Zed
    // ("1"), then Xavier ("-1"), then Aaron. Names sort regardless of case (Alice, bruno, cecile),
    // with cecile before Célia.
    const Case cases[] = {
        {MemberModel::Order::Sex,
         {u"Alice"_s, u"cecile"_s, u"Célia"_s, u"bruno"_s, u"Zed"_s, u"Xavier"_s, u"Aaron"_s}},
        // Inverted by sex: the sexes in the other order, names still in their order.
        {MemberModel::Order::SexInverted,
         {u"Xavier"_s, u"bruno"_s, u"Zed"_s, u"Alice"_s, u"cecile"_s, u"Célia"_s, u"Aaron"_s}},
        {MemberModel::Order::Pseudo,
         {u"Alice"_s, u"bruno"_s, u"cecile"_s, u"Célia"_s, u"Xavier"_s, u"Zed"_s, u"Aaron"_s}},
        // Inverted by nickname: the names reversed, the ignored members still last.
        {MemberModel::Order::PseudoInverted,
         {u"Zed"_s, u"Xavier"_s, u"Célia"_s, u"cecile"_s, u"bruno"_s, u"Alice"_s, u"Aaron"_s}},
    };
    for (const Case &c : cases) {
        model.setOrder(c.order);
        EXPECT_EQ(shown(model), c.expected) << int(c.order);
        // 7 rows in all. H:2 is bruno and Zed, F:3 is Alice, cecile and Célia, I:1 is Xavier.
        // Aaron, being ignored, counts only in the 7. The label is the same in every order.
        EXPECT_EQ(model.label(), u"Membres [7; H:2; F:3; I:1]"_s);
        // Seven members stay within MaxShownBeforeRefresh, so no further request is wanted.
        EXPECT_FALSE(model.requestsMore());
    }
}

TEST(MemberModel, MoreThanFiftyMembersAskForTheListAgain)
{
    for (int count : {50, 51}) {
        MemberModel model;
        model.AddMembers(line(crowd(count)), true);
        // requestsMore must be true exactly when the full list holds more than
        // MaxShownBeforeRefresh members, so the comparison is checked as strict.
        EXPECT_EQ(model.requestsMore(), count > MemberModel::MaxShownBeforeRefresh) << count;
    }
}

// full is the second argument to AddMembers, taken its expected return value and members the
// number of rows expected afterwards.
struct PartialCase {
    const char *name;
    QStringList params;
    bool full;
    bool taken;
    int members;
};

class MemberModelPartial : public ::testing::TestWithParam<PartialCase>
{
};

// After the leading field, a group with four fields (up to status) is rejected, while six fields
// (up to sex) or eight give one member. An empty list is rejected. A lone leading field is
// accepted only as a full list, giving no rows.
TEST_P(MemberModelPartial, LastGroupNeedsIdentifierNicknameAndSex)
{
    const PartialCase &c = GetParam();
    MemberModel model;
    EXPECT_EQ(model.AddMembers(c.params, c.full), c.taken);
    EXPECT_EQ(model.rowCount(), c.members);
    // However the line ends, no row may hold an empty identifier.
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_FALSE(model.member(row).Ident.isEmpty());
}

// Each instance is named after its name field, so a failure shows which kind of line broke.
INSTANTIATE_TEST_SUITE_P(
    Lines, MemberModelPartial,
    ::testing::Values(
        PartialCase{"Empty", {}, false, false, 0}, PartialCase{"EmptyFullList", {u"0"_s}, true, true, 0},
        PartialCase{"OnlyKind", {u"0"_s}, false, false, 0},
        PartialCase{"OneField", {u"0"_s, u"5"_s}, false, false, 0},
        PartialCase{"UpToStatus", {u"0"_s, u"5"_s, u"0"_s, u"Nick"_s, u"0"_s}, false, false, 0},
        PartialCase{"UpToSex", {u"0"_s, u"5"_s, u"0"_s, u"Nick"_s, u"0"_s, u"20"_s, u"1"_s}, false, true, 1},
        PartialCase{"EightFields",
                    {u"0"_s, u"5"_s, u"0"_s, u"Nick"_s, u"0"_s, u"20"_s, u"1"_s, u"Paris"_s, u"e"_s},
                    false,
                    true,
                    1},
        // "null" marks nobody: a group claiming it is never a member, nor found.
        PartialCase{"NullIdentifierIgnored",
                    {u"0"_s, u"null"_s, u"0"_s, u"Nick"_s, u"0"_s, u"20"_s, u"1"_s, u"P"_s, u"e"_s, u""_s},
                    false,
                    true,
                    0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MemberModel, UpdatesDeparturesAndFullListsAsTheOldListDid)
{
    MemberModel model;
    // A is a man and B a woman.
    model.AddMembers(line({group(u"1"_s, u"A"_s, u"1"_s), group(u"2"_s, u"B"_s, u"0"_s)}), true);
    // Listed again: changed in place, busy now.
    model.AddMembers(line({group(u"2"_s, u"B2"_s, u"0"_s, u"0"_s, u"64"_s)}), false);
    // Listing only B again in a partial line keeps A; only a full list drops the members it leaves
    // out.
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.FindMemberById(u"2"_s).Pseudo, u"B2"_s);
    EXPECT_EQ(model.FindMemberById(u"2"_s).Etat, u"1"_s);
    // B2 is in row 0, before A; its Etat "1" shows as colour "oran", as in the Busy case.
    EXPECT_EQ(model.index(0, 0).data(MemberModel::ColourWordRole).toString(), u"oran"_s);

    // The first entry of a removal list is a leading field, as in line(). Here identifier "1" is
    // listed twice, is removed once, and the call returns true.
    EXPECT_TRUE(model.RemoveMembers({u"1"_s, u"1"_s}));
    EXPECT_FALSE(model.RemoveMembers({u"1"_s, u"1"_s})) << "nobody left";
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_FALSE(model.FindMemberById(u"1"_s).isFound());
    // A record that is not found has isFound() false and Sexe "-2".
    EXPECT_EQ(model.FindMemberById(u"1"_s).Sexe, u"-2"_s);
    EXPECT_FALSE(model.FindMemberById(u"null"_s).isFound());
    // Lookup by nickname uses B's current nickname, B2.
    EXPECT_EQ(model.FindMemberByPseudo(u"B2"_s).Ident, u"2"_s);

    // UpdateMember cuts the fields to their widths; an unknown identifier changes nothing.
    EXPECT_TRUE(model.UpdateMember(u"2"_s, u"10"_s, false, QString(50, u'e'), QString(30, u'v'), u"1"_s,
                                   u"123456"_s, u"0"_s, QString(40, u'p')));
    // The argument order is identifier, moderator, ignored, extra, city, sex, age, status,
    // nickname. The 40-character nickname is cut to 32, "10" to "1", "123456" to "12345" and the
    // 30-character city to 25, while the 50-character extra keeps 40.
    const TMembreInfo updated = model.FindMemberById(u"2"_s);
    EXPECT_EQ(updated.Pseudo, QString(32, u'p'));
    EXPECT_EQ(updated.Moderateur, u"1"_s);
    EXPECT_EQ(updated.Age, u"12345"_s);
    EXPECT_EQ(updated.Ville, QString(25, u'v'));
    EXPECT_EQ(updated.Extra, QString(40, u'e'));
    // The sex changed to "1", so the one remaining member now counts as a man: H:1, F:0.
    EXPECT_EQ(model.label(), u"Membres [1; H:1; F:0; I:0]"_s);
    EXPECT_FALSE(model.UpdateMember(u"9"_s, u"0"_s, false, {}, {}, u"1"_s, {}, {}, u"X"_s));

    // A full list starts again from nothing; a nickname listed twice is found as the earlier listed.
    model.AddMembers(line({group(u"9"_s, u"N"_s, u"1"_s), group(u"8"_s, u"N"_s, u"0"_s)}), true);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.FindMemberByPseudo(u"N"_s).Ident, u"9"_s);
    // nicknames lists every row's nickname, duplicates included.
    EXPECT_EQ(model.nicknames(), (QStringList{u"N"_s, u"N"_s}));
    // clear empties both the rows and the counts in the label.
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.label(), u"Membres [0; H:0; F:0; I:0]"_s);
}

// A line that lists someone twice: one member, with the fields listed last, whether the member was
// here or not, in a short line or a long one.
TEST(MemberModel, AMemberListedTwiceIsOneMemberWithTheLastFields)
{
    // Ann is always there. With wasHere, Bea is already listed by an earlier partial line;
    // otherwise she arrives with the doubled line.
    for (const bool wasHere : {false, true}) {
        for (const int others : {0, 20}) {
            MemberModel model;
            model.AddMembers(line({group(u"1"_s, u"Ann"_s, u"0"_s)}), true);
            if (wasHere)
                model.AddMembers(line({group(u"2"_s, u"Bea"_s, u"0"_s)}), false);
            // The same identifier opens and closes the line, first with Paris and then with Nice;
            // crowd(20) puts id0 to id19 between them, which clash with neither 1 nor 2.
            QList<QStringList> groups{group(u"2"_s, u"Bea"_s, u"0"_s, u"0"_s, u"0"_s, u"Paris"_s)};
            groups += crowd(others);
            groups.append(group(u"2"_s, u"Bea"_s, u"0"_s, u"0"_s, u"0"_s, u"Nice"_s));
            model.AddMembers(line(groups), false);
            // The rows are Ann, one Bea and the others, so 2 + others; Nice, listed last, wins,
            // and nicknames shows Bea only once.
            EXPECT_EQ(model.rowCount(), 2 + others) << wasHere << " " << others;
            EXPECT_EQ(model.FindMemberById(u"2"_s).Ville, u"Nice"_s) << wasHere << " " << others;
            EXPECT_EQ(model.nicknames().count(u"Bea"_s), 1) << wasHere << " " << others;
        }
    }
}

// A room of thousands: the members are found by identifier whatever their number, a member listed
// again is changed in place, and those who left are gone at once.
TEST(MemberModel, ThousandsOfMembersAreFoundAndUpdatedInPlace)
{
    MemberModel model;
    model.AddMembers(line(crowd(20000)), true);
    ASSERT_EQ(model.rowCount(), 20000);

    QStringList again = group(u"id7"_s, u"m7"_s, u"1"_s);
    // Field 6 is the city, so id7 comes back with the same nickname and sex and only the city
    // changed.
    again[6] = u"Brest"_s;
    model.AddMembers(line({again, group(u"new"_s, u"nouveau"_s, u"0"_s)}), false);
    // Only "new" adds a row; id7 is updated in place.
    EXPECT_EQ(model.rowCount(), 20001);
    EXPECT_EQ(model.FindMemberById(u"id7"_s).Ville, u"Brest"_s);

    // A leading "1" and then id0 to id9999, half the room.
    QStringList leaving{u"1"_s};
    for (int i = 0; i < 10000; ++i)
        leaving << u"id%1"_s.arg(i);
    EXPECT_TRUE(model.RemoveMembers(leaving));
    // 20001 - 10000 leaves 10001.
    EXPECT_EQ(model.rowCount(), 10001);
    EXPECT_FALSE(model.FindMemberByPseudo(u"m5"_s).isFound());
    // A member who left can come back in a partial line: 10001 + 1 = 10002.
    model.AddMembers(line({group(u"id5"_s, u"m5"_s, u"1"_s)}), false);
    EXPECT_EQ(model.rowCount(), 10002);
    EXPECT_EQ(model.FindMemberByPseudo(u"m5"_s).Ident, u"id5"_s);
    // rowOfIdent must give back each row from its member's identifier, at the first, a middle and
    // the last row.
    for (int row : {0, 5000, 10001})
        EXPECT_EQ(model.rowOfIdent(model.member(row).Ident), row);
}

// Each kind of line tells the views exactly what changed, and the rows a view rebuilds from those
// signals are the model's.
TEST(MemberModel, EachLineIsTheSmallestUpdate)
{
    struct Step {
        const char *name;
        std::function<void(MemberModel &)> act;
        QString expected;
    };
    // The steps run in order on one model, each on the state the one before left; expected values
    // list inserted, removed, moved, changed and layout counts.
    const Step steps[] = {
        {"first full list: one insertion", [](MemberModel &m) { m.AddMembers(line(crowd(5000)), true); },
         signals_(1, 0, 0, 0, 0)},
        {"an arrival",
         [](MemberModel &m) { m.AddMembers(line({group(u"a"_s, u"Arrivée"_s, u"0"_s)}), false); },
         signals_(1, 0, 0, 0, 0)},
        {"a departure",
         [](MemberModel &m) {
             // The leading "1" and then the single identifier id10: one removal out of 5,001 rows.
             m.RemoveMembers({u"1"_s, u"id10"_s});
         },
         signals_(0, 1, 0, 0, 0)},
        {"listed again, unchanged",
         [](MemberModel &m) { m.AddMembers(line({group(u"id11"_s, u"m11"_s, u"1"_s)}), false); },
         signals_(0, 0, 0, 0, 0)},
        {"listed again, another city",
         [](MemberModel &m) {
             // id11 is already a man named m11 (11 % 3 - 1 = 1), so only the city differs: one
             // dataChanged and no move.
             m.AddMembers(line({group(u"id11"_s, u"m11"_s, u"1"_s, u"0"_s, u"0"_s, u"Brest"_s)}), false);
         },
         signals_(0, 0, 0, 1, 0)},
        {"another nickname, another place",
         [](MemberModel &m) { m.AddMembers(line({group(u"id11"_s, u"zz"_s, u"1"_s)}), false); },
         signals_(0, 0, 1, 1, 0)},
        {"another sex, another place",
         [](MemberModel &m) { m.AddMembers(line({group(u"id11"_s, u"zz"_s, u"0"_s)}), false); },
         signals_(0, 0, 1, 1, 0)},
        {"the same full list again",
         [](MemberModel &m) {
             // Rebuilds exactly what the model holds: id10 removed, id11 (now at index 10) given
             // its new nickname and sex, and the arrival appended. The full list therefore matches
             // and nothing is signalled.
             QList<QStringList> same = crowd(5000);
             same.removeAt(10);
             same[10] = group(u"id11"_s, u"zz"_s, u"0"_s);
             same.append(group(u"a"_s, u"Arrivée"_s, u"0"_s));
             m.AddMembers(line(same), true);
         },
         signals_(0, 0, 0, 0, 0)},
        {"another full list of 5,000: one layout change",
         [](MemberModel &m) { m.AddMembers(line(crowd(5000, 2500)), true); }, signals_(0, 0, 0, 0, 1)},
        {"a line of thousands of arrivals: one layout change",
         [](MemberModel &m) { m.AddMembers(line(crowd(3000, 10000)), false); }, signals_(0, 0, 0, 0, 1)},
        {"many departures: one layout change",
         [](MemberModel &m) {
             // A hundred departures, id2500 to id2599, are reported as one layout change rather
             // than a hundred removals.
             QStringList leaving{u"1"_s};
             for (int i = 2500; i < 2600; ++i)
                 leaving << u"id%1"_s.arg(i);
             m.RemoveMembers(leaving);
         },
         signals_(0, 0, 0, 0, 1)},
        {"one more ignored",
         [](MemberModel &m) { m.setIgnoreTest([](const QString &p) { return p == u"m3000"_s; }); },
         signals_(0, 0, 1, 1, 0)},
        {"many more ignored",
         [](MemberModel &m) { m.setIgnoreTest([](const QString &p) { return p.endsWith(u'7'); }); },
         signals_(0, 0, 0, 0, 1)},
        {"another order", [](MemberModel &m) { m.setOrder(MemberModel::Order::PseudoInverted); },
         signals_(0, 0, 0, 0, 1)},
        {"the same order", [](MemberModel &m) { m.setOrder(MemberModel::Order::PseudoInverted); },
         signals_(0, 0, 0, 0, 0)},
        {"an empty full list", [](MemberModel &m) { m.AddMembers({u"0"_s}, true); }, signals_(0, 1, 0, 0, 0)},
    };
    // The tester is attached before the spies and the mirror, so every step's signals are also
    // checked against Qt's model rules.
    CheckedModel checked;
    MemberModel &model = checked.model;
    SignalCount count(model);
    SignalMirror mirror(model);
    for (const Step &step : steps) {
        step.act(model);
        EXPECT_EQ(count.take(), step.expected) << step.name;
        // The mirror, built from signals only, must equal a fresh read of the model after every
        // step.
        EXPECT_EQ(mirror.rows(), mirror.rows(0, model.rowCount() - 1)) << step.name;
        // The collected tester messages are joined into the failure text, next to the step name.
        EXPECT_TRUE(g_testerFailures.isEmpty())
            << step.name << ": " << g_testerFailures.join(u'\n').toStdString();
    }
}

// A view's selection is a persistent index: it follows its member through every kind of change,
// and is gone when the member leaves.
TEST(MemberModel, PersistentIndexesFollowTheirMember)
{
    MemberModel model;
    model.AddMembers(line(crowd(500)), true);
    // id250 is in the middle of 500 rows; its index is found by identifier because its row depends
    // on the order.
    const QPersistentModelIndex chosen(model.index(model.rowOfIdent(u"id250"_s), 0));
    const std::pair<const char *, std::function<void()>> changes[] = {
        {"arrival before it", [&] { model.AddMembers(line({group(u"a"_s, u"a"_s, u"0"_s)}), false); }},
        {"departure before it",
         [&] {
             // The leading "1" and then the arrival "a".
             model.RemoveMembers({u"1"_s, u"a"_s});
         }},
        {"full list", [&] { model.AddMembers(line(crowd(400, 100)), true); }},
        {"another order", [&] { model.setOrder(MemberModel::Order::PseudoInverted); }},
        {"many ignored", [&] { model.setIgnoreTest([](const QString &p) { return p.endsWith(u'1'); }); }},
        {"its own move", [&] { model.AddMembers(line({group(u"id250"_s, u"aaa"_s, u"0"_s)}), false); }},
    };
    // After each change the index must still be valid and point to id250. crowd(400, 100) holds
    // id100 to id499, so id250 stays; its nickname m250 does not end in 1, so it is not ignored;
    // its own move renames it aaa and makes it a woman.
    for (const auto &[name, change] : changes) {
        change();
        ASSERT_TRUE(chosen.isValid()) << name;
        EXPECT_EQ(chosen.data(MemberModel::IdentRole).toString(), u"id250"_s) << name;
    }
    model.AddMembers(line(crowd(10)), true);
    // crowd(10) holds only id0 to id9, so the full list drops id250 and the persistent index
    // becomes invalid.
    EXPECT_FALSE(chosen.isValid());
}

// Lines of every kind, at random: the rows stay sorted, the indexes find every row, the label counts
// them, and what a view follows from the signals is the model.
TEST(MemberModel, RandomLinesKeepRowsSortedAndIndexesTrue)
{
    CheckedModel checked;
    MemberModel &model = checked.model;
    SignalMirror mirror(model);
    // Seed 7 gives the same sequence of lines on every run, so a failing step number can be
    // replayed.
    QRandomGenerator random(7);
    QSet<QString> ignoredNames;
    model.setIgnoreTest([&](const QString &p) { return ignoredNames.contains(p); });
    // The names mix case, accents and digits, so the name order meets ties such as Bob/bob and
    // demo2/demo10.
    const QStringList names{u"Léa"_s,   u"lea"_s,   u"Zoé"_s,    u"bob"_s, u"Bob"_s,
                            u"émile"_s, u"demo2"_s, u"demo10"_s, u"Ève"_s, u"x"_s};
    const auto randomGroup = [&] {
        // With only 60 identifiers, lines often hit existing members, and since the name is drawn
        // again each time, one identifier can change nickname between lines. The sex is drawn from
        // -1 to 2, so "2" appears as a sex that is neither 0 nor 1; status "64" comes about one
        // time in three.
        const int n = int(random.bounded(60));
        return group(u"id%1"_s.arg(n), names.at(int(random.bounded(names.size()))) + QString::number(n % 4),
                     u"%1"_s.arg(int(random.bounded(4)) - 1), u"%1"_s.arg(random.bounded(2)),
                     random.bounded(3) == 0 ? u"64"_s : u"0"_s);
    };
    for (int step = 0; step < 400; ++step) {
        // Seven kinds: 0 and 1 are small partial lines, 2 a line of up to 39 groups sent as full
        // or partial, 3 departures, 4 toggling one name in the ignored set, 5 a random order and 6
        // UpdateMember.
        const int kind = int(random.bounded(7));
        QList<QStringList> groups;
        // bounded(1, 4) gives 1 to 3 groups; for kind 2 the count can be 0, which makes an empty
        // line.
        const int size = kind == 2 ? int(random.bounded(40)) : int(random.bounded(1, 4));
        for (int i = 0; i < size; ++i)
            groups.append(randomGroup());
        if (kind <= 1) {
            model.AddMembers(line(groups), false);
        } else if (kind == 2) {
            model.AddMembers(line(groups), random.bounded(2) == 0);
        } else if (kind == 3) {
            QStringList leaving{u"1"_s};
            for (int i = 0; i < int(random.bounded(15)); ++i)
                leaving << u"id%1"_s.arg(random.bounded(60));
            model.RemoveMembers(leaving);
        } else if (kind == 4) {
            const QString name =
                names.at(int(random.bounded(names.size()))) + QString::number(random.bounded(4));
            // QSet::remove returns whether the name was present, so this toggles it;
            // refreshIgnored follows so the check on Etat below can hold.
            if (!ignoredNames.remove(name))
                ignoredNames.insert(name);
            model.refreshIgnored();
        } else if (kind == 5) {
            model.setOrder(MemberModel::Order(random.bounded(4)));
        } else {
            const QStringList g = randomGroup();
            // The fields go in UpdateMember's argument order, with the ignored flag read from the
            // set for the group's nickname.
            model.UpdateMember(g[0], g[1], ignoredNames.contains(g[2]), g[7], g[6], g[5], g[4], g[3], g[2]);
        }
        // ASSERT stops the test at the first bad step, so one broken state doesn't pile up
        // failures in later steps.
        ASSERT_TRUE(g_testerFailures.isEmpty()) << step << ": " << g_testerFailures.join(u'\n').toStdString();
        ASSERT_EQ(mirror.rows(), mirror.rows(0, model.rowCount() - 1)) << step;

        // Only PseudoInverted reverses the name order; SexInverted reverses the sexes only.
        const bool inverted = model.order() == MemberModel::Order::PseudoInverted;
        // Ignored members (Etat "2") rank 3, last. Under Sex, women rank 0, men 1 and any other
        // sex 2; SexInverted gives 2, 1, 0. The nickname orders give everyone else 0, so names
        // alone decide; for example, a "-1" member under SexInverted ranks 0.
        const auto rank = [&](const TMembreInfo &m) {
            if (m.Etat == u"2"_s)
                return 3;
            const int sex = m.Sexe == u"0"_s ? 0 : m.Sexe == u"1"_s ? 1 : 2;
            switch (model.order()) {
            case MemberModel::Order::Sex:
                return sex;
            case MemberModel::Order::SexInverted:
                return 2 - sex;
            default:
                return 0;
            }
        };
        int men = 0, women = 0, unknown = 0;
        for (int row = 0; row < model.rowCount(); ++row) {
            const TMembreInfo m = model.member(row);
            // Each row's identifier must map back to that row.
            ASSERT_EQ(model.rowOfIdent(m.Ident), row) << step;
            // A row is ignored exactly when its nickname is in the set.
            ASSERT_EQ(m.Etat == u"2"_s, ignoredNames.contains(m.Pseudo)) << step;
            // Sexes are counted only for members not ignored; "-1" and "2" both count as I.
            if (m.Etat != u"2"_s)
                ++(m.Sexe == u"1"_s ? men : m.Sexe == u"0"_s ? women : unknown);
            if (row == 0)
                continue;
            const TMembreInfo before = model.member(row - 1);
            const int ra = rank(before);
            const int rb = rank(m);
            // Ranks never decrease from one row to the next.
            ASSERT_LE(ra, rb) << step << " row " << row;
            if (ra == rb) {
                const int byName = NameOrder::compare(before.Pseudo, m.Pseudo);
                // Within one rank, names go up by NameOrder::compare and go down only under
                // PseudoInverted for members not ignored; ignored members stay ascending in every
                // order.
                ASSERT_TRUE(inverted && ra != 3 ? byName >= 0 : byName <= 0)
                    << step << " row " << row << " " << before.Pseudo.toStdString() << " "
                    << m.Pseudo.toStdString();
            }
        }
        ASSERT_EQ(model.label(),
                  QString::asprintf("Membres [%d; H:%d; F:%d; I:%d]", model.rowCount(), men, women, unknown))
            << step;
    }
}
