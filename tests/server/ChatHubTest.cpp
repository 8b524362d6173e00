/*
 * Tests ChatHub without sockets. Each user is a FakeSink that records the ChatLines the hub sends
 * and whether the hub closed it, and each test drives the hub with addUser, handleLine, removeUser
 * and pingTick. The fixture adds a banned account and a moderator to the built-in accounts, allows
 * three members per room, keeps two history messages, sets both timers to 0 and makes France and
 * Paris permanent. The tests cover login, rooms and their instances, room lists, room and private
 * messages, searches, friends, pings, bad input and control characters. They finish by checking
 * that every line the hub sends decodes cleanly on the client side.
 */
#include "ChatHub.h"
#include "AccountStore.h"
#include "ChatEvents.h"
#include "ChatLineView.h"
#include "FakeSink.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// Builds a profile with defaults, so each test states only what it checks; an empty account means
// a user with no account.
ChatProfile profile(const QString &account, const QString &nick, QChar sex = u'M',
                    const QString &age = u"30"_s, const QString &city = u"Paris"_s)
{
    ChatProfile p;
    p.account = account;
    p.nickname = nick;
    p.sex = sex;
    p.age = age;
    p.city = city;
    return p;
}

class ChatHubTest : public ::testing::Test
{
protected:
    ChatHubTest()
        : accounts(AccountStore::builtIn())
    {
        Account banned;
        banned.pseudo = u"mechant"_s;
        banned.password = u"x"_s;
        banned.banned = true;
        accounts.add(banned);
        Account mod;
        mod.pseudo = u"modo"_s;
        mod.password = u"x"_s;
        mod.moderator = true;
        accounts.add(mod);
        settings.roomCapacity = 3;
        settings.historySize = 2;
        settings.pingIntervalMs = 0;
        settings.noRoomDelayMs = 0;
        settings.permanentRooms = {u"France"_s, u"Paris"_s};
        hub = std::make_unique<ChatHub>(&accounts, settings);
    }

    // Clears the sink after login, so checks see only what follows it.
    QString login(FakeSink &sink, const ChatProfile &p)
    {
        const QString id = hub->addUser(&sink, p);
        sink.clear();
        return id;
    }
    void line(const QString &id, const QString &command, const QStringList &params = {})
    {
        hub->handleLine(id, {command, params});
    }

    AccountStore accounts;
    ChatHub::Settings settings;
    std::unique_ptr<ChatHub> hub;
};

TEST_F(ChatHubTest, LoginSendsIdentityThenFriendsList)
{
    FakeSink s;
    const QString id = hub->addUser(&s, profile(u"demo"_s, u"Démo"_s));
    ASSERT_FALSE(id.isEmpty());
    ASSERT_GE(s.lines.size(), 2);
    EXPECT_EQ(s.lines.at(0).command, u"0"_s);
    EXPECT_EQ(s.lines.at(0).params.value(0), id);
    EXPECT_EQ(s.lines.at(0).params.value(1), u"Démo"_s);
    EXPECT_EQ(s.lines.at(1).command, u"330"_s);
    // After the identity line (id, then nickname), 330 starts with -1 and lists the built-in
    // friends alice and bob, each with :0.
    EXPECT_EQ(s.lines.at(1).params, (QStringList{u"-1"_s, u"alice:0"_s, u"bob:0"_s}));
}

TEST_F(ChatHubTest, BannedAccountGetsAccessRefusedAndIsClosed)
{
    FakeSink s;
    EXPECT_TRUE(hub->addUser(&s, profile(u"mechant"_s, u"mechant"_s)).isEmpty());
    // The banned account gets only 13 and is closed. addUser returns an empty id and the hub keeps
    // no user.
    EXPECT_EQ(s.commands(), QStringList{u"13"_s});
    EXPECT_TRUE(s.closed);
    EXPECT_EQ(hub->userCount(), 0);
}

TEST_F(ChatHubTest, SameNicknameTwiceGetsANumber)
{
    FakeSink a, b;
    login(a, profile({}, u"Zaza"_s));
    const QString id = login(b, profile({}, u"zaza"_s));
    // Zaza and zaza clash regardless of case, so the second user becomes zaza2.
    EXPECT_EQ(hub->user(id)->alias, u"zaza2"_s);
}

TEST_F(ChatHubTest, JoinAnswersKeyReplaysHistoryThenFullMemberList)
{
    FakeSink a, b;
    const QString ida = login(a, profile({}, u"Anne"_s, u'F', u"25"_s, u"Lyon"_s));
    line(ida, u"40"_s, {u"france"_s, u"0"_s});
    // The lowercase request lands in the permanent France, instance 0. The answer repeats the
    // second request field, 0 here, and then the full name.
    EXPECT_EQ(a.last(u"40"_s).params, (QStringList{u"0"_s, u"France#0"_s}));
    line(ida, u"85"_s);
    line(ida, u"70"_s, {u"0101un"_s});
    line(ida, u"70"_s, {u"0101deux"_s});
    line(ida, u"70"_s, {u"0101trois"_s});

    const QString idb = login(b, profile({}, u"Bruno"_s));
    line(idb, u"40"_s, {u"France#0"_s, u"0"_s});
    // 40, then the last two messages as 470; the full list answers the client's request.
    EXPECT_EQ(b.commands(), (QStringList{u"40"_s, u"470"_s, u"470"_s}));
    line(idb, u"85"_s);
    EXPECT_EQ(b.commands(), (QStringList{u"40"_s, u"470"_s, u"470"_s, u"85"_s}));
    // A replayed message carries the sender id, 0, the sender's alias and the text with its 0101
    // prefix.
    EXPECT_EQ(b.lines.at(1).params, (QStringList{ida, u"0"_s, u"Anne"_s, u"0101deux"_s}));
    const QStringList list = b.last(u"85"_s).params;
    // The list is one leading field, then nine per member: two members give 1 + 2 × 9 = 19.
    ASSERT_EQ(list.size(), 1 + 2 * 9);
    EXPECT_EQ(list.mid(1, 9),
              (QStringList{ida, u"0"_s, u"Anne"_s, u"0"_s, u"25"_s, u"0"_s, u"Lyon"_s, QString(), u"0"_s}));
    EXPECT_EQ(list.at(10), idb);
    // Anne saw Bruno enter: "0" and his group, his alias at p3.
    const ChatLine entered = a.last(u"85"_s);
    EXPECT_EQ(entered.params.value(0), u"0"_s);
    EXPECT_EQ(entered.params.value(3), u"Bruno"_s);
    // The arrival notice is 0 followed by Bruno's nine member fields, ten in all.
    EXPECT_EQ(entered.params.size(), 10);

    a.clear();
    line(idb, u"40"_s, {u"Paris"_s, u"0"_s});
    // Leaving gives Anne an 85 with 1 and the leaver's id.
    EXPECT_EQ(a.last(u"85"_s).params.value(0), u"1"_s);
    EXPECT_EQ(a.last(u"85"_s).params.value(1), idb);
}

TEST_F(ChatHubTest, ArrivalsBeforeTheListRequestAreNotSentOneByOne)
{
    FakeSink a, b;
    const QString ida = login(a, profile({}, u"Anne"_s));
    line(ida, u"40"_s, {u"Paris"_s, u"0"_s});
    const QString idb = login(b, profile({}, u"Bruno"_s));
    line(idb, u"40"_s, {u"Paris"_s, u"0"_s});
    // Anne has not asked for the list yet: Bruno's arrival would be taken for the whole list.
    EXPECT_TRUE(a.withCommand(u"85"_s).isEmpty());
    line(ida, u"85"_s);
    // The requested list then holds both members, 19 fields.
    EXPECT_EQ(a.last(u"85"_s).params.size(), 1 + 2 * 9);
}

TEST_F(ChatHubTest, FullRoomPlacesTheUserInAnotherInstance)
{
    FakeSink s[4];
    QString ids[4];
    for (int i = 0; i < 4; ++i) {
        ids[i] = login(s[i], profile({}, u"U%1"_s.arg(i)));
        // With roomCapacity 3, the fourth user asking for Paris#0 is placed in Paris#1.
        line(ids[i], u"40"_s, {u"Paris#0"_s, u"0"_s});
    }
    EXPECT_EQ(s[2].last(u"40"_s).params.value(1), u"Paris#0"_s);
    EXPECT_EQ(s[3].last(u"40"_s).params.value(1), u"Paris#1"_s);
    EXPECT_EQ(hub->room(u"Paris#0"_s)->members.size(), 3);
}

TEST_F(ChatHubTest, RoomListsShowPublicRoomsInGroupsOfFiveAndHidePrivateOnes)
{
    FakeSink a;
    const QString id = login(a, profile({}, u"Anne"_s));
    line(id, u"40"_s, {u"Secret"_s, u"1"_s});
    // A second field of 1 makes the room private: the answer starts with 1, and the room stays out
    // of the public list below.
    EXPECT_EQ(a.last(u"40"_s).params, (QStringList{u"1"_s, u"Secret#0"_s}));
    FakeSink b;
    const QString idb = login(b, profile({}, u"Bob"_s));
    line(idb, u"40"_s, {u"Café"_s, u"0"_s});
    line(idb, u"90"_s);
    // Five fields per public room: the full name, U for a user room or P for a permanent one, a
    // name, the member count and one more field. Café#0 comes before the two permanent rooms, and
    // Secret#0 does not appear.
    EXPECT_EQ(b.last(u"90"_s).params,
              (QStringList{u"Café#0"_s, u"U"_s, u"Bob"_s, u"1"_s, u"0"_s, u"France#0"_s, u"P"_s, u"Orbelia"_s,
                           u"0"_s, u"0"_s, u"Paris#0"_s, u"P"_s, u"Orbelia"_s, u"0"_s, u"0"_s}));
    line(idb, u"94"_s);
    // 94 lists only the permanent rooms: 2 × 5 = 10 fields.
    EXPECT_EQ(b.last(u"94"_s).params.size(), 10);
    // An empty user room disappears; a permanent one stays.
    line(idb, u"40"_s, {u"France"_s, u"0"_s});
    // Leaving Café#0 empties it, so the user room is removed, while France and Paris stay even
    // when empty.
    EXPECT_EQ(hub->room(u"Café#0"_s), nullptr);
}

TEST_F(ChatHubTest, RoomMessageReachesEveryMemberSenderIncludedButNotTheIgnorers)
{
    FakeSink a, b, c;
    const QString ida = login(a, profile({}, u"Anne"_s));
    const QString idb = login(b, profile({}, u"Bruno"_s));
    const QString idc = login(c, profile(u"modo"_s, u"Chef"_s));
    for (const QString &id : {ida, idb, idc}) {
        line(id, u"40"_s, {u"France"_s, u"0"_s});
        line(id, u"85"_s);
    }
    line(idb, u"18"_s, {u"0"_s, u"Chef:0"_s});
    // 18 with 0 ignores the alias Chef and is acknowledged with -1. The ignored moderator gets 76
    // with 6, the ignorer's id and alias.
    EXPECT_EQ(b.last(u"18"_s).params, QStringList{u"-1"_s});
    EXPECT_EQ(c.last(u"76"_s).params, (QStringList{u"6"_s, idb, u"Bruno"_s}));

    a.clear();
    b.clear();
    c.clear();
    line(idc, u"70"_s, {u"0211bonjour :-)"_s});
    // The second field is 1 for the moderator account, where the replay above showed 0 for Anne.
    EXPECT_EQ(a.last(u"70"_s).params, (QStringList{idc, u"1"_s, u"Chef"_s, u"0211bonjour :-)"_s}));
    EXPECT_EQ(c.withCommand(u"70"_s).size(), 1);
    // The sender gets one echo, and the ignorer gets nothing.
    EXPECT_TRUE(b.withCommand(u"70"_s).isEmpty());

    // 18 with 1 stops ignoring, so the next message reaches Bruno.
    line(idb, u"18"_s, {u"1"_s, u"Chef:0"_s});
    line(idc, u"70"_s, {u"0101re"_s});
    EXPECT_EQ(b.withCommand(u"70"_s).size(), 1);
}

TEST_F(ChatHubTest, PrivateMessagesAndTheirNotices)
{
    FakeSink a, b;
    const QString ida = login(a, profile({}, u"Anne"_s));
    const QString idb = login(b, profile({}, u"Bruno"_s));

    line(ida, u"72"_s, {idb, u"0102salut"_s});
    EXPECT_EQ(b.last(u"72"_s).params, (QStringList{ida, QString(), u"Anne"_s, u"0102salut"_s}));
    // The recipient gets 72 naming the sender. The sender gets a 73 echo naming the recipient, and
    // the second field is empty in both.
    EXPECT_EQ(a.last(u"73"_s).params, (QStringList{idb, QString(), u"Bruno"_s, u"0102salut"_s}));

    // Busy: delivered, and the sender learns the reason.
    line(idb, u"26"_s, {u"64"_s});
    EXPECT_EQ(b.last(u"26"_s).params, QStringList{u"64"_s});
    line(idb, u"84"_s, {u"occupé(e) au téléphone"_s});
    EXPECT_EQ(b.last(u"84"_s).params, QStringList{u"occupé(e) au téléphone"_s});
    line(ida, u"72"_s, {idb, u"0101tu es là ?"_s});
    EXPECT_EQ(a.last(u"79"_s).params,
              (QStringList{idb, QString(), u"Bruno"_s, u"0101tu es là ?"_s, u"au téléphone"_s}));
    EXPECT_EQ(b.withCommand(u"72"_s).size(), 2);

    // No new private conversations: refused unless kept.
    FakeSink c;
    const QString idc = login(c, profile({}, u"Chloé"_s, u'F'));
    line(idb, u"26"_s, {u"2"_s});
    line(idc, u"72"_s, {idb, u"0101coucou"_s});
    // In mode 2 a new conversation is refused: Chloé gets 75 with Bruno's id and alias, and Bruno
    // gets no 72.
    EXPECT_EQ(c.last(u"75"_s).params, (QStringList{idb, u"Bruno"_s}));
    EXPECT_EQ(b.withCommand(u"72"_s).size(), 2);
    // 19 with 0 keeps Chloé allowed despite the mode; 19 with 1 takes that back and refusals
    // resume.
    line(idb, u"19"_s, {u"0"_s, idc});
    line(idc, u"72"_s, {idb, u"0101et là ?"_s});
    EXPECT_EQ(b.withCommand(u"72"_s).size(), 3);
    line(idb, u"19"_s, {u"1"_s, idc});
    line(idc, u"72"_s, {idb, u"0101encore"_s});
    EXPECT_EQ(c.withCommand(u"75"_s).size(), 2);

    // Gone.
    hub->removeUser(idb);
    line(ida, u"72"_s, {idb, u"0101allo"_s});
    // A message to a removed user comes back as 74 with the id that was asked for.
    EXPECT_EQ(a.last(u"74"_s).params, QStringList{idb});
}

TEST_F(ChatHubTest, ProfileCountAndReport)
{
    FakeSink a, b;
    const QString ida = login(a, profile({}, u"Anne"_s, u'F', u"25"_s, u"Lyon"_s));
    login(b, profile({}, u"Bruno"_s));
    line(ida, u"82"_s, {ida});
    // The profile answer carries id, alias, age, 0 for Anne's sex F, and city.
    EXPECT_EQ(a.last(u"82"_s).params, (QStringList{ida, u"Anne"_s, u"25"_s, u"0"_s, u"Lyon"_s}));
    line(ida, u"82"_s, {u"999999"_s});
    EXPECT_EQ(a.last(u"74"_s).params, QStringList{u"999999"_s});
    line(ida, u"199"_s);
    // 199 counts both logged-in users.
    EXPECT_EQ(a.last(u"199"_s).params, QStringList{u"2"_s});
    line(ida, u"550"_s);
    EXPECT_TRUE(a.last(u"77"_s).params.value(0).contains(u"aucun salon"_s));
    line(ida, u"40"_s, {u"Paris"_s, u"0"_s});
    line(ida, u"550"_s);
    // 550 outside any room gives a 77 notice about having no room; inside Paris the notice
    // confirms the report.
    EXPECT_TRUE(a.last(u"77"_s).params.value(0).startsWith(u"Votre signalement"_s));
}

struct SearchCase {
    const char *name;
    QString command;
    QString text;
    QString age;
    QString sex;
    QStringList expected; // whole parameter list
};

class ChatHubSearchTest : public ChatHubTest, public ::testing::WithParamInterface<SearchCase>
{
};

TEST_P(ChatHubSearchTest, AnswersInTheShapeOfTheSexCode)
{
    FakeSink a, b, c, d;
    const QString ida = login(a, profile({}, u"Julie"_s, u'F', u"22"_s, u"Paris"_s));
    login(b, profile({}, u"Julien"_s, u'M', u"41"_s, u"Lyon"_s));
    login(c, profile({}, u"Marc"_s, u'X', u"?"_s, u"Paimpol"_s));
    line(ida, u"40"_s, {u"France"_s, u"0"_s});
    // Ids count up from 1000 in login order, so Julie is 1000, Julien 1001, Marc 1002 and the
    // asker Zed 1003.
    ASSERT_EQ(ida, u"1000"_s);
    const SearchCase &t = GetParam();
    FakeSink &asker = d;
    const QString idd = login(asker, profile({}, u"Zed"_s, u'M', u"50"_s, u"Nice"_s));
    // The three fields are the search text, an age class and a sex code; the answer goes back
    // under the same command.
    line(idd, t.command, {t.text, t.age, t.sex});
    EXPECT_EQ(asker.last(t.command).params, t.expected);
}

// The answer starts with command:age:sex as given, with -2 filled in when a field is missing. With
// sex -2 each match takes nine fields; a single-sex search drops the sex field and takes eight.
// The sex field reads 0 for F, 1 for M and -1 for X. Text matching ignores case and compares
// prefixes of the nickname (56) or city (58). Age class -1 keeps only Marc's unreadable age, and
// class 7 keeps Julien at 41. Julie shows France#0 because she joined it, while the others have an
// empty room field.
INSTANTIATE_TEST_SUITE_P(
    Searches, ChatHubSearchTest,
    ::testing::Values(SearchCase{"NicknameAnySex",
                                 u"56"_s,
                                 u"jul"_s,
                                 u"-2"_s,
                                 u"-2"_s,
                                 {u"56:-2:-2"_s, u"1000"_s, u"Julie"_s, u"0"_s, u"22"_s, u"0"_s, u"Paris"_s,
                                  u"France#0"_s, u"0"_s, u"0"_s, u"1001"_s, u"Julien"_s, u"0"_s, u"41"_s,
                                  u"1"_s, u"Lyon"_s, QString(), u"0"_s, u"0"_s}},
                      SearchCase{"NicknameWomenOnlyEightFields",
                                 u"56"_s,
                                 u"JUL"_s,
                                 u"-2"_s,
                                 u"0"_s,
                                 {u"56:-2:0"_s, u"1000"_s, u"Julie"_s, u"0"_s, u"22"_s, u"Paris"_s,
                                  u"France#0"_s, u"0"_s, u"0"_s}},
                      SearchCase{"AgeClassFortyToFifty",
                                 u"56"_s,
                                 u"ju"_s,
                                 u"7"_s,
                                 u"-2"_s,
                                 {u"56:7:-2"_s, u"1001"_s, u"Julien"_s, u"0"_s, u"41"_s, u"1"_s, u"Lyon"_s,
                                  QString(), u"0"_s, u"0"_s}},
                      SearchCase{"OtherAgeIsUnreadable",
                                 u"56"_s,
                                 u"m"_s,
                                 u"-1"_s,
                                 u"-1"_s,
                                 {u"56:-1:-1"_s, u"1002"_s, u"Marc"_s, u"0"_s, u"?"_s, u"Paimpol"_s,
                                  QString(), u"0"_s, u"0"_s}},
                      SearchCase{"CityPrefix",
                                 u"58"_s,
                                 u"pa"_s,
                                 u"-2"_s,
                                 u"-2"_s,
                                 {u"58:-2:-2"_s, u"1000"_s, u"Julie"_s, u"0"_s, u"22"_s, u"0"_s, u"Paris"_s,
                                  u"France#0"_s, u"0"_s, u"0"_s, u"1002"_s, u"Marc"_s, u"0"_s, u"?"_s,
                                  u"-1"_s, u"Paimpol"_s, QString(), u"0"_s, u"0"_s}},
                      SearchCase{
                          "NobodyLeavesOnlyTheTag", u"56"_s, u"xyz"_s, u"-2"_s, u"1"_s, {u"56:-2:1"_s}},
                      SearchCase{"MissingCriteriaMeanAny",
                                 u"58"_s,
                                 u"lyo"_s,
                                 QString(),
                                 QString(),
                                 {u"58:-2:-2"_s, u"1001"_s, u"Julien"_s, u"0"_s, u"41"_s, u"1"_s, u"Lyon"_s,
                                  QString(), u"0"_s, u"0"_s}}),
    [](const ::testing::TestParamInfo<SearchCase> &info) { return std::string(info.param.name); });

TEST_F(ChatHubTest, FriendsArrivalUpdateAndDeparture)
{
    FakeSink demo;
    const QString idDemo = login(demo, profile(u"demo"_s, u"demo"_s));
    FakeSink alice;
    const QString idAlice = hub->addUser(&alice, profile(u"alice"_s, u"lili"_s, u'F', u"25"_s, u"Lyon"_s));
    // alice's own list: demo is connected, so she gets his details.
    EXPECT_EQ(alice.last(u"332"_s).params.mid(0, 3), (QStringList{u"0"_s, idDemo, u"demo"_s}));
    // demo watches alice: "330 0" then her details.
    EXPECT_EQ(demo.last(u"330"_s).params, (QStringList{u"0"_s, u"alice:0"_s}));
    // Alice's details: a leading 0, her id, account, alias, age, 0 for her sex, city, null while
    // she is in no room, and an empty away text.
    EXPECT_EQ(demo.last(u"332"_s).params, (QStringList{u"0"_s, idAlice, u"alice"_s, u"lili"_s, u"25"_s,
                                                       u"0"_s, u"Lyon"_s, u"null"_s, QString()}));

    hub->handleLine(idAlice, {u"40"_s, {u"Paris"_s, u"0"_s}});
    // Joining Paris sends demo a new 332 with the room at index 7.
    EXPECT_EQ(demo.last(u"332"_s).params.value(7), u"Paris#0"_s);
    hub->handleLine(idAlice, {u"84"_s, {u"en vacances"_s}});
    // A new away text sends demo a new 332 with the text at index 8.
    EXPECT_EQ(demo.last(u"332"_s).params.value(8), u"en vacances"_s);

    hub->removeUser(idAlice);
    // Departure is a short 332: 1, the account and 0.
    EXPECT_EQ(demo.last(u"332"_s).params, (QStringList{u"1"_s, u"alice"_s, u"0"_s}));
}

TEST_F(ChatHubTest, InvisibleFriendIsNeverAnnounced)
{
    FakeSink demo, alice;
    login(demo, profile(u"demo"_s, u"demo"_s));
    ChatProfile p = profile(u"alice"_s, u"lili"_s);
    p.invisible = true;
    const QString id = hub->addUser(&alice, p);
    hub->removeUser(id);
    // An invisible friend sends neither 330 nor 332, at arrival or at departure.
    EXPECT_TRUE(demo.withCommand(u"332"_s).isEmpty());
    EXPECT_TRUE(demo.withCommand(u"330"_s).isEmpty());
}

TEST_F(ChatHubTest, PingTwiceUnansweredDisconnects)
{
    FakeSink a, b;
    const QString ida = login(a, profile({}, u"Anne"_s));
    const QString idb = login(b, profile({}, u"Bruno"_s));
    hub->pingTick();
    hub->pingTick();
    line(ida, u"667"_s);
    // Anne has received two pings (667) and answers one, which resets her count.
    EXPECT_EQ(a.withCommand(u"667"_s).size(), 2);
    hub->pingTick();
    // Bruno missed two pings, so the third tick closes him and removes him from the hub.
    EXPECT_TRUE(b.closed);
    EXPECT_EQ(hub->user(idb), nullptr);
    EXPECT_FALSE(a.closed);
    EXPECT_NE(hub->user(ida), nullptr);
}

TEST_F(ChatHubTest, NoRoomNoticeAfterTheDelay)
{
    // A positive delay turns the no-room notice on; the hub is rebuilt because settings are taken
    // at construction.
    settings.noRoomDelayMs = 20;
    hub = std::make_unique<ChatHub>(&accounts, settings);
    FakeSink a, b;
    // Bruno logs in first: his delay ends before Anne's, so once Anne has her notice, Bruno's
    // moment has passed too.
    const QString idb = login(b, profile({}, u"Bruno"_s));
    login(a, profile({}, u"Anne"_s));
    line(idb, u"40"_s, {u"France"_s, u"0"_s});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !a.withCommand(u"500"_s).isEmpty(); }, 2000));
    // Bruno joined a room before his delay ran out, so he never gets 500.
    EXPECT_TRUE(b.withCommand(u"500"_s).isEmpty());
}

struct BadLineCase {
    const char *name;
    QString command;
    QStringList params;
};

class ChatHubBadLineTest : public ChatHubTest, public ::testing::WithParamInterface<BadLineCase>
{
};

TEST_P(ChatHubBadLineTest, IsIgnoredWithoutHarm)
{
    FakeSink a;
    const QString id = login(a, profile({}, u"Anne"_s));
    // The bad line must not produce a 70 or drop the user. A later 199 answered with 1 shows the
    // hub still serves her.
    line(id, GetParam().command, GetParam().params);
    for (const ChatLine &l : a.lines)
        EXPECT_NE(l.command, u"70"_s);
    EXPECT_NE(hub->user(id), nullptr);
    line(id, u"199"_s);
    EXPECT_EQ(a.last(u"199"_s).params, QStringList{u"1"_s});
}

INSTANTIATE_TEST_SUITE_P(BadLines, ChatHubBadLineTest,
                         ::testing::Values(BadLineCase{"UnknownCode", u"12345"_s, {u"x"_s}},
                                           BadLineCase{"NotANumber", u"abc"_s, {}},
                                           BadLineCase{"EmptyCommand", QString(), {}},
                                           BadLineCase{"JoinWithoutRoom", u"40"_s, {}},
                                           BadLineCase{"JoinOnlyHashes", u"40"_s, {u"###"_s, u"0"_s}},
                                           BadLineCase{"RoomMessageOutsideARoom", u"70"_s, {u"0101x"_s}},
                                           BadLineCase{"PrivateWithoutTarget", u"72"_s, {}},
                                           BadLineCase{"IgnoreWithoutAlias", u"18"_s, {u"0"_s}},
                                           BadLineCase{"ModeOutOfRange", u"26"_s, {u"99"_s}},
                                           BadLineCase{"SearchWithoutFields", u"56"_s, {}},
                                           BadLineCase{"KeepWithoutIds", u"19"_s, {u"0"_s}}),
                         [](const ::testing::TestParamInfo<BadLineCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(ChatHubTest, ControlCharactersNeverReachOtherUsers)
{
    FakeSink a;
    const QString id = login(a, profile({}, u"An\x01ne"_s));
    // Control characters are removed from aliases and from requested room names, so An\x01ne
    // becomes Anne.
    EXPECT_EQ(hub->user(id)->alias, u"Anne"_s);
    line(id, u"40"_s, {u"Ro\x02om"_s, u"0"_s});
    EXPECT_EQ(a.last(u"40"_s).params.value(1), u"Room#0"_s);
}

// Every line the hub sends, as the client reads it: a known command with all the fields its
// handler reads. (11 comes from the connection, not the hub: see ChatConnectionTest.)
TEST_F(ChatHubTest, EveryLineSentIsReadByTheClientAsAWellFormedEvent)
{
    // A 1 ms delay makes the 500 notice arrive quickly, so it can be collected.
    settings.noRoomDelayMs = 1;
    hub = std::make_unique<ChatHub>(&accounts, settings);
    FakeSink demo, alice, carol, banned;
    const QString idDemo = hub->addUser(&demo, profile(u"demo"_s, u"demo"_s));
    const QString idAlice = hub->addUser(&alice, profile(u"alice"_s, u"lili"_s, u'F', u"25"_s, u"Lyon"_s));
    // The banned login is here only to produce 13.
    hub->addUser(&banned, profile(u"mechant"_s, u"mechant"_s));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !demo.withCommand(u"500"_s).isEmpty(); }, 2000));
    line(idDemo, u"40"_s, {u"France"_s, u"0"_s});
    line(idDemo, u"85"_s);
    line(idDemo, u"70"_s, {u"0101salut"_s});
    line(idAlice, u"40"_s, {u"France"_s, u"0"_s});
    line(idAlice, u"85"_s);
    line(idAlice, u"70"_s, {u"0102coucou"_s});
    line(idDemo, u"72"_s, {idAlice, u"0101ça va ?"_s});
    line(idAlice, u"26"_s, {u"64"_s});
    line(idAlice, u"84"_s, {u"occupé(e) au téléphone"_s});
    line(idDemo, u"72"_s, {idAlice, u"0101allô ?"_s});
    line(idAlice, u"26"_s, {u"2"_s});
    line(idDemo, u"72"_s, {idAlice, u"0101toujours là ?"_s});
    line(idDemo, u"82"_s, {idAlice});
    line(idDemo, u"82"_s, {u"999999"_s});
    line(idDemo, u"18"_s, {u"0"_s, u"lili:0"_s});
    line(idDemo, u"18"_s, {u"1"_s, u"lili:0"_s});
    line(idDemo, u"56"_s, {u"li"_s, u"-2"_s, u"-2"_s});
    line(idDemo, u"58"_s, {u"Lyon"_s, u"-2"_s, u"0"_s});
    line(idDemo, u"56"_s, {u"personne"_s, u"-2"_s, u"1"_s});
    line(idDemo, u"90"_s);
    line(idDemo, u"94"_s);
    line(idDemo, u"199"_s);
    line(idDemo, u"550"_s);
    // One tick produces the 667 ping line.
    hub->pingTick();
    const QString idCarol = hub->addUser(&carol, profile({}, u"Carole"_s));
    line(idCarol, u"40"_s, {u"France"_s, u"0"_s});
    line(idAlice, u"40"_s, {u"Paris"_s, u"0"_s});
    hub->removeUser(idAlice);

    std::set<int> codes;
    for (const FakeSink *sink : {&demo, &alice, &carol, &banned}) {
        for (const ChatLine &sent : sink->lines) {
            // Each recorded line is encoded, its line feed dropped and parsed as the client would
            // parse it.
            QByteArray bytes = ChatLineCodec::encode(sent.command, sent.params);
            bytes.chop(1); // the line feed
            ChatLineView view;
            ASSERT_TRUE(view.parse(bytes)) << bytes.constData();
            const ChatEvents::Event event = ChatEvents::decode(view);
            EXPECT_FALSE(std::holds_alternative<ChatEvents::Unknown>(event)) << bytes.constData();
            EXPECT_FALSE(std::holds_alternative<ChatEvents::Malformed>(event)) << bytes.constData();
            codes.insert(view.code());
        }
    }
    using C = ChatCodes::FromServer;
    // The set must match exactly: every code listed was produced by the steps above, and no other
    // code appears.
    const std::set<int> expected{int(C::Identity),
                                 int(C::AccessRefused),
                                 int(C::IgnoreAck),
                                 int(C::PrivateModeEcho),
                                 int(C::RoomEntered40),
                                 int(C::SearchByNickResults),
                                 int(C::SearchByCityResults),
                                 int(C::RoomMessage),
                                 int(C::PrivateMessage),
                                 int(C::OwnPrivateEcho),
                                 int(C::CorrespondentGone),
                                 int(C::PrivateRefused),
                                 int(C::RoomNotice),
                                 int(C::ServiceInfo),
                                 int(C::OwnPrivateEchoBusy),
                                 int(C::Profile),
                                 int(C::OwnStatus),
                                 int(C::RoomMembers),
                                 int(C::RoomListAll),
                                 int(C::RoomListPermanent),
                                 int(C::ConnectedCount),
                                 int(C::FriendPresence),
                                 int(C::FriendInfo),
                                 int(C::RoomMessageReplay),
                                 int(C::NoRoom),
                                 int(C::Ping)};
    EXPECT_EQ(codes, expected);
}

TEST_F(ChatHubTest, TextsEchoedBackNeverHoldControlCharacters)
{
    // A field decoded from an over-long UTF-8 form may hold a line break or a tab; the answers that
    // name it again must not split the line the client receives.
    FakeSink a;
    const QString id = login(a, profile({}, u"Anne"_s));
    line(id, u"72"_s, {u"99\n88\t7"_s, u"0100salut"_s});
    line(id, u"82"_s, {u"55\r\n66"_s});
    line(id, u"56"_s, {u"An"_s, u"3\n"_s, u"-\t2"_s});
    const QList<ChatLine> gone = a.withCommand(u"74"_s);
    ASSERT_EQ(gone.size(), 2);
    // Control characters are removed from echoed ids: 99\n88\t7 comes back as 99887, and 55\r\n66
    // as 5566.
    EXPECT_EQ(gone[0].params, QStringList{u"99887"_s});
    EXPECT_EQ(gone[1].params, QStringList{u"5566"_s});
    // The age 3\n and the sex -\t2 are cleaned the same way, so the search tag reads 56:3:-2.
    EXPECT_EQ(a.last(u"56"_s).params.value(0), u"56:3:-2"_s);
}

struct RoomRequestCase {
    const char *name;
    QString requested;
    QString room;
    int instance;
    bool explicitInstance;
};

class RoomRequestTest : public ::testing::TestWithParam<RoomRequestCase>
{
};

TEST_P(RoomRequestTest, ReadsTheNameAndTheInstance)
{
    const RoomRequestCase &c = GetParam();
    const ChatHub::RoomRequest r = ChatHub::parseRoomRequest(c.requested);
    EXPECT_EQ(r.name, c.room);
    EXPECT_EQ(r.instance, c.instance);
    EXPECT_EQ(r.explicitInstance, c.explicitInstance);
}

// The last # followed by plain digits gives the instance, and blanks around it are trimmed. Any
// other # is dropped and the rest joined, so Paris#+3 becomes Paris+3 and a#b#4 becomes ab with
// instance 4. A leading #, a sign, or 10000 gives no instance. Control characters are removed, and
// names are cut to 30 characters.
INSTANTIATE_TEST_SUITE_P(
    Requests, RoomRequestTest,
    ::testing::Values(RoomRequestCase{"NameOnly", u"Paris"_s, u"Paris"_s, 0, false},
                      RoomRequestCase{"NamedInstance", u"Paris#2"_s, u"Paris"_s, 2, true},
                      RoomRequestCase{"InstanceZero", u"Paris#0"_s, u"Paris"_s, 0, true},
                      RoomRequestCase{"BlanksAroundTheHash", u" Paris #3 "_s, u"Paris"_s, 3, true},
                      RoomRequestCase{"PlusSignIsNoInstance", u"Paris#+3"_s, u"Paris+3"_s, 0, false},
                      RoomRequestCase{"NegativeIsNoInstance", u"Paris#-1"_s, u"Paris-1"_s, 0, false},
                      RoomRequestCase{"InstanceTooLarge", u"Paris#10000"_s, u"Paris10000"_s, 0, false},
                      RoomRequestCase{"LastHashCounts", u"a#b#4"_s, u"ab"_s, 4, true},
                      RoomRequestCase{"LeadingHashIsNoInstance", u"#4"_s, u"4"_s, 0, false},
                      RoomRequestCase{"ControlCharactersGo", u"Pa\x01ris\t#1"_s, u"Paris"_s, 1, true},
                      RoomRequestCase{"LongNameIsCut", QString(40, u'x'), QString(30, u'x'), 0, false},
                      RoomRequestCase{"OnlyBlanks", u"   "_s, QString(), 0, false}),
    [](const ::testing::TestParamInfo<RoomRequestCase> &info) { return std::string(info.param.name); });

} // namespace
