/*
 * Checks how search answers become list items and how those items are read back and drawn, how
 * search criteria become protocol lines and section names, how quick searches are stored, and how
 * UserSearch talks to FakeSearchHost. An answer is a QStringList whose first element is a header
 * such as "56:-2:-2", followed by groups of nine fields in an all-sexes answer or eight in a
 * one-sex answer. fillAllSexes and fillOneSex turn the groups into newline-separated items whose
 * first line is the nickname. parse and draw then read an item back. A message item, such as the
 * waiting or no-result text, has "null" in place of the person lines, and every action taken on
 * one is expected to do nothing.
 */
#include "SearchResults.h"
#include "FakeSearchHost.h"
#include "IniFile.h"
#include "QuickSearches.h"
#include "SearchCriteria.h"
#include "UserSearch.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Takes the first line of each item, which is the nickname for a person item, so the order of
// results can be compared as plain names.
QStringList keys(const QStringList &items)
{
    QStringList out;
    for (const QString &item : items)
        out.append(item.section(u'\n', 0, 0));
    return out;
}

// One group of a tag -2 answer.
QStringList group9(const QString &nick, const QString &sex, const QString &status = u"0"_s,
                   const QString &room = u"France#0"_s)
{
    // Field order: ident, nick, status, age, sex, city, room, then two zeros; the sex sits at
    // offset 4, the offset the GroupCount test overwrites.
    return {u"id_"_s + nick, nick, status, u"30"_s, sex, u"Paris"_s, room, u"0"_s, u"0"_s};
}

// A one-sex group has no sex field, because fillOneSex takes the sex from its second argument; it
// carries age 25, city Lyon and room "Amis#3".
QStringList group8(const QString &nick)
{
    return {u"id_"_s + nick, nick, u"0"_s, u"25"_s, u"Lyon"_s, u"Amis#3"_s, u"0"_s, u"0"_s};
}

// extraFields counts the fields after the header; persons is the number of items expected, with 0
// meaning the single no-result message.
struct GroupCountCase {
    const char *name;
    int extraFields;
    int persons;
};

class GroupCount : public ::testing::TestWithParam<GroupCountCase>
{
};

// Only complete groups of nine become people: 18 fields give 2, 17 give 1 with the trailing 8
// dropped, and 9 give 1, while 8 or 0 fields give the message.
TEST_P(GroupCount, IncompleteGroupsAreIgnored)
{
    const auto &c = GetParam();
    QStringList params{u"x:y:-2"_s};
    // The placeholder values f0, f1, ... fill every field, so only the sex written below matters
    // for how an item is coloured.
    for (int i = 0; i < c.extraFields; ++i)
        params.append(u"f%1"_s.arg(i));
    // Every group is a woman so nobody is a message item.
    for (int g = 0; g * 9 + 4 < c.extraFields; ++g)
        params[1 + g * 9 + 4] = u"0"_s;
    const QStringList items = SearchResults::fillAllSexes(params, {}, {});
    if (c.persons == 0) {
        ASSERT_EQ(items.size(), 1);
        // The all-sexes no-result item ends in three "null" lines, while the one-sex form below
        // ends in two.
        EXPECT_EQ(items.first(), u"Aucune personne ne correspond a vos critères\nnull\nnull\nnull"_s);
    } else {
        EXPECT_EQ(items.size(), c.persons);
    }
}

INSTANTIATE_TEST_SUITE_P(SearchResults, GroupCount,
                         ::testing::Values(GroupCountCase{"eighteen", 18, 2},
                                           GroupCountCase{"seventeen", 17, 1}, GroupCountCase{"nine", 9, 1},
                                           GroupCountCase{"eight", 8, 0}, GroupCountCase{"none", 0, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

// Expected order: zz, the only woman left once bb is ignored, then aa as a man, then Cc with sex
// -1, and last bb (ignored) and dd (banned); this shows that being ignored or banned overrides the
// sex grouping.
TEST(SearchResults, WomenMenThenIgnoredEachSorted)
{
    QStringList params{u"56:-2:-2"_s};
    params += group9(u"bb"_s, u"0"_s);
    params += group9(u"aa"_s, u"1"_s);
    params += group9(u"zz"_s, u"0"_s);
    params += group9(u"Cc"_s, u"-1"_s);
    params += group9(u"dd"_s, u"1"_s);
    const auto ignored = [](const QString &a) { return a == u"bb"_s; };
    const auto banned = [](const QString &a) { return a == u"dd"_s; };
    const QStringList items = SearchResults::fillAllSexes(params, ignored, banned);
    EXPECT_EQ(keys(items), (QStringList{u"zz"_s, u"aa"_s, u"Cc"_s, u"bb"_s, u"dd"_s}));
    const TConnectesInfos bb = SearchResults::parse(items.at(3));
    // An ignored person is coloured "gris", and the usual "age ; sex ; city" third line is
    // replaced by a label.
    EXPECT_EQ(bb.Couleur, u"gris"_s);
    EXPECT_EQ(items.at(3).section(u'\n', 2, 2), u"Personne ignorée"_s);
    EXPECT_EQ(items.at(4).section(u'\n', 2, 2), u"Personne bannie"_s);
    // The third line codes sex 0 as F, 1 as H and -1 as I; the colour line gives rose, bleu and
    // vert for the same codes.
    EXPECT_EQ(items.at(0).section(u'\n', 2, 2), u"30 ; F ; Paris"_s);
    EXPECT_EQ(items.at(1).section(u'\n', 1, 2), u"bleu\n30 ; H ; Paris"_s);
    EXPECT_EQ(items.at(2).section(u'\n', 1, 2), u"vert\n30 ; I ; Paris"_s);
    // parse gives back the raw answer fields, so Sexe stays "0" rather than the displayed "F".
    const TConnectesInfos zz = SearchResults::parse(items.at(0));
    EXPECT_EQ(zz.Ident, u"id_zz"_s);
    EXPECT_EQ(zz.Age, u"30"_s);
    EXPECT_EQ(zz.Sexe, u"0"_s);
    EXPECT_EQ(zz.Ville, u"Paris"_s);
    EXPECT_EQ(zz.Salon, u"France#0"_s);
}

// A one-sex answer sorts abel before zed, colours both with the tag's colour (bleu for "1"), and
// drops the lone "partial" field as an incomplete group.
TEST(SearchResults, OneSexAnswerTakesTheColourOfItsTag)
{
    QStringList params{u"56:-2:1"_s};
    params += group8(u"zed"_s);
    params += group8(u"abel"_s);
    params.append(u"partial"_s);
    const QStringList items = SearchResults::fillOneSex(params, u"1"_s);
    ASSERT_EQ(keys(items), (QStringList{u"abel"_s, u"zed"_s}));
    for (const QString &item : items) {
        const TConnectesInfos info = SearchResults::parse(item);
        EXPECT_EQ(info.Couleur, u"bleu"_s);
        EXPECT_EQ(item.section(u'\n', 2, 2), u"25 ; H ; Lyon"_s);
        EXPECT_TRUE(info.Etat.isEmpty());
        // Eight line feeds mean nine lines per item.
        EXPECT_EQ(item.count(u'\n'), 8);
    }
    EXPECT_EQ(SearchResults::fillOneSex({u"56:-2:0"_s}, u"0"_s),
              QStringList{u"Aucune personne ne correspond a vos critères\nnull\nnull"_s});
}

// The nickname "evil\nnull" would add a line if copied raw; the colour still reads rose, which
// shows that the fields after the nick are found in their places.
TEST(SearchResults, LineFeedsInsideAFieldCannotShiftTheOthers)
{
    QStringList params{u"56:-2:-2"_s};
    params += group9(u"evil\nnull"_s, u"0"_s);
    const QStringList items = SearchResults::fillAllSexes(params, {}, {});
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(SearchResults::parse(items.first()).Couleur, u"rose"_s);
}

struct StatusCase {
    const char *name;
    const char *code;
    const char *tail; // what follows the room
};

class StatusShown : public ::testing::TestWithParam<StatusCase>
{
};

// The room "Amis#0" is shown as "Amis", and the status code adds a tag after the closing
// parenthesis: 64 gives busy, 4 gives no privates, and 0 or a non-number gives nothing.
TEST_P(StatusShown, AfterTheRoom)
{
    QStringList params{u"56:-2:-2"_s};
    params += group9(u"zoe"_s, u"0"_s, QString::fromUtf8(GetParam().code), u"Amis#0"_s);
    const QString item = SearchResults::fillAllSexes(params, {}, {}).first();
    QFont font;
    const ItemDrawing d = SearchResults::draw(item, QFontMetrics(font), false, false);
    EXPECT_EQ(d.plainText(), u"zoe - Paris - (salon Amis"_s + QString::fromUtf8(GetParam().tail));
}

INSTANTIATE_TEST_SUITE_P(SearchResults, StatusShown,
                         ::testing::Values(StatusCase{"busy", "64", ")  [Occupé(e)]"},
                                           StatusCase{"noPrivates", "4", ")  [Pas de PV]"},
                                           StatusCase{"available", "0", ") "},
                                           StatusCase{"unknown", "x", ") "}),
                         [](const auto &info) { return std::string(info.param.name); });

struct RoomCase {
    const char *name;
    const char *key;
    const char *shown;
};

class RoomShown : public ::testing::TestWithParam<RoomCase>
{
};

// A "#0" suffix is dropped, "#n" with n above 0 becomes " n", and a name without '#' or an empty
// name is shown unchanged.
TEST_P(RoomShown, DisplayForm)
{
    EXPECT_EQ(SearchResults::roomDisplay(QString::fromUtf8(GetParam().key)),
              QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(SearchResults, RoomShown,
                         ::testing::Values(RoomCase{"instanceZero", "Amis#0", "Amis"},
                                           RoomCase{"instanceThree", "Amis#3", "Amis 3"},
                                           RoomCase{"noInstance", "Amis", "Amis"}, RoomCase{"empty", "", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SearchDrawing, ColoursNoteIconGreyAndPictures)
{
    QFont font;
    const QFontMetrics fm(font);
    QStringList params{u"56:-2:1"_s};
    // Fields: ident "1", nick bob, status 0, age 40, city Nice, then a room whose text holds a
    // face and "@" picture codes.
    params += QStringList{u"1"_s, u"bob"_s, u"0"_s, u"40"_s, u"Nice"_s, u":-)5@007@999"_s, u"0"_s, u"0"_s};
    const QString item = SearchResults::fillOneSex(params, u"1"_s).first();

    ItemDrawing plain = SearchResults::draw(item, fm, false, false);
    ASSERT_FALSE(plain.runs.isEmpty());
    EXPECT_EQ(plain.runs.first().kind, DrawRun::Text);
    EXPECT_EQ(plain.runs.first().x, 0);
    // The nickname of a man is drawn blue, matching the "bleu" colour line.
    EXPECT_EQ(plain.runs.first().color, QColor(0, 0, 255));
    EXPECT_EQ(plain.runs.at(1).color, QColor(255, 0, 0)); // city
    // The face and picture 7 are drawn; @999 has no picture, so its "@" is written as text.
    EXPECT_EQ(plain.pictureCount(), 2);
    EXPECT_TRUE(plain.plainText().contains(u"(salon @999) "_s)) << plain.plainText().toStdString();

    // A banned person (no longer in the item) is drawn grey; a quick note moves the text by 16.
    ItemDrawing grey = SearchResults::draw(item, fm, true, true);
    // With both flags set, a note icon is drawn first and every text run shifts right by its 16
    // pixels.
    EXPECT_EQ(grey.runs.first().kind, DrawRun::NoteIcon);
    EXPECT_EQ(grey.runs.at(1).x, 16);
    EXPECT_EQ(grey.runs.at(1).color, QColor(128, 128, 128));

    // A message item: only its text, at the left edge one pixel below the top.
    ItemDrawing message = SearchResults::draw(SearchResults::waitingItem(), fm, true, true);
    ASSERT_EQ(message.runs.size(), 1);
    EXPECT_EQ(message.runs.first().text, u"Recherche en cours ..."_s);
    EXPECT_EQ(message.runs.first().y, 1);
}

// Criteria are {type, text, age index, sex index}. Type 0 gives code 56 and type 1 gives 58. Age
// index 0 gives -2, and other indexes are sent as they are (10 gives 10). Sex index 0 gives -2, 1
// gives 0 and 3 gives -1. The section name joins type, text, age label and sex label with colons.
// An unknown type, or an age index such as 12, yields an empty line.
TEST(SearchCriteria, CodesAndSectionNames)
{
    SearchCriteria c{0, u"jea"_s, 0, 1};
    EXPECT_EQ(c.searchLine(), u"56\tjea\t-2\t0"_s);
    c = {0, u"abc"_s, 10, 3};
    EXPECT_EQ(c.searchLine(), u"56\tabc\t10\t-1"_s);
    EXPECT_EQ(c.sectionName(), u"Pseudo:abc:70etplus:Inconnu"_s);
    c = {1, u"xyz"_s, 0, 0};
    EXPECT_EQ(c.searchLine(), u"58\txyz\t-2\t-2"_s);
    EXPECT_EQ(c.sectionName(), u"Ville:xyz:Indifférent:Indifférent"_s);
    EXPECT_EQ((SearchCriteria{0, u"abc"_s, 4, 1}.sectionName()), u"Pseudo:abc:20-25:Femme"_s);
    EXPECT_EQ((SearchCriteria{0, u"abc"_s, 11, 3}.sectionName()), u"Pseudo:abc:Autre...:Inconnu"_s);
    // Tabs cannot split the line; a choice outside its list has no code.
    EXPECT_EQ((SearchCriteria{0, u"a\tb"_s, 0, 0}.searchLine()), u"56\tab\t-2\t-2"_s);
    EXPECT_TRUE((SearchCriteria{2, u"abc"_s, 0, 0}.searchLine().isEmpty()));
    EXPECT_TRUE((SearchCriteria{0, u"abc"_s, 12, 0}.searchLine().isEmpty()));
}

// Points the host at a fresh temporary folder, so the session and quick-search files of one test
// never reach another.
class UserSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        host.folder = dir.path() + u'/';
    }
    QTemporaryDir dir;
    FakeSearchHost host;
};

// A one-letter text is refused before anything is stored, so session.qel is not even created.
TEST_F(UserSearchTest, OneLetterShowsTheMessageAndSendsNothing)
{
    UserSearch search(host, host, host, host);
    EXPECT_FALSE(search.runSearch({0, u"a"_s, 0, 0}));
    EXPECT_EQ(
        search.items(),
        QStringList{u"Veuillez indiquer au minimum 2 lettres pour éfféctuer la recherche\nnull\nnull"_s});
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_FALSE(search.searchPending());
    EXPECT_FALSE(QFile::exists(dir.path() + u"/session.qel"_s));
}

// Sex index 1 is sent as 0, and the debug line has kind 1; restoreCriteria reads back the criteria
// that runSearch saved, and fillSearchResults clears the pending flag.
TEST_F(UserSearchTest, SearchRemembersSendsAndWaits)
{
    UserSearch search(host, host, host, host);
    EXPECT_TRUE(search.runSearch({0, u"jea"_s, 10, 1}));
    EXPECT_EQ(host.sent, QStringList{u"56\tjea\t10\t0"_s});
    EXPECT_EQ(search.items(), QStringList{u"Recherche en cours ...\nnull\nnull"_s});
    EXPECT_TRUE(search.searchPending());
    ASSERT_EQ(host.debug.size(), 1);
    EXPECT_EQ(host.debug.first(),
              u"1:Recherche du connecté dont le pseudo commence par jea - Sexe : Femme - Age : 70 et plus"_s);
    const SearchCriteria back = search.restoreCriteria();
    EXPECT_EQ(back.text, u"jea"_s);
    EXPECT_EQ(back.age, 10);
    EXPECT_EQ(back.sex, 1);
    // The answer clears the flag.
    QStringList answer{u"56:10:-2"_s};
    answer += group9(u"jeanne"_s, u"0"_s);
    search.fillSearchResults(answer);
    EXPECT_FALSE(search.searchPending());
    EXPECT_EQ(keys(search.items()), QStringList{u"jeanne"_s});
}

// A section's name comes from its criteria, so storing the same criteria twice rewrites one
// section. A section written by hand with only Rec_Type 7 loads with an empty text and age 1. Type
// 7 has no command, so its item shows a red "?" and running it sends nothing.
TEST_F(UserSearchTest, QuickSearchesStoreRunAndShowUnknownTypes)
{
    UserSearch search(host, host, host, host);
    QuickSearches store = search.quickSearches();
    ASSERT_TRUE(store.store({0, u"a"_s, 10, 3}));
    ASSERT_TRUE(store.store({0, u"a"_s, 10, 3})); // overwritten, not doubled
    IniFile ini(store.fileName());
    ASSERT_TRUE(ini.writeInteger(u"odd"_s, u"Rec_Type"_s, 7));
    const QList<TFastRecherche> all = store.load();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all.at(0).Nom, u"Pseudo:a:70etplus:Inconnu"_s);
    EXPECT_EQ(all.at(1).Texte, QString());
    EXPECT_EQ(all.at(1).Age, 1); // missing integers read as 1
    // A one-letter quick search is sent all the same.
    EXPECT_TRUE(search.runQuickSearch(all.at(0)));
    EXPECT_EQ(host.sent, QStringList{u"56\ta\t10\t-1"_s});
    EXPECT_TRUE(search.searchPending());
    // The edited section has no command: "?" in its item, nothing sent.
    const QString html = QuickSearches::htmlItem(all.at(1));
    EXPECT_TRUE(html.contains(u"Type: <FONT color=\"#FF0000\" >?</FONT>"_s)) << html.toStdString();
    host.sent.clear();
    EXPECT_FALSE(search.runQuickSearch(all.at(1)));
    EXPECT_TRUE(host.sent.isEmpty());
    // Item and section name round trip, markup escaped.
    TFastRecherche odd = all.at(0);
    odd.Nom = u"Pseudo:<i>&:Indifférent:Femme"_s;
    EXPECT_EQ(QuickSearches::sectionOfItem(QuickSearches::htmlItem(odd)), odd.Nom);
    EXPECT_FALSE(QuickSearches::htmlItem(odd).contains(u"<i>"_s));
    ASSERT_TRUE(store.erase(all.at(0).Nom));
    EXPECT_EQ(store.load().size(), 1);
}

TEST_F(UserSearchTest, AutomaticPeriod)
{
    UserSearch search(host, host, host, host);
    EXPECT_EQ(search.restorePeriod(), 20.0);
    EXPECT_EQ(search.storePeriod(30), 30000);
    EXPECT_EQ(search.restorePeriod(), 30.0);
    EXPECT_EQ(UserSearch::periodMs(20.4), 20000);
}

// Every action runs first on the no-result message and then on the person, so the expected list
// holds exactly one round of calls. openPrivate records "find" and then "open" only while no
// private window exists.
TEST_F(UserSearchTest, ActionsSkipMessageItems)
{
    UserSearch search(host, host, host, host);
    QStringList answer{u"56:-2:-2"_s};
    answer += group9(u"zoe"_s, u"0"_s, u"0"_s, u"Amis#2"_s);
    search.fillSearchResults(answer);
    const QString person = search.items().first();
    const QString message = SearchResults::noResultItem();
    for (const QString &item : {message, person}) {
        search.openPrivate(item);
        search.joinRoom(item);
        search.mail(item);
        search.profile(item);
        search.toggleIgnore(item);
        search.ban(item);
        search.editNote(item);
        search.deleteNote(item);
    }
    EXPECT_EQ(host.calls, (QStringList{u"find id_zoe zoe"_s, u"open id_zoe,zoe,Paris,0,30"_s,
                                       u"join Amis#2"_s, u"mail zoe"_s, u"profile zoe"_s, u"ignore zoe"_s,
                                       u"ban zoe"_s, u"note zoe"_s, u"unnote zoe"_s}));
    host.calls.clear();
    host.privateOpen = true;
    search.openPrivate(person);
    EXPECT_EQ(host.calls, QStringList{u"find id_zoe zoe"_s});
    search.requestConnectedCount();
    // Asking for the number of connected people sends the bare code "199".
    EXPECT_EQ(host.sent.last(), u"199"_s);
}

} // namespace
