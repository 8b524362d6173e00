/*
 * Tests TListMembres, which reads member lines (a leading field, then groups of nine fields per
 * member), keeps members by identifier and builds the displayed list items. It also tests
 * MemberItem, which reads fields back from an item. Lines are built with the helpers below.
 * RebuildMemberList returns items in the chosen order, a count label and whether to ask for the
 * list again. The tests cover item layout, line breaks inside fields, ignored members, orders,
 * partial groups, removal, updates in place, and lists of 20000 members.
 */
#include <MemberItem.h>
#include <TListMembres.h>

#include <gtest/gtest.h>

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Nine fields of one member group: identifier, moderator, nickname, status, age, sex, city, extra, unused.
QStringList group(const QString &id, const QString &pseudo, const QString &sexe, const QString &mod = u"0"_s,
                  const QString &status = u"0"_s)
{
    return {id, mod, pseudo, status, u"30"_s, sexe, u"Lyon"_s, u"x"_s, u""_s};
}

QStringList line(const QList<QStringList> &groups, const QString &p0 = u"0"_s)
{
    QStringList params{p0};
    for (const QStringList &g : groups)
        params += g;
    return params;
}

TListMembres::IgnoreTest ignoring(const QSet<QString> &names)
{
    // Captures the set by value, so the test stays valid after this call returns.
    return [names](const QString &p) { return names.contains(p); };
}

QStringList keys(const QStringList &items)
{
    QStringList out;
    for (const QString &item : items)
        out.append(MemberItem::key(item));
    return out;
}

} // namespace

TEST(RoomMembers, ItemOfAMemberAndParsingBack)
{
    TListMembres list;
    list.AddMembers(line({group(u"11"_s, u"Zoe"_s, u"0"_s, u"1"_s)}), true, {});
    const auto built = list.RebuildMemberList(TListMembres::Order::Sex, {});
    ASSERT_EQ(built.items.size(), 1);
    // The fields are nickname, colour, hint (age ; sex letter ; city, extra), identifier, age,
    // sex, city and moderator flag, each followed by a line feed.
    EXPECT_EQ(built.items[0], u"Zoe\nrose\n30 ; F ; Lyon, x\n11\n30\n0\nLyon\n1\n"_s);
    const TMembreInfo m = MemberItem::parse(built.items[0]);
    EXPECT_EQ(m.Pseudo, u"Zoe"_s);
    EXPECT_EQ(m.Ident, u"11"_s);
    EXPECT_EQ(m.Moderateur, u"1"_s);
    // An item without line feeds yields an empty identifier.
    EXPECT_EQ(MemberItem::parse(u"Solo"_s).Ident, u""_s);
}

TEST(RoomMembers, LineBreaksInsideFieldsCannotShiftTheOtherFields)
{
    // A stranger's nickname that holds line breaks must not choose the identifier, colour or hint
    // that the item reads back (the window opens private conversations with that identifier).
    const QString pseudo = u"Eve\nrose\nfake hint\n666\n"_s;
    for (const bool ignored : {false, true}) {
        TListMembres list;
        const auto test = ignored ? ignoring({pseudo}) : TListMembres::IgnoreTest();
        // Zoe's sex field ends with a carriage return, which must not break her item either.
        list.AddMembers(line({group(u"11"_s, pseudo, u"1"_s), group(u"12"_s, u"Zoe"_s, u"0\r"_s)}), true,
                        test);
        const auto built = list.RebuildMemberList(TListMembres::Order::Sex, test);
        ASSERT_EQ(built.items.size(), 2);
        for (const QString &item : built.items) {
            const TMembreInfo m = MemberItem::parse(item);
            if (m.Ident == u"11"_s) {
                // Each line feed in the nickname became a space, so the item keeps its eight
                // fields.
                EXPECT_EQ(m.Pseudo, u"Eve rose fake hint 666 "_s);
                EXPECT_EQ(m.Couleur, ignored ? u"gris"_s : u"bleu"_s);
            } else {
                EXPECT_EQ(m.Ident, u"12"_s);
                // The carriage return also became a space.
                EXPECT_EQ(m.Sexe, u"0 "_s);
            }
        }
    }
}

TEST(RoomMembers, IgnoredItemIsGreyWithoutFinalLineFeed)
{
    TListMembres list;
    list.AddMembers(line({group(u"11"_s, u"Bob"_s, u"1"_s)}), true, ignoring({u"Bob"_s}));
    const auto built = list.RebuildMemberList(TListMembres::Order::Sex, ignoring({u"Bob"_s}));
    // An ignored member gets the grey colour, a fixed hint and no final line feed.
    EXPECT_EQ(built.items.value(0), u"Bob\ngris\nPersonne ignorée\n11\n30\n1\nLyon\n0"_s);
    // The stored member's state is "2" after these calls.
    EXPECT_EQ(list.members()[0].Etat, u"2"_s);
}

TEST(RoomMembers, OrdersAndCountLabel)
{
    TListMembres list;
    list.AddMembers(line({group(u"1"_s, u"bruno"_s, u"1"_s), group(u"2"_s, u"Alice"_s, u"0"_s),
                          group(u"3"_s, u"Xavier"_s, u"-1"_s), group(u"4"_s, u"Celine"_s, u"0"_s),
                          group(u"5"_s, u"Aaron"_s, u"1"_s), group(u"6"_s, u"Zed"_s, u"1"_s)}),
                    true, {});
    const auto ign = ignoring({u"Aaron"_s});
    struct Case {
        TListMembres::Order order;
        QStringList expected;
    };
    // Sex order puts "0" first, then "1", then "-1", with names ascending regardless of case;
    // ignored members go last in all four orders.
    const Case cases[] = {
        {TListMembres::Order::Sex, {u"Alice"_s, u"Celine"_s, u"bruno"_s, u"Zed"_s, u"Xavier"_s, u"Aaron"_s}},
        {TListMembres::Order::SexInverted,
         {u"Xavier"_s, u"bruno"_s, u"Zed"_s, u"Alice"_s, u"Celine"_s, u"Aaron"_s}},
        {TListMembres::Order::Pseudo,
         {u"Alice"_s, u"bruno"_s, u"Celine"_s, u"Xavier"_s, u"Zed"_s, u"Aaron"_s}},
        // Inverted: the merged list reversed, the ignored members still last.
        {TListMembres::Order::PseudoInverted,
         {u"Zed"_s, u"Xavier"_s, u"Celine"_s, u"bruno"_s, u"Alice"_s, u"Aaron"_s}},
    };
    for (const Case &c : cases) {
        const auto built = list.RebuildMemberList(c.order, ign);
        EXPECT_EQ(keys(built.items), c.expected) << int(c.order);
        EXPECT_EQ(built.label, u"Membres [6; H:2; F:2; I:1]"_s);
        EXPECT_FALSE(built.requestMore);
    }
}

TEST(RoomMembers, MoreThanFiftyMembersAsksForTheListAgain)
{
    for (int count : {50, 51}) {
        TListMembres list;
        QList<QStringList> groups;
        for (int i = 0; i < count; ++i)
            groups.append(group(QString::number(100 + i), u"m"_s + QString::number(i), u"1"_s));
        list.AddMembers(line(groups), true, {});
        // Fifty members need nothing more; fifty-one ask for the list again.
        EXPECT_EQ(list.RebuildMemberList(TListMembres::Order::Sex, {}).requestMore, count > 50) << count;
    }
}

TEST(RoomMembers, LeavingMembersAreSkippedAndUpdatesKeepOrder)
{
    TListMembres list;
    list.AddMembers(line({group(u"1"_s, u"A"_s, u"1"_s), group(u"2"_s, u"B"_s, u"0"_s)}), true, {});
    // With false the line adds to the current list: member 2 is updated in place, and status "64"
    // gives state "1" and colour "oran".
    list.AddMembers(line({group(u"2"_s, u"B2"_s, u"0"_s, u"0"_s, u"64"_s)}), false, {});
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.members()[1].Pseudo, u"B2"_s);
    EXPECT_EQ(list.members()[1].Etat, u"1"_s);
    EXPECT_EQ(MemberItem::field(list.RebuildMemberList(TListMembres::Order::Sex, {}).items[0], 1), u"oran"_s);

    // The first element is a leading field, as in member lines; the "1" after it is the identifier
    // removed.
    list.RemoveMembers({u"1"_s, u"1"_s});
    // The removed member stays in place with identifier "null" and is left out of the built items.
    EXPECT_EQ(list.members()[0].Ident, u"null"_s);
    EXPECT_EQ(list.RebuildMemberList(TListMembres::Order::Sex, {}).items.size(), 1);
    EXPECT_FALSE(list.FindMemberById(u"1"_s).isFound());
    // A failed lookup returns a member whose sex is "-2".
    EXPECT_EQ(list.FindMemberById(u"1"_s).Sexe, u"-2"_s);
    EXPECT_EQ(list.FindMemberByPseudo(u"B2"_s).Ident, u"2"_s);

    // A full list starts again from nothing.
    list.AddMembers(line({group(u"9"_s, u"N"_s, u"1"_s)}), true, {});
    EXPECT_EQ(list.size(), 1);
}

struct PartialCase {
    const char *name;
    QStringList params;
    int members;
};

class RoomMembersPartial : public ::testing::TestWithParam<PartialCase>
{
};

TEST_P(RoomMembersPartial, LastGroupNeedsIdentifierNicknameAndSex)
{
    TListMembres list;
    list.AddMembers(GetParam().params, true, {});
    EXPECT_EQ(list.size(), GetParam().members);
    for (const TMembreInfo &m : list.members())
        EXPECT_FALSE(m.Ident.isEmpty());
}

// Only groups that reach the sex field count: five fields give no member, seven give one, and an
// identifier "null" is dropped.
INSTANTIATE_TEST_SUITE_P(
    Lines, RoomMembersPartial,
    ::testing::Values(
        PartialCase{"Empty", {}, 0}, PartialCase{"OnlyKind", {u"0"_s}, 0},
        PartialCase{"OneField", {u"0"_s, u"5"_s}, 0},
        PartialCase{"UpToStatus", {u"0"_s, u"5"_s, u"0"_s, u"Nick"_s, u"0"_s}, 0},
        PartialCase{"UpToSex", {u"0"_s, u"5"_s, u"0"_s, u"Nick"_s, u"0"_s, u"20"_s, u"1"_s}, 1},
        PartialCase{"EightFields",
                    {u"0"_s, u"5"_s, u"0"_s, u"Nick"_s, u"0"_s, u"20"_s, u"1"_s, u"Paris"_s, u"e"_s},
                    1},
        PartialCase{"NullIdentifierIgnored",
                    {u"0"_s, u"null"_s, u"0"_s, u"Nick"_s, u"0"_s, u"20"_s, u"1"_s, u"P"_s, u"e"_s, u""_s},
                    0}),
    [](const auto &info) { return std::string(info.param.name); });

// A room of thousands: the members are found by identifier whatever their number, a member listed
// again is updated in place, and those who left do not pile up from one list to the next.
TEST(RoomMembers, ThousandsOfMembersAreUpdatedInPlaceAndTheLeftGo)
{
    TListMembres members;
    QList<QStringList> groups;
    for (int i = 0; i < 20000; ++i)
        groups.append(group(u"id%1"_s.arg(i), u"m%1"_s.arg(i), u"%1"_s.arg(i % 2)));
    members.AddMembers(line(groups), true, {});
    ASSERT_EQ(members.members().size(), 20000);

    // One entering, one listed again with a new city: one more member, the other changed in place.
    QStringList again = group(u"id7"_s, u"m7"_s, u"1"_s);
    // Index 6 of a group is the city.
    again[6] = u"Brest"_s;
    members.AddMembers(line({again, group(u"new"_s, u"nouveau"_s, u"0"_s)}), false, {});
    EXPECT_EQ(members.members().size(), 20001);
    EXPECT_EQ(members.FindMemberById(u"id7"_s).Ville, u"Brest"_s);
    // An update keeps the member at its old index.
    EXPECT_EQ(members.members().at(7).Ident, u"id7"_s) << "the order of the list is kept";

    // The leading field "1", then the identifiers id0 to id9999.
    QStringList leaving{u"1"_s};
    for (int i = 0; i < 10000; ++i)
        leaving << u"id%1"_s.arg(i);
    members.RemoveMembers(leaving);
    EXPECT_EQ(members.FindMemberByPseudo(u"m5"_s).Ident, TMembreInfo::notFound().Ident);
    const TListMembres::TBuiltList built = members.RebuildMemberList(TListMembres::Order::Pseudo, {});
    // 10000 members left, so 10000 remain plus the one added.
    EXPECT_EQ(built.items.size(), 10001);
    members.AddMembers(line({group(u"id5"_s, u"m5"_s, u"1"_s)}), false, {});
    // Re-adding id5 gives 10002, so the 10000 removed entries are no longer stored.
    EXPECT_EQ(members.members().size(), 10002) << "those who left are not kept";
    EXPECT_EQ(members.FindMemberByPseudo(u"m5"_s).Ident, u"id5"_s);
}
