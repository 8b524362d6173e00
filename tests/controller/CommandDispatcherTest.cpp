#include "CommandDispatcher.h"
#include "DispatcherFakes.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A session in the chat with every window present and the direct lines used up, so what the
// dispatcher sends is read from the cache in order.
struct Chat {
    FakeSession session;
    FakeHost host;
    CommandDispatcher d{session, host.cfg};
    explicit Chat(bool windows = true)
    {
        host.attach(d);
        if (windows) {
            host.room = std::make_unique<FakeRoom>();
            host.rooms = std::make_unique<FakeRoomList>();
            host.search = std::make_unique<FakeSearch>();
            host.friendsWindow = std::make_unique<FakeFriends>();
            host.protection = std::make_unique<FakeProtection>();
        }
        session.identity.setAlias(u"moi"_s);
        d.ChatCommande(u"100"_s, {});
        session.written.clear();
    }
    QStringList sent() const { return session.written + d.Cache().lines(); }
};

// A private window open with a correspondent that this connection named with that identifier.
std::shared_ptr<FakePrivate> openPrivate(Chat &c, const QString &ident, const QString &alias)
{
    auto window = std::make_shared<FakePrivate>(ident, alias);
    c.host.privates.append(window);
    c.d.correspondents().seen(ident, alias);
    c.d.correspondents().open(alias);
    return window;
}

struct RoomNameCase {
    const char *name;
    QString key;
    QString shown;
};

class JoinAnswer : public ::testing::TestWithParam<RoomNameCase>
{
};

TEST_P(JoinAnswer, NamesTheRoom)
{
    Chat c;
    c.d.ChatCommande(u"40"_s, {u"x"_s, GetParam().key});
    EXPECT_EQ(c.host.panels[6], u"Salon : "_s + GetParam().shown);
    EXPECT_EQ(c.host.tabCaption, GetParam().shown);
    EXPECT_EQ(c.d.lastRoom(), GetParam().shown);
    EXPECT_TRUE(c.d.membersLoading());
    EXPECT_EQ(c.host.room->calls, QStringList{u"EnterRoom(%1)"_s.arg(GetParam().shown)});
    EXPECT_EQ(c.sent(), QStringList{u"85"_s});
}

INSTANTIATE_TEST_SUITE_P(Keys, JoinAnswer,
                         ::testing::Values(RoomNameCase{"instance_0", u"France#0"_s, u"France"_s},
                                           RoomNameCase{"instance_2", u"Paris#2"_s, u"Paris 2"_s},
                                           RoomNameCase{"instance_10", u"Paris#10"_s, u"Paris 10"_s},
                                           RoomNameCase{"no_instance", u"Lyon"_s, u"Lyon"_s},
                                           // The line ends after the kind: a room without a name.
                                           RoomNameCase{"no_key", QString(), QString()}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CommandDispatcherTest, ForcedEntrySequence)
{
    Chat c;
    c.d.forceRoom(u"Paris"_s);
    c.d.ChatCommande(u"40"_s, {u"x"_s, u"Lyon"_s});
    EXPECT_EQ(c.sent(), QStringList{u"40\tmoi\t1"_s});
    EXPECT_TRUE(c.d.forcedRefused());
    c.d.ChatCommande(u"41"_s, {u"x"_s, u"moi"_s});
    EXPECT_EQ(c.host.tabCaption, u"[Attendez SVP]"_s);
    EXPECT_EQ(c.host.room->calls, QStringList{u"ShowForcedEntryWait"_s});
    EXPECT_EQ(c.sent().size(), 1);
    // Room lines and members of other rooms are ignored meanwhile.
    c.d.ChatCommande(u"70"_s, {u"ID1"_s, u"0"_s, u"bob"_s, u"0100salut"_s});
    c.d.ChatCommande(u"85"_s, {u"0"_s, u"ID1"_s, u"0"_s, u"bob"_s});
    EXPECT_EQ(c.host.room->calls.size(), 1);
    c.d.ChatCommande(u"40"_s, {u"x"_s, u"Paris"_s});
    EXPECT_TRUE(c.d.forcedRoom().isEmpty());
    EXPECT_FALSE(c.d.forcedRefused());
    EXPECT_TRUE(c.host.events.contains(u"showRoomWindow"_s));
    EXPECT_EQ(c.host.tabCaption, u"Paris"_s);
    EXPECT_EQ(c.sent().last(), u"85"_s);
}

// The forcer's attempts wait in the send cache like any line: one at a time, and those still waiting
// when the entry succeeds are taken back (they would move the user out of the room reached).
TEST(CommandDispatcherTest, AForcedEntryLeavesNoAttemptBehind)
{
    Chat c;
    const QString attempt = u"40\tParis\t0"_s;
    const QString detour = u"40\tmoi\t1"_s;
    while (c.d.Cache().DirectSendCount() < SendCache::DirectLines)
        c.d.SendLine(u"199"_s);
    c.d.forceRoom(u"Paris"_s);
    for (int i = 0; i < 5; ++i)
        c.d.Forcer_timerTimer();
    EXPECT_EQ(c.d.Cache().lines().count(attempt), 1);
    c.d.ChatCommande(u"40"_s, {u"x"_s, u"Lyon"_s});
    c.d.ChatCommande(u"40"_s, {u"x"_s, u"Lyon"_s});
    c.d.ChatCommande(u"40"_s, {u"x"_s, u"Lyon"_s});
    EXPECT_EQ(c.d.Cache().lines().count(detour), 1);
    c.d.ChatCommande(u"40"_s, {u"x"_s, u"Paris"_s});
    EXPECT_TRUE(c.d.forcedRoom().isEmpty());
    EXPECT_FALSE(c.d.Cache().lines().contains(attempt)) << c.d.Cache().lines().join(u'|').toStdString();
    EXPECT_FALSE(c.d.Cache().lines().contains(detour));
    c.d.Forcer_timerTimer();
    EXPECT_FALSE(c.d.Cache().lines().contains(attempt));
}

TEST(CommandDispatcherTest, NoRoomJoinsFranceOnlyWithoutALastRoom)
{
    Chat c;
    c.d.ChatCommande(u"500"_s, {});
    EXPECT_EQ(c.sent(), QStringList{u"40\tFrance\t0"_s});
    EXPECT_EQ(c.d.lastRoom(), u"France"_s);
    EXPECT_EQ(c.session.identity.Salon(), u"France"_s);
    c.session.written.clear();
    c.d.ChatCommande(u"500"_s, {});
    EXPECT_TRUE(c.sent().isEmpty());
}

TEST(CommandDispatcherTest, PrivateFromANewPersonWaitsForItsProfile)
{
    Chat c;
    c.d.ChatCommande(u"72"_s, {u"ID7"_s, u"0"_s, u"bob"_s, u"0100coucou"_s});
    EXPECT_EQ(c.sent(), QStringList{u"82\tID7"_s});
    EXPECT_FALSE(c.host.events.join(u' ').contains(u"Open("_s));
    // A profile for someone else changes nothing.
    c.d.ChatCommande(u"82"_s, {u"ID8"_s, u"x"_s, u"30"_s, u"1"_s, u"Lyon"_s});
    EXPECT_FALSE(c.host.events.join(u' ').contains(u"Open("_s));
    c.d.ChatCommande(u"82"_s, {u"ID7"_s, u"bob"_s, u"25"_s, u"0"_s, u"Paris"_s});
    EXPECT_EQ(c.host.events.last(), u"Open(ID7,bob,0,Paris,0,25)"_s);
    ASSERT_TRUE(c.host.privateWith(u"bob"_s));
    EXPECT_EQ(c.host.privateWith(u"bob"_s)->calls, QStringList{u"Line(0100coucou,0)"_s});
    EXPECT_EQ(c.host.stats, QStringList{u"NbrPvRecu"_s});
}

TEST(CommandDispatcherTest, RequestedPrivateOpensWithoutText)
{
    Chat c;
    c.d.RequestPrivateWith(u"ID9"_s, u"alice"_s);
    EXPECT_EQ(c.sent(), QStringList{u"82\tID9"_s});
    c.d.ChatCommande(u"82"_s, {u"ID9"_s, u"alice"_s, u"22"_s, u"0"_s, u"Nice"_s});
    EXPECT_EQ(c.host.events.last(), u"Open(ID9,alice,1,Nice,0,22)"_s);
    EXPECT_EQ(c.host.stats, QStringList{u"NbrPvEnvoye"_s});
    EXPECT_EQ(c.d.pendingPrivates().size(), 0);
}

// Two new people write at once, one of them twice before the profiles come: each gets the screening
// with their first line and then their other lines, whatever the order of the answers.
TEST(CommandDispatcherTest, NewCorrespondentsWaitEachForTheirOwnProfile)
{
    Chat c;
    c.d.ChatCommande(u"72"_s, {u"ID1"_s, u"0"_s, u"bob"_s, u"0100un"_s});
    c.d.ChatCommande(u"72"_s, {u"ID2"_s, u"0"_s, u"carol"_s, u"0100deux"_s});
    c.d.ChatCommande(u"72"_s, {u"ID1"_s, u"0"_s, u"bob"_s, u"0100trois"_s});
    EXPECT_EQ(c.sent(), (QStringList{u"82\tID1"_s, u"82\tID2"_s}));
    c.d.ChatCommande(u"82"_s, {u"ID2"_s, u"carol"_s, u"28"_s, u"0"_s, u"Lille"_s});
    EXPECT_EQ(c.host.events.last(), u"Open(ID2,carol,0,Lille,0,28)"_s);
    EXPECT_EQ(c.host.privateWith(u"carol"_s)->calls, QStringList{u"Line(0100deux,0)"_s});
    c.d.ChatCommande(u"82"_s, {u"ID1"_s, u"bob"_s, u"35"_s, u"1"_s, u"Nantes"_s});
    EXPECT_EQ(c.host.events.last(), u"Open(ID1,bob,0,Nantes,1,35)"_s);
    EXPECT_EQ(c.host.privateWith(u"bob"_s)->calls, (QStringList{u"Line(0100un,0)"_s, u"Line(0100trois,0)"_s}));
    EXPECT_EQ(c.d.pendingPrivates().size(), 0);
}

// The profile question or its answer is lost: the conversation is never blocked for good. The
// person's next line asks again (not more than once a second), so does the user's request each time,
// and so does the session's clock after five seconds without an answer, five times.
TEST(CommandDispatcherTest, AProfileNeverAnsweredIsAskedAgain)
{
    Chat c;
    const auto ticks = [&c](int n) {
        for (int i = 0; i < n; ++i)
            c.d.EnvoiCacheTimer();
    };
    const auto asked = [&c] { return static_cast<int>(c.sent().count(u"82\tID7"_s)); };
    c.d.ChatCommande(u"72"_s, {u"ID7"_s, u"0"_s, u"bob"_s, u"0100un"_s});
    c.d.ChatCommande(u"72"_s, {u"ID7"_s, u"0"_s, u"bob"_s, u"0100deux"_s});
    EXPECT_EQ(asked(), 1) << "two lines at once are one question";
    ticks(PendingPrivates::LineRetryTicks);
    c.d.ChatCommande(u"72"_s, {u"ID7"_s, u"0"_s, u"bob"_s, u"0100trois"_s});
    EXPECT_EQ(asked(), 2) << "a line a second later asks again";
    ticks(PendingPrivates::RetryTicks);
    EXPECT_EQ(asked(), 2);
    ticks(1);
    EXPECT_EQ(asked(), 3) << "five seconds without an answer ask again";
    ticks((PendingPrivates::RetryTicks + 1) * (PendingPrivates::MaxTimedAsks + 2));
    EXPECT_EQ(asked(), 2 + PendingPrivates::MaxTimedAsks) << "then the clock stops asking";
    c.d.RequestPrivateWith(u"ID7"_s, u"bob"_s);
    c.d.RequestPrivateWith(u"ID7"_s, u"bob"_s);
    EXPECT_EQ(asked(), 4 + PendingPrivates::MaxTimedAsks) << "each request of the user asks";
    // The answer, without sex code or city, opens the conversation with every line.
    c.d.ChatCommande(u"82"_s, {u"ID7"_s, u"bob"_s, u"25"_s, QString(), QString()});
    EXPECT_EQ(c.host.events.last(), u"Open(ID7,bob,1,,,25)"_s);
    ASSERT_TRUE(c.host.privateWith(u"bob"_s));
    EXPECT_EQ(c.host.privateWith(u"bob"_s)->calls, (QStringList{u"Line(0100un,0)"_s, u"Line(0100deux,0)"_s, u"Line(0100trois,0)"_s}));
    EXPECT_EQ(c.d.pendingPrivates().size(), 0);
    const int before = asked();
    ticks(PendingPrivates::RetryTicks * 2);
    EXPECT_EQ(asked(), before);
}

// Questions are not asked outside the chat, and a reconnection forgets the people waiting (their
// identifiers were the old connection's).
TEST(CommandDispatcherTest, WaitingProfilesAreForgottenAtAReconnection)
{
    Chat c;
    c.d.RequestPrivateWith(u"ID7"_s, u"bob"_s);
    c.d.SessionConnectStarting();
    EXPECT_EQ(c.d.pendingPrivates().size(), 0);
    c.session.written.clear();
    c.d.Cache().clear();
    c.d.RequestPrivateWith(u"ID8"_s, u"carol"_s);
    for (int i = 0; i < PendingPrivates::RetryTicks * 3; ++i)
        c.d.EnvoiCacheTimer();
    EXPECT_TRUE(c.sent().isEmpty()) << c.sent().join(u'|').toStdString();
    c.d.ChatCommande(u"100"_s, {});
    for (int i = 0; i <= PendingPrivates::RetryTicks; ++i)
        c.d.EnvoiCacheTimer();
    EXPECT_TRUE(c.sent().contains(u"82\tID8"_s)) << "asked once in the chat";
}

TEST(PendingPrivatesTest, BoundedInPeopleAndLines)
{
    PendingPrivates pending;
    for (int i = 0; i < PendingPrivates::MaxEntries + 5; ++i)
        EXPECT_TRUE(pending.addLine(u"ID"_s + QString::number(i), u"p"_s, u"0100x"_s, false));
    EXPECT_EQ(pending.size(), PendingPrivates::MaxEntries);
    EXPECT_FALSE(pending.isWaiting(u"ID0"_s)) << "the oldest went first";
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(pending.addLine(u"ID30"_s, u"p"_s, u"0100y"_s, false));
    EXPECT_EQ(pending.take(u"ID30"_s)->lines.size(), PendingPrivates::MaxLinesPerEntry);
    EXPECT_FALSE(pending.take(u"ID30"_s).has_value());
    EXPECT_FALSE(pending.take(QString()).has_value());
}

TEST(CommandDispatcherTest, PrivateLinesReachTheirWindowAndAnAliasFollowsANewIdentifier)
{
    Chat c;
    auto bob = openPrivate(c, u"OLD1"_s, u"bob"_s);
    c.d.ChatCommande(u"72"_s, {u"NEW1"_s, u"0"_s, u"bob"_s, u"0100re"_s});
    EXPECT_EQ(c.d.correspondents().currentIdent(u"bob"_s), u"NEW1"_s);
    c.d.ChatCommande(u"79"_s, {u"NEW1"_s, u"0"_s, u"bob"_s, u"0100moi"_s, u"au tel"_s});
    c.d.ChatCommande(u"75"_s, {u"NEW1"_s, u"bob"_s});
    c.d.ChatCommande(u"76"_s, {u"6"_s, u"x"_s, u"bob"_s});
    c.d.ChatCommande(u"74"_s, {u"NEW1"_s});
    EXPECT_EQ(bob->calls, (QStringList{u"Back"_s, u"Line(0100re,0)"_s, u"Line(0100moi,1)"_s, u"Busy(au tel)"_s,
                                       u"Refused(bob)"_s, u"IgnoredBy"_s, u"Gone"_s}));
    EXPECT_EQ(bob->state, CorrespondentState::Absent) << "gone: nothing is sent to NEW1 any more";
    EXPECT_TRUE(c.d.correspondents().currentIdent(u"bob"_s).isEmpty());
    EXPECT_TRUE(c.sent().isEmpty() || !c.sent().contains(u"82\tNEW1"_s));
    // Revenge is on by default: bob is ignored back, and his private lines stop.
    EXPECT_TRUE(c.d.protection().IsIgnored(u"bob"_s));
    EXPECT_TRUE(c.sent().contains(u"18\t0\tbob:0"_s));
    EXPECT_EQ(c.host.protection->calls,
              QStringList{u"LogLine([12:00:00] Vous avez été ignoré par bob,38,1)"_s});
    EXPECT_EQ(c.host.stats, QStringList{u"NbrGotIgn"_s});
}

// After a reconnection every identifier may name someone else: the open conversation waits for its
// correspondent, a line from whoever has the old identifier goes to that person's own conversation,
// the correspondent is looked for by nickname once in the room, and found again.
TEST(CommandDispatcherTest, AfterAReconnectionAnOldIdentifierNeverReachesTheOldConversation)
{
    Chat c;
    auto alice = openPrivate(c, u"1013"_s, u"alice"_s);
    ASSERT_EQ(alice->state, CorrespondentState::Present);

    c.d.SessionConnectStarting();
    EXPECT_EQ(alice->state, CorrespondentState::Searching);
    EXPECT_TRUE(c.d.correspondents().currentIdent(u"alice"_s).isEmpty());
    c.d.ChatCommande(u"100"_s, {});
    c.d.ChatCommande(u"0"_s, {u"1014"_s});
    c.session.written.clear();
    c.d.Cache().clear();

    // bob now has alice's old identifier and writes: his line opens his own conversation.
    c.d.ChatCommande(u"72"_s, {u"1013"_s, u"0"_s, u"bob"_s, u"0100coucou, tu as fermé ?"_s});
    EXPECT_TRUE(alice->calls.isEmpty()) << alice->calls.join(u" | "_s).toStdString();
    EXPECT_EQ(c.sent(), QStringList{u"82\t1013"_s});
    EXPECT_TRUE(c.d.correspondents().currentIdent(u"alice"_s).isEmpty());

    // In the room: the member list does not name alice, so she is looked for by nickname.
    c.d.ChatCommande(u"40"_s, {u"0"_s, u"France#0"_s});
    c.session.written.clear();
    c.d.Cache().clear();
    c.d.ChatCommande(u"85"_s, {u"0"_s, u"1013"_s, u"0"_s, u"bob"_s, u"0"_s, u"30"_s, u"1"_s, u"Paris"_s, u"x"_s,
                               u"x"_s});
    EXPECT_EQ(c.sent(), QStringList{u"56\talice\t-2\t-2"_s});
    EXPECT_EQ(alice->state, CorrespondentState::Searching);

    // The search's answer names her with her new identifier; it is not the search window's.
    c.d.ChatCommande(u"56"_s, {u"56:-2:-2"_s, u"1020"_s, u"alice"_s, u"0"_s, u"25"_s, u"0"_s, u"Lyon"_s,
                               u"France#0"_s, u"0"_s, u"0"_s});
    EXPECT_EQ(alice->state, CorrespondentState::Present);
    EXPECT_EQ(c.d.correspondents().currentIdent(u"alice"_s), u"1020"_s);
    EXPECT_EQ(alice->calls, QStringList{u"Back"_s});
    EXPECT_TRUE(c.host.search->calls.isEmpty());
}

// A correspondent looked for and not found is gone; found later (her arrival in the room), she is
// back. The user's own searches still reach the search window, in their order.
TEST(CommandDispatcherTest, ACorrespondentNotFoundIsGoneUntilALineNamesHer)
{
    Chat c;
    auto alice = openPrivate(c, u"1013"_s, u"alice"_s);
    c.d.ChatConnectionLost();
    c.d.SessionConnectStarting();
    c.d.ChatCommande(u"100"_s, {});
    c.d.ChatCommande(u"0"_s, {u"1014"_s});
    c.d.ChatCommande(u"40"_s, {u"0"_s, u"France#0"_s});
    c.d.SendLine(u"56\tbo\t-2\t-2"_s); // the user's search, before the session's own
    c.d.ChatCommande(u"85"_s, {u"0"_s});
    c.d.ChatCommande(u"56"_s, {u"56:-2:-2"_s, u"1016"_s, u"bob"_s, u"0"_s, u"30"_s, u"1"_s, u"Paris"_s,
                               u"France#0"_s, u"0"_s, u"0"_s});
    EXPECT_EQ(c.host.search->calls, QStringList{u"All(10)"_s});
    EXPECT_EQ(alice->state, CorrespondentState::Searching);
    c.d.ChatCommande(u"56"_s, {u"56:-2:-2"_s});
    EXPECT_EQ(alice->state, CorrespondentState::Absent);
    EXPECT_EQ(alice->calls, QStringList{u"Gone"_s});
    EXPECT_EQ(c.host.search->calls, QStringList{u"All(10)"_s}) << "the session's answer stays its own";

    c.d.ChatCommande(u"85"_s, {u"0"_s, u"1030"_s, u"0"_s, u"alice"_s, u"0"_s, u"25"_s, u"0"_s, u"Lyon"_s, u"x"_s,
                               u"x"_s});
    EXPECT_EQ(alice->state, CorrespondentState::Present);
    EXPECT_EQ(c.d.correspondents().currentIdent(u"alice"_s), u"1030"_s);
    EXPECT_EQ(alice->calls, (QStringList{u"Gone"_s, u"Back"_s}));
}

// A conversation asked for with an identifier that changed hands opens for the person asked for,
// with nobody's profile, and looks for her by nickname.
TEST(CommandDispatcherTest, AProfileOfSomeoneElseOpensNothingInTheirName)
{
    Chat c;
    c.d.ChatCommande(u"40"_s, {u"0"_s, u"France#0"_s});
    c.d.ChatCommande(u"85"_s, {u"0"_s});
    c.session.written.clear();
    c.d.Cache().clear();
    c.d.RequestPrivateWith(u"1013"_s, u"alice"_s);
    c.d.ChatCommande(u"82"_s, {u"1013"_s, u"bob"_s, u"30"_s, u"1"_s, u"Paris"_s});
    EXPECT_EQ(c.host.events.last(), u"Open(1013,alice,1,,,)"_s);
    FakePrivate *alice = c.host.privateWith(u"alice"_s);
    ASSERT_TRUE(alice);
    EXPECT_EQ(alice->state, CorrespondentState::Searching);
    EXPECT_TRUE(c.d.correspondents().currentIdent(u"alice"_s).isEmpty());
    EXPECT_EQ(c.sent(), (QStringList{u"82\t1013"_s, u"56\talice\t-2\t-2"_s}));
}

TEST(CommandDispatcherTest, AnnouncementsOfOtherClientsGoToTheDebugConsole)
{
    Chat c;
    c.session.identity.setChatID(u"ME"_s);
    c.d.ChatCommande(u"72"_s, {u"ID1"_s, u"0"_s, u"bob"_s, u"0100::XZV.:: Version 9"_s});
    ASSERT_EQ(c.host.debug.size(), 1);
    EXPECT_EQ(c.host.debug.first(), u"2:[12:00:00] bob> Version 9"_s);
    EXPECT_TRUE(c.sent().isEmpty());
}

TEST(CommandDispatcherTest, FriendInfoWithEightParametersGetsANinth)
{
    Chat c;
    QStringList eight = {u"0"_s, u"ID"_s, u"bob"_s, u"30"_s, u"1"_s, u"Lyon"_s, u"Paris"_s, u"x"_s};
    c.d.ChatCommande(u"332"_s, eight);
    c.d.ChatCommande(u"332"_s, eight.mid(0, 7));
    eight[0] = u"-1"_s;
    c.d.ChatCommande(u"332"_s, eight);
    c.d.ChatCommande(u"332"_s, {u"1"_s, u"ID"_s, u"bob"_s});
    EXPECT_EQ(c.host.friendsWindow->calls,
              (QStringList{u"Update(9)"_s, u"Update(7)"_s, u"Update(8)"_s, u"Gone(3)"_s}));
}

TEST(CommandDispatcherTest, FriendPresencePlaysTheNotifySoundForArrivals)
{
    Chat c;
    c.d.ChatCommande(u"330"_s, {u"-1"_s, u"bob"_s});
    EXPECT_TRUE(c.host.sounds.isEmpty());
    c.d.ChatCommande(u"330"_s, {u"0"_s, u"bob"_s});
    EXPECT_EQ(c.host.sounds, QStringList{u"Notify"_s});
    EXPECT_EQ(c.host.friendsWindow->calls, (QStringList{u"Set(2)"_s, u"Set(2)"_s}));
}

TEST(CommandDispatcherTest, PingIsAnswered)
{
    Chat c(false);
    c.d.ChatCommande(u"667"_s, {});
    EXPECT_EQ(c.sent(), QStringList{u"667"_s});
}

// The answer to a ping goes at once, even when lines wait in the cache (a flood made the program
// ask for things): the service ends a session whose pings stay unanswered.
TEST(CommandDispatcherTest, PingIsAnsweredPastTheWaitingLines)
{
    Chat c(false);
    for (int i = 0; i < SendCache::DirectLines + 3; ++i)
        c.d.SendLine(u"85"_s);
    c.session.written.clear();
    const int waiting = c.d.Cache().size();
    ASSERT_GE(waiting, 3);
    c.d.ChatCommande(u"667"_s, {});
    EXPECT_EQ(c.session.written, QStringList{u"667"_s});
    EXPECT_EQ(c.d.Cache().size(), waiting);
}

TEST(CommandDispatcherTest, MembersLoadingQueuesMessagesUntilTheList)
{
    Chat c;
    c.d.ChatCommande(u"40"_s, {u"x"_s, u"France#0"_s});
    c.host.room->calls.clear();
    c.d.ChatCommande(u"70"_s, {u"ID1"_s, u"0"_s, u"bob"_s, u"0100salut"_s});
    c.d.ChatCommande(u"85"_s, {u"0"_s, u"ID1"_s, u"0"_s, u"bob"_s});
    c.d.ChatCommande(u"70"_s, {u"ID1"_s, u"0"_s, u"bob"_s, u"0100re"_s});
    c.d.ChatCommande(u"470"_s, {u"ID1"_s, u"0"_s, u"bob"_s, u"0100vieux"_s});
    c.d.ChatCommande(u"85"_s, {u"1"_s, u"ID1"_s, u"0"_s, u"bob"_s});
    EXPECT_EQ(c.host.room->calls,
              (QStringList{u"Queue(ID1,0,bob,0100salut)"_s, u"Flush"_s, u"ShowRoomMessage(ID1,0100re,bob)"_s,
                           u"Queue(ID1,0,bob,0100vieux)"_s, u"Left(bob)"_s}));
}

TEST(CommandDispatcherTest, ReconnectionRejoinsTheLastRoom)
{
    Chat c;
    c.session.identity.setSalon(u"france"_s);
    c.d.ChatCommande(u"0"_s, {u"ME1"_s});
    EXPECT_TRUE(c.sent().contains(u"40\tfrance\t0"_s));
    c.d.ChatCommande(u"40"_s, {u"x"_s, u"Paris#2"_s});
    ASSERT_EQ(c.d.lastRoom(), u"Paris 2"_s);
    // The connection drops; the automatic reconnection keeps the windows.
    c.session.connected = false;
    c.d.ChatConnectionLost();
    c.d.EnvoiCacheTimer();
    ASSERT_EQ(c.session.connects, 1);
    c.session.connected = true;
    c.session.written.clear();
    c.d.Cache().clear();
    c.d.SessionConnectStarting();
    c.d.ChatCommande(u"100"_s, {});
    c.d.ChatCommande(u"0"_s, {u"ME2"_s});
    EXPECT_EQ(c.session.written.mid(0, 3), (QStringList{u"0\t0\tT123"_s, u"82\tME2"_s, u"40\tParis 2\t0"_s}));
    EXPECT_FALSE(c.host.events.contains(u"CloseSessionWindows"_s));
}

TEST(CommandDispatcherTest, IdentityFillsThePanelsAndReappliesBusy)
{
    Chat c;
    c.session.identity.setAlias(u"moi"_s);
    c.session.identity.setAge(u"30"_s);
    c.session.identity.setSexe(1);
    c.session.identity.setVille(u"Lyon"_s);
    c.session.identity.setStatus(u"là"_s);
    // Busy in the session before (what it sent then is dropped: not in the chat yet).
    c.d.presence().enter(PresenceModes::Mode::Busy, PresenceModes::Origin::User, u"au tel"_s);
    c.session.written.clear();
    c.host.cfg.ListPerm = false;
    c.d.setInfoMessage(u"Bienvenue"_s);
    c.d.ChatCommande(u"0"_s, {u"ME1"_s});
    EXPECT_EQ(c.host.panels[0], u"Alias : moi"_s);
    EXPECT_EQ(c.host.panels[2], u"Sexe : F"_s);
    EXPECT_EQ(c.host.panels[4], u"Status : là"_s);
    EXPECT_EQ(c.session.identity.ChatID(), u"ME1"_s);
    const QStringList sent = c.sent();
    EXPECT_TRUE(sent.contains(u"90"_s));
    EXPECT_TRUE(sent.contains(u"26\t64"_s));
    EXPECT_TRUE(sent.contains(u"84\toccupé(e) au tel"_s));
    EXPECT_TRUE(c.d.presence().isBusy());
    EXPECT_TRUE(c.host.events.contains(u"IdentityShown(moi)"_s));
    EXPECT_EQ(c.host.protection->calls, QStringList{u"Service(Bienvenue,[Info Orbelia])"_s});
}

TEST(CommandDispatcherTest, SearchResultsGoToThePollFirstThenToTheSearch)
{
    Chat c;
    c.host.friendsWindow->poll = true;
    c.d.ChatCommande(u"56"_s, {u"a:b:-2"_s, u"x"_s});
    EXPECT_EQ(c.host.friendsWindow->calls, QStringList{u"Poll(2)"_s});
    EXPECT_FALSE(c.host.friendsWindow->poll);
    c.d.ChatCommande(u"56"_s, {u"a:b:-2"_s, u"x"_s});
    c.d.ChatCommande(u"58"_s, {u"a:b:1"_s, u"x"_s});
    c.d.ChatCommande(u"58"_s, {u"a:b:1"_s});
    c.d.ChatCommande(u"58"_s, {u"a:b:7"_s, u"x"_s});
    c.d.ChatCommande(u"199"_s, {u"1234"_s});
    EXPECT_EQ(c.host.search->calls,
              (QStringList{u"All(2)"_s, u"OneSex(2,1)"_s, u"NoResult"_s, u"NoResult"_s, u"Count(1234)"_s}));
}

// Busy entered by the idle timer saved the status, even an empty one: a mode chosen afterwards from
// the menu (or busy, then normal) gives it back instead of leaving the away text on the service.
TEST(CommandDispatcherTest, AModeChosenAfterAnAutomaticBusyGivesTheStatusBack)
{
    using Mode = PresenceModes::Mode;
    struct Case {
        QString before;
        std::vector<Mode> chosen;
    };
    const Case cases[] = {{QString(), {Mode::AnsweringMachine}},
                          {QString(), {Mode::Busy, Mode::Normal}},
                          {u"au labo"_s, {Mode::NoNewPrivates}},
                          {u"au labo"_s, {Mode::Busy, Mode::Normal}}};
    for (const Case &test : cases) {
        Chat c;
        c.session.connected = true;
        c.host.cfg.TimeOccupe = 2;
        c.session.identity.setStatus(test.before);
        c.d.Timer_OccupeTimer();
        c.d.Timer_OccupeTimer();
        ASSERT_TRUE(c.d.presence().isAutomatic());
        const QString away = c.sent().last().mid(3);
        c.d.ChatCommande(u"84"_s, {away}); // the service's echo
        ASSERT_NE(c.session.identity.Status(), test.before);
        c.session.written.clear();
        c.d.Cache().clear();
        for (Mode mode : test.chosen)
            c.d.presence().enter(mode, PresenceModes::Origin::User, u"tel"_s);
        EXPECT_TRUE(c.sent().contains(u"84\t"_s + test.before))
            << test.before.toStdString() << ": " << c.sent().join(u'|').toStdString();
    }
}

// The server ends the session: the windows close, no automatic reconnection follows (the close is
// not a lost connection) and the next connect is a whole login.
TEST(CommandDispatcherTest, ConnectionErrorsEndTheSession)
{
    for (const QString &code : {u"11"_s, u"13"_s}) {
        Chat c;
        c.host.events.clear();
        CommandDispatcher::SessionHooks hooks;
        hooks.sessionEnded = [&c] { c.host.events << u"SessionEnded"_s; };
        c.d.setSessionHooks(hooks);
        // The close of the connection is seen while the line is handled, as the session reports it.
        c.session.onDisconnect = [&c] {
            if (!c.d.NotInChat())
                c.d.ChatConnectionLost();
        };
        c.d.ChatCommande(code, {});
        QStringList expected{u"SessionEnded"_s, u"CloseSessionWindows"_s, u"OpenDebugConsole"_s};
        if (code == u"13"_s)
            expected.append(u"AccessRefused"_s);
        EXPECT_EQ(c.host.events, expected) << code.toStdString();
        EXPECT_FALSE(c.session.connected);
        EXPECT_EQ(c.session.state, QelJsessionID) << "the next connect starts from the login's first page";
        EXPECT_TRUE(c.d.NotInChat());
        EXPECT_FALSE(c.d.Cache().lostPending()) << "no reconnection after the next login";
        EXPECT_EQ(c.d.Cache().tick(), SendCache::TickResult::Idle);
    }
}

struct AbsentCase {
    const char *name;
    QString command;
    QStringList params;
};

class AbsentWindows : public ::testing::TestWithParam<AbsentCase>
{
};

TEST_P(AbsentWindows, CommandsAreIgnored)
{
    Chat c(false);
    c.d.ChatCommande(GetParam().command, GetParam().params);
    EXPECT_TRUE(c.sent().isEmpty());
    // A friend's arrival is heard whether the friends window is open or not.
    EXPECT_EQ(c.host.sounds.isEmpty(), GetParam().command != u"330"_s);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, AbsentWindows,
    ::testing::Values(AbsentCase{"room_message", u"70"_s, {u"I"_s, u"0"_s, u"bob"_s, u"0100x"_s}},
                      AbsentCase{"replay", u"470"_s, {u"I"_s}},
                      AbsentCase{"members", u"85"_s, {u"0"_s, u"I"_s}},
                      AbsentCase{"leaving", u"85"_s, {u"1"_s}}, AbsentCase{"room_list", u"94"_s, {u"a"_s}},
                      AbsentCase{"search", u"56"_s, {u"a:b:-2"_s, u"x"_s}}, AbsentCase{"count", u"199"_s, {}},
                      AbsentCase{"friends", u"330"_s, {u"0"_s}},
                      AbsentCase{"friend_info", u"332"_s, {u"0"_s}}, AbsentCase{"service", u"77"_s, {u"x"_s}},
                      AbsentCase{"gone", u"74"_s, {u"ID1"_s}}, AbsentCase{"refused", u"75"_s, {}},
                      AbsentCase{"kick", u"76"_s, {u"5"_s}}, AbsentCase{"unknown", u"999"_s, {u"x"_s}},
                      AbsentCase{"not_a_number", u"7a"_s, {}}, AbsentCase{"empty", QString(), {}},
                      AbsentCase{"status_empty", u"84"_s, {}}, AbsentCase{"profile_nobody", u"82"_s, {}},
                      AbsentCase{"mode_no_privates", u"26"_s, {u"2"_s}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
