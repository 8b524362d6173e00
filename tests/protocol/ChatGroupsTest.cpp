/*
 * Checks how ChatGroups cuts parameter lists into fixed-size records: members in nines after a
 * kind field, search results in nines or eights chosen by a tag, rooms in fives and friends in
 * eights. A short group at the end is expected to become a partial record that keeps its field
 * count, with its missing fields read as empty. Record fields are cut to fixed widths, and rooms
 * and members stop at MaxGroups.
 */
#include "ChatGroups.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Gives count distinct non-empty fields, f0, f1 and so on, so a field that was read can be told
// from one left empty.
QStringList fields(int count, const QString &prefix = u"f"_s)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(prefix + QString::number(i));
    return out;
}

// After the kind, each member takes nine fields, the fifth being Age. The second group's long
// values show the widths: Ident is cut to 20 characters, Pseudo to 32, Age to 5 (123456 becomes
// 12345), Ville to 25 and Extra to 40.
TEST(MembersTest, GroupsOfNineAfterTheKind)
{
    QStringList p{u"0"_s};
    p += {u"id1"_s, u"1"_s, u"Bob"_s, u"64"_s, u"25"_s, u"1"_s, u"Lyon"_s, u"extra"_s, u"x"_s};
    p += {QString(30, u'i'), u"0"_s, QString(40, u'p'), u"0"_s, u"123456"_s, u"-1"_s, QString(30, u'v'),
          QString(50, u'e'), u"x"_s};
    const ChatGroups::TMemberList list = ChatGroups::readMembers(p);
    EXPECT_EQ(list.kind, u"0"_s);
    ASSERT_EQ(list.members.groups.size(), 2);
    EXPECT_FALSE(list.members.partial.has_value());
    const auto &bob = list.members.groups.at(0);
    EXPECT_EQ(bob.Ident, u"id1"_s);
    EXPECT_EQ(bob.Moderateur, u"1"_s);
    EXPECT_EQ(bob.Pseudo, u"Bob"_s);
    EXPECT_EQ(bob.Status, u"64"_s);
    EXPECT_EQ(bob.Ville, u"Lyon"_s);
    EXPECT_EQ(bob.Extra, u"extra"_s);
    const auto &cut = list.members.groups.at(1);
    EXPECT_EQ(cut.Ident.size(), 20);
    EXPECT_EQ(cut.Pseudo.size(), 32);
    EXPECT_EQ(cut.Age, u"12345"_s);
    EXPECT_EQ(cut.Ville.size(), 25);
    EXPECT_EQ(cut.Extra.size(), 40);
}

struct ShortCase {
    const char *name;
    int fieldsAfterKind;
    int complete;
    int partialFields;
};
void PrintTo(const ShortCase &c, std::ostream *os)
{
    *os << c.name;
}
class ShortMembersTest : public ::testing::TestWithParam<ShortCase>
{
};
TEST_P(ShortMembersTest, NeverReadsPastTheEnd)
{
    const ShortCase &c = GetParam();
    const auto list = ChatGroups::readMembers(QStringList{u"0"_s} + fields(c.fieldsAfterKind));
    EXPECT_EQ(list.members.groups.size(), c.complete);
    EXPECT_EQ(list.members.partial.has_value(), c.partialFields > 0);
    EXPECT_EQ(list.members.partialFields, c.partialFields);
    if (list.members.partial) {
        // Fields beyond the end read as empty.
        EXPECT_EQ(list.members.partial->Pseudo.isEmpty(), c.partialFields < 3);
        EXPECT_EQ(list.members.partial->Extra.isEmpty(), c.partialFields < 8);
    }
}
// Twelve fields after the kind split into one group of nine and three leftovers. The other rows
// cover the kind alone, one and eight leftovers with no full group, and exactly nine.
INSTANTIATE_TEST_SUITE_P(Counts, ShortMembersTest,
                         ::testing::Values(ShortCase{"KindOnly", 0, 0, 0}, ShortCase{"OneField", 1, 0, 1},
                                           ShortCase{"EightFields", 8, 0, 8}, ShortCase{"Nine", 9, 1, 0},
                                           ShortCase{"NinePlusThree", 12, 1, 3}),
                         [](const auto &info) { return std::string(info.param.name); });

// The moving member's alias is the fourth field, Zoe here; a list of only two fields gives an
// empty alias.
TEST(MembersTest, NoFieldsAtAll)
{
    const auto list = ChatGroups::readMembers(QStringList{});
    EXPECT_TRUE(list.kind.isEmpty());
    EXPECT_TRUE(list.members.groups.isEmpty());
    EXPECT_TRUE(ChatGroups::movingMemberAlias({u"1"_s, u"id"_s}).isEmpty());
    EXPECT_EQ(ChatGroups::movingMemberAlias({u"0"_s, u"id"_s, u"m"_s, u"Zoe"_s}), u"Zoe"_s);
}

struct SearchCase {
    const char *name;
    QStringList params;
    bool valid;
    int groupSize;
    int people;
    int partialFields;
};
void PrintTo(const SearchCase &c, std::ostream *os)
{
    *os << c.name;
}
class SearchTest : public ::testing::TestWithParam<SearchCase>
{
};
TEST_P(SearchTest, ReadsGroupsBySexTag)
{
    const SearchCase &c = GetParam();
    const ChatGroups::TSearchResults r = ChatGroups::readSearchResults(c.params);
    EXPECT_EQ(r.valid, c.valid);
    EXPECT_EQ(r.groupSize, c.groupSize);
    EXPECT_EQ(r.people.groups.size(), c.people);
    EXPECT_EQ(r.people.partialFields, c.partialFields);
}
// The tag's third colon-separated part picks the layout: -2 means groups of nine, and 0 and 1 mean
// groups of eight. So 17 fields leave eight over, and 9 fields in eights leave one. The tag -1
// with nothing after it, the tag 5, a tag with one colon and an empty answer are all refused with
// no groups.
INSTANTIATE_TEST_SUITE_P(
    Answers, SearchTest,
    ::testing::Values(SearchCase{"AllSexes18", QStringList{u"x:y:-2"_s} + fields(18), true, 9, 2, 0},
                      SearchCase{"AllSexes17", QStringList{u"x:y:-2"_s} + fields(17), true, 9, 1, 8},
                      SearchCase{"OneSex16", QStringList{u"x:y:1"_s} + fields(16), true, 8, 2, 0},
                      SearchCase{"OneSex9", QStringList{u"x:y:0"_s} + fields(9), true, 8, 1, 1},
                      SearchCase{"TagOnly", QStringList{u"x:y:-1"_s}, false, 0, 0, 0},
                      SearchCase{"OtherTag", QStringList{u"x:y:5"_s} + fields(9), false, 0, 0, 0},
                      SearchCase{"OneColon", QStringList{u"x:-2"_s} + fields(9), false, 0, 0, 0},
                      SearchCase{"Empty", QStringList{}, false, 0, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// In the nine-field layout, Status is the third field, Sexe the fifth and Salon the seventh. In
// the eight-field layout, Pseudo is second, Ville fifth and Salon sixth; there is no Status field,
// and Sexe comes from the tag, 1 here.
TEST(SearchTest, FieldsOfEachLayout)
{
    const auto all = ChatGroups::readSearchResults(
        {u"a:b:-2"_s, u"id"_s, u"Zoe"_s, u"4"_s, u"30"_s, u"0"_s, u"Nice"_s, u"France#0"_s, u"u"_s, u"u"_s});
    ASSERT_EQ(all.people.groups.size(), 1);
    EXPECT_EQ(all.people.groups[0].Status, u"4"_s);
    EXPECT_EQ(all.people.groups[0].Sexe, u"0"_s);
    EXPECT_EQ(all.people.groups[0].Salon, u"France#0"_s);
    const auto one = ChatGroups::readSearchResults(
        {u"a:b:1"_s, u"id"_s, u"Max"_s, u"u"_s, u"30"_s, u"Nice"_s, u"Lyon#2"_s, u"u"_s, u"u"_s});
    ASSERT_EQ(one.people.groups.size(), 1);
    EXPECT_EQ(one.people.groups[0].Pseudo, u"Max"_s);
    EXPECT_EQ(one.people.groups[0].Ville, u"Nice"_s);
    EXPECT_EQ(one.people.groups[0].Salon, u"Lyon#2"_s);
    EXPECT_EQ(one.people.groups[0].Sexe, u"1"_s);
    EXPECT_TRUE(one.people.groups[0].Status.isEmpty());
}

// Rooms take five fields from the very first, with no kind. Nombre is cut to three characters, so
// 1234 becomes 123. The three leftovers form a partial room whose third field, al, is its
// Createur, while Nombre, the fourth, stays empty.
TEST(RoomsTest, GroupsOfFiveFromTheFirstField)
{
    const auto rooms = ChatGroups::readRooms(
        {u"France#0"_s, u"null"_s, u"bob"_s, u"1234"_s, u"u"_s, u"Paris#2"_s, u"m"_s, u"al"_s});
    ASSERT_EQ(rooms.groups.size(), 1);
    EXPECT_EQ(rooms.groups[0].Salon, u"France#0"_s);
    EXPECT_EQ(rooms.groups[0].Nombre, u"123"_s);
    ASSERT_TRUE(rooms.partial.has_value());
    EXPECT_EQ(rooms.partialFields, 3);
    EXPECT_EQ(rooms.partial->Createur, u"al"_s);
    EXPECT_TRUE(rooms.partial->Nombre.isEmpty());
    EXPECT_TRUE(ChatGroups::readRooms(QStringList{}).groups.isEmpty());
}

TEST(FriendsTest, DetailsGoneAndShortGroups)
{
    // With kind 0, each friend takes eight fields, EtatTexte last. The second friend has seven, so
    // it is partial, with Salon, its seventh field, set.
    QStringList p{u"0"_s, u"id"_s, u"Ana"_s, u"u"_s, u"22"_s, u"0"_s, u"Metz"_s, u"R#1"_s, u"dispo"_s};
    p += {u"id2"_s, u"Léa"_s, u"u"_s, u"30"_s, u"0"_s, u"Pau"_s, u"S#0"_s};
    const auto info = ChatGroups::readFriendInfo(p);
    ASSERT_EQ(info.friends.groups.size(), 1);
    EXPECT_EQ(info.friends.groups[0].EtatTexte, u"dispo"_s);
    ASSERT_TRUE(info.friends.partial.has_value());
    EXPECT_EQ(info.friends.partialFields, 7);
    EXPECT_EQ(info.friends.partial->Salon, u"S#0"_s);
    EXPECT_TRUE(info.friends.partial->EtatTexte.isEmpty());

    // With kind 1, the gone list takes every other field after the kind, starting with the first;
    // kind 7 yields no friends.
    const auto gone = ChatGroups::readFriendInfo({u"1"_s, u"Ana"_s, u"u"_s, u"Bob"_s});
    EXPECT_EQ(gone.gone, (QStringList{u"Ana"_s, u"Bob"_s}));
    EXPECT_TRUE(ChatGroups::readFriendInfo({u"7"_s, u"a"_s}).friends.groups.isEmpty());
}

TEST(MessageTest, ShortLinesAreMarkedIncomplete)
{
    // A message takes Text from its fourth field and Reason from its fifth; with two fields it is
    // not complete. A profile is complete with five fields, Ville being the fifth, and not with
    // one.
    const auto m = ChatGroups::readMessage({u"id"_s, u"x"_s, u"Bob"_s, u"0100salut"_s, u"repas"_s});
    EXPECT_TRUE(m.complete);
    EXPECT_EQ(m.Text, u"0100salut"_s);
    EXPECT_EQ(m.Reason, u"repas"_s);
    const auto shortLine = ChatGroups::readMessage({u"id"_s, u"x"_s});
    EXPECT_FALSE(shortLine.complete);
    EXPECT_TRUE(shortLine.Text.isEmpty());
    const auto profile = ChatGroups::readProfile({u"id"_s, u"u"_s, u"33"_s, u"-1"_s, u"Brest"_s});
    EXPECT_TRUE(profile.complete);
    EXPECT_EQ(profile.Ville, u"Brest"_s);
    EXPECT_FALSE(ChatGroups::readProfile({u"id"_s}).complete);
}

// A line of a megabyte holds tens of thousands of short fields: one answer is read up to its
// bound, and no field of a group is longer than its record allows.
TEST(GroupLimitsTest, AHugeAnswerIsReadUpToItsBoundAndItsFieldsAreCut)
{
    const QString longText(100000, u'w');
    QStringList rooms;
    // MaxGroups plus 500 rooms, each with a Createur of 100000 characters and the first with such
    // a Salon, then one stray field that would make a partial room if reading went on.
    for (int i = 0; i < ChatGroups::MaxGroups + 500; ++i)
        rooms << (i == 0 ? longText : u"S%1#1"_s.arg(i)) << u"P"_s << longText << u"3"_s << u"0"_s;
    rooms << u"partiel"_s;
    const auto read = ChatGroups::readRooms(rooms);
    EXPECT_EQ(read.groups.size(), ChatGroups::MaxGroups);
    EXPECT_FALSE(read.partial.has_value()) << "the rest of the answer is left unread";
    EXPECT_EQ(read.groups[0].Salon.size(), ChatGroups::MaxFieldCharacters);
    EXPECT_EQ(read.groups[1].Createur.size(), ChatGroups::MaxFieldCharacters);

    QStringList members{u"0"_s};
    for (int i = 0; i < ChatGroups::MaxGroups + 1; ++i)
        members << QString::number(i) << u"0"_s << longText << u"0"_s << longText << u"1"_s << longText
                << longText << longText;
    const auto list = ChatGroups::readMembers(members);
    EXPECT_EQ(list.members.groups.size(), ChatGroups::MaxGroups);
    EXPECT_EQ(list.members.groups[0].Pseudo.size(), 32);
    EXPECT_EQ(list.members.groups[0].Ville.size(), 25);

    // The tag's third part, -2, selects nine fields, of which the first, second, sixth and seventh
    // are Ident, Pseudo, Ville and Salon, all cut to MaxFieldCharacters.
    QStringList found{u"56:-2:-2"_s};
    for (int i = 0; i < 3; ++i)
        found << longText << longText << u"0"_s << longText << u"1"_s << longText << longText << u"0"_s
              << u"0"_s;
    const auto results = ChatGroups::readSearchResults(found);
    ASSERT_EQ(results.people.groups.size(), 3);
    for (const QString &field : {results.people.groups[2].Ident, results.people.groups[2].Pseudo,
                                 results.people.groups[2].Ville, results.people.groups[2].Salon})
        EXPECT_EQ(field.size(), ChatGroups::MaxFieldCharacters);

    // A message's text is read whole: what is shown of it is cut where it is shown.
    EXPECT_EQ(ChatGroups::readMessage({u"id"_s, u"0"_s, u"Bob"_s, longText}).Text.size(), longText.size());
}

} // namespace
