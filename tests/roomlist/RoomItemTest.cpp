/*
 * Tests room-list items and favourites storage. Items are built with MakeRoomItem, their
 * newline-separated layout is checked, and ParseRoomItem is checked for what it recovers from
 * them. Search runs over a fixed item list through a parameterised suite. RoomFavourites is driven
 * against a temporary directory, and its files are read back with IniFile to check what lands on
 * disk. Each Favourites test gets a fresh QTemporaryDir, so no files carry over between tests.
 */
#include "RoomItem.h"
#include "IniFile.h"
#include "RoomFavourites.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Reduces each item to its key, so search results compare as plain room names instead of whole
// multi-line items.
QStringList keys(const QStringList &items)
{
    QStringList out;
    for (const QString &item : items)
        out << RoomItem::Key(item);
    return out;
}

TEST(RoomItem, ItemLayoutAndParse)
{
    const QString item = RoomItem::MakeRoomItem(u"Alpha#3"_s, u"U"_s, u"eve"_s, u"123"_s);
    // The expected item is six newline-terminated lines: key, a fixed line, a creator label, mark,
    // creator and count.
    EXPECT_EQ(item, u"Alpha#3\njaune\nCréateur : eve\nU\neve\n123\n"_s);
    const TSalonInfos info = RoomItem::ParseRoomItem(item);
    EXPECT_EQ(info.Salon, u"Alpha#3"_s);
    // The '#' before the instance number becomes a space in the display name.
    EXPECT_EQ(info.NomAffiche, u"Alpha 3"_s);
    EXPECT_EQ(info.Marque, u"U"_s);
    EXPECT_EQ(info.Createur, u"eve"_s);
    EXPECT_EQ(info.Nombre, u"123"_s);
    EXPECT_FALSE(info.isWaiting());
}

TEST(RoomItem, ParseShortAndWaitingItems)
{
    const TSalonInfos bare = RoomItem::ParseRoomItem(u"Chat"_s);
    EXPECT_EQ(bare.Salon, u"Chat"_s);
    // Even without a '#', the display name gains a trailing space: "Chat" gives "Chat ".
    EXPECT_EQ(bare.NomAffiche, u"Chat "_s);
    EXPECT_TRUE(bare.Marque.isEmpty());
    EXPECT_TRUE(bare.Nombre.isEmpty());
    EXPECT_TRUE(RoomItem::ParseRoomItem(QString()).Salon.isEmpty());
    EXPECT_TRUE(RoomItem::ParseRoomItem(RoomItem::WaitingItem()).isWaiting());
    // The count line is cut to three characters, so 98765 parses as 987.
    const TSalonInfos longCount = RoomItem::ParseRoomItem(u"a\nb\nc\nd\ne\n98765\n"_s);
    EXPECT_EQ(longCount.Nombre, u"987"_s);
}

struct SearchCase {
    const char *name;
    QString pattern;
    QStringList expected;
};

void PrintTo(const SearchCase &c, std::ostream *os)
{
    *os << c.name;
}

class RoomSearch : public ::testing::TestWithParam<SearchCase>
{
};

TEST_P(RoomSearch, MatchesDisplayNames)
{
    QStringList items;
    for (const QString &key : {u"Contest#0"_s, u"France#0"_s, u"France#2"_s, u"Paris#1"_s})
        items << RoomItem::MakeRoomItem(key, u"P"_s, u"x"_s, u"1"_s);
    // The waiting item sits in the list alongside real rooms, so each pattern is also tried
    // against it.
    items << RoomItem::WaitingItem();
    EXPECT_EQ(keys(RoomItem::Search(items, GetParam().pattern)), GetParam().expected);
}

// '?' matches one character and '*' matches any run, regardless of case. "france" hits France#0
// but not France#2, whose display name also carries "2".
const SearchCase kSearchCases[] = {
    {"WildcardsEndOfWord", u"*te?t"_s, {u"Contest#0"_s}},
    {"FoldedCaseWholeName", u"france"_s, {u"France#0"_s}},
    {"InstanceInDisplayName", u"france 2"_s, {u"France#2"_s}},
    {"Star", u"fr*"_s, {u"France#0"_s, u"France#2"_s}},
    {"WaitingItemTakesPart", u"R*"_s, {u"Récupération des salons en cours ..."_s}},
    {"NoMatch", u"lyon"_s, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, RoomSearch, ::testing::ValuesIn(kSearchCases),
                         [](const auto &info) { return std::string(info.param.name); });

class Favourites : public ::testing::Test
{
protected:
    QTemporaryDir dir;
};

TEST_F(Favourites, EqualsSignStoredAsCaret)
{
    ASSERT_TRUE(dir.isValid());
    RoomFavourites favourites(dir.path());
    ASSERT_TRUE(favourites.Add(u"a=b"_s));
    ASSERT_TRUE(favourites.Add(u"Zoo"_s));
    ASSERT_TRUE(favourites.Add(u"Alpha"_s));
    // An '=' in a room name is written as '^' in the key, and the value stored for it is "null".
    EXPECT_TRUE(IniFile(favourites.fileName()).valueExists(u"Salons"_s, u"a^b"_s));
    EXPECT_EQ(IniFile(favourites.fileName()).readString(u"Salons"_s, u"a^b"_s, QString()), u"null"_s);
    // Load decodes '^' back to '=' and returns the names sorted.
    EXPECT_EQ(favourites.Load(), (QStringList{u"a=b"_s, u"Alpha"_s, u"Zoo"_s}));
    ASSERT_TRUE(favourites.Remove(u"a=b"_s));
    EXPECT_FALSE(IniFile(favourites.fileName()).valueExists(u"Salons"_s, u"a^b"_s));
    EXPECT_EQ(favourites.Load(), (QStringList{u"Alpha"_s, u"Zoo"_s}));
}

TEST_F(Favourites, HostileNamesStayInsideTheirEntry)
{
    ASSERT_TRUE(dir.isValid());
    RoomFavourites favourites(dir.path());
    // Section brackets, a line break, a comment prefix and padding must all come back unchanged
    // without creating another section.
    const QStringList names{u"[Salons]"_s, u"x\r\ny=1"_s, u";comment"_s, u"  blank  "_s};
    for (const QString &name : names)
        ASSERT_TRUE(favourites.Add(name));
    QStringList expected = names;
    RoomItem::Sort(expected);
    EXPECT_EQ(favourites.Load(), expected);
    EXPECT_EQ(IniFile(favourites.fileName()).readSections(), QStringList{u"Salons"_s});
}

TEST_F(Favourites, MissingFilesReadEmptyAndInputsAreRemembered)
{
    ASSERT_TRUE(dir.isValid());
    RoomFavourites favourites(dir.path());
    EXPECT_TRUE(favourites.Load().isEmpty());
    EXPECT_TRUE(favourites.CreateText().isEmpty());
    EXPECT_TRUE(favourites.SearchText().isEmpty());
    ASSERT_TRUE(favourites.SetCreateText(u"Mon salon"_s));
    ASSERT_TRUE(favourites.SetSearchText(u"*te?t"_s));
    EXPECT_EQ(IniFile(favourites.sessionFileName()).readString(u"Creer_Salon"_s, u"Text"_s, {}),
              u"Mon salon"_s);
    // A second RoomFavourites on the same directory reads the saved text, so setters write through
    // to the session file at once.
    EXPECT_EQ(RoomFavourites(dir.path()).SearchText(), u"*te?t"_s);
}

} // namespace
