/*
 * Checks CommandDispatcher's outgoing-line cache and the timer handlers around it. Seven lines go
 * straight out after the identity, then one cached line leaves on every ninth EnvoiCacheTimer
 * tick. A lost connection reconnects, but a user disconnect does not; automatic busy follows idle
 * minutes and can be undone; the forced-room and verification timers are covered too. Handlers are
 * called directly instead of waiting on timers. FakeSession records written lines, connects and
 * state, and FakeHost records panels, sounds, stats and events.
 */
#include "SendCache.h"
#include "CommandDispatcher.h"
#include "DispatcherFakes.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The session after the welcome and identity commands (nothing direct sent yet).
struct InChat {
    FakeSession session;
    FakeHost host;
    CommandDispatcher d{session, host.cfg};
    InChat()
    {
        host.attach(d);
        // The welcome, then the identity ME42. Clearing written makes each test see only its own
        // writes.
        d.ChatCommande(u"100"_s, {});
        d.ChatCommande(u"0"_s, {u"ME42"_s});
        session.written.clear();
    }
};

TEST(SendCacheTest, SevenLinesAfterTheIdentityThenOneEvery900ms)
{
    FakeSession session;
    FakeHost host;
    // With ListPerm on, the identity also triggers the room list request "94" checked below.
    host.cfg.ListPerm = true;
    session.identity.setSalon(u"france"_s);
    CommandDispatcher d(session, host.cfg);
    host.attach(d);
    d.SessionConnectStarting();
    d.ChatCommande(u"100"_s, {});
    // The welcome is answered with a single written line.
    ASSERT_EQ(session.written, QStringList{u"0\t0\tT123"_s});
    session.written.clear();
    d.ChatCommande(u"0"_s, {u"ME42"_s});
    // The identity's own profile request, its room join and the room list request are the first three.
    ASSERT_EQ(session.written.size(), 3);
    EXPECT_EQ(session.written.at(0), u"82\tME42"_s);
    EXPECT_TRUE(session.written.at(1).startsWith(u"40\t"_s));
    EXPECT_EQ(session.written.at(2), u"94"_s);
    // Three lines are already out, so L0 to L3 bring the direct count to seven and L4 to L9 are
    // cached.
    for (int i = 0; i < 10; ++i)
        d.SendLine(u"L%1"_s.arg(i));
    // Four more went out at once; six wait.
    ASSERT_EQ(session.written.size(), 7);
    EXPECT_EQ(session.written.last(), u"L3"_s);
    EXPECT_EQ(d.Cache().size(), 6);

    // Worked example: each round, eight ticks leave the cache unchanged and the ninth writes one
    // line. Panel 5 then shows what is left (5, 4, … 0), so after six rounds L9 is last and the
    // cache is empty.
    for (int expectedLeft = 5; expectedLeft >= 0; --expectedLeft) {
        for (int t = 0; t < 8; ++t)
            d.EnvoiCacheTimer();
        const qsizetype before = session.written.size();
        EXPECT_EQ(d.Cache().size(), expectedLeft + 1) << "nothing leaves before the ninth tick";
        d.EnvoiCacheTimer();
        ASSERT_EQ(session.written.size(), before + 1);
        EXPECT_EQ(host.panels[5], u"Cache : %1"_s.arg(expectedLeft));
    }
    EXPECT_EQ(session.written.last(), u"L9"_s);
    // Nothing in the flow reconnected.
    EXPECT_EQ(session.connects, 0);
}

// A line sent before the welcome is dropped rather than kept: twenty ticks write nothing, and the
// welcome then writes only its own answer.
TEST(SendCacheTest, ALineBeforeTheWelcomeIsNeitherSentNorCached)
{
    FakeSession session;
    FakeHost host;
    CommandDispatcher d(session, host.cfg);
    host.attach(d);
    d.SessionConnectStarting();
    d.SendLine(u"70\t0100avant"_s);
    EXPECT_TRUE(session.written.isEmpty());
    EXPECT_EQ(d.Cache().size(), 0);
    for (int t = 0; t < 20; ++t)
        d.EnvoiCacheTimer();
    EXPECT_TRUE(session.written.isEmpty());
    d.ChatCommande(u"100"_s, {});
    EXPECT_EQ(session.written, QStringList{u"0\t0\tT123"_s});
}

// The count restarts at the connect. After the welcome, which writes one line, it stands at 1 even
// though lines were cached before.
TEST(SendCacheTest, TheConnectResetsTheDirectCount)
{
    InChat c;
    for (int i = 0; i < 10; ++i)
        c.d.SendLine(u"x"_s);
    EXPECT_GT(c.d.Cache().size(), 0);
    c.d.SessionConnectStarting();
    c.d.ChatCommande(u"100"_s, {});
    EXPECT_EQ(c.d.Cache().DirectSendCount(), 1);
}

TEST(SendCacheTest, ServerClosingWithLinesCachedReconnectsAtTheNextDueWrite)
{
    InChat c;
    c.d.forceRoom(u"Paris"_s);
    for (int i = 0; i < 12; ++i)
        c.d.SendLine(u"L%1"_s.arg(i));
    ASSERT_GT(c.d.Cache().size(), 0);
    // The session is just marked closed; ChatConnectionLost is not called, so only a due write can
    // notice.
    c.session.connected = false; // the server closed the connection
    for (int t = 0; t < 8; ++t)
        c.d.EnvoiCacheTimer();
    EXPECT_EQ(c.session.connects, 0) << "noticed only when a line falls due";
    c.d.EnvoiCacheTimer();
    EXPECT_EQ(c.session.connects, 1);
    EXPECT_EQ(c.d.Cache().size(), 0);
    EXPECT_EQ(c.host.sounds, QStringList{u"Deconnexion"_s});
    EXPECT_EQ(c.session.state, QelJsessionID);
    EXPECT_TRUE(c.d.forcedRoom().isEmpty());
    EXPECT_EQ(c.host.panels[5], u"Cache : 0"_s);
    // The windows stay open.
    EXPECT_FALSE(c.host.events.contains(u"CloseSessionWindows"_s));
}

// With nothing cached there is no due write, so ChatConnectionLost makes the next tick reconnect.
// Once SessionConnectStarting has run, further ticks must not connect again.
TEST(SendCacheTest, ALostConnectionWithAnEmptyCacheReconnectsAtTheNextTick)
{
    InChat c;
    ASSERT_EQ(c.d.Cache().size(), 0);
    c.session.connected = false;
    c.d.ChatConnectionLost();
    c.d.EnvoiCacheTimer();
    EXPECT_EQ(c.session.connects, 1);
    EXPECT_EQ(c.host.sounds, QStringList{u"Deconnexion"_s});
    // Once reconnecting, further ticks wait for the next welcome.
    c.d.SessionConnectStarting();
    for (int t = 0; t < 20; ++t)
        c.d.EnvoiCacheTimer();
    EXPECT_EQ(c.session.connects, 1);
}

TEST(SendCacheTest, AFailedDirectWriteReconnectsAtTheNextTick)
{
    InChat c;
    c.session.connected = false;
    c.d.SendLine(u"70\t0100bonjour"_s);
    c.d.EnvoiCacheTimer();
    EXPECT_EQ(c.session.connects, 1);
}

// UserDisconnected before the loss keeps every cached line and stops any reconnect, however many
// ticks follow.
TEST(SendCacheTest, TheUsersDisconnectKeepsTheCacheAndDoesNotReconnect)
{
    InChat c;
    for (int i = 0; i < 10; ++i)
        c.d.SendLine(u"L"_s);
    const int cached = c.d.Cache().size();
    c.d.UserDisconnected();
    c.session.connected = false;
    c.d.ChatConnectionLost();
    for (int t = 0; t < 20; ++t)
        c.d.EnvoiCacheTimer();
    EXPECT_EQ(c.session.connects, 0);
    EXPECT_EQ(c.d.Cache().size(), cached);
}

// timeOccupe is the idle threshold in minutes, minutes the number of Timer_OccupeTimer calls, and
// busy the expected outcome.
struct BusyCase {
    const char *name;
    int timeOccupe;
    int minutes;
    bool busy;
};

class AutoBusy : public ::testing::TestWithParam<BusyCase>
{
};

// Each call records one TempsPasse stat. Turning busy also writes the away status and "26\t64",
// and marks the busy state as automatic.
TEST_P(AutoBusy, AfterTimeOccupeIdleMinutes)
{
    InChat c;
    c.host.cfg.TimeOccupe = GetParam().timeOccupe;
    c.session.identity.setStatus(u"Dispo"_s);
    for (int m = 0; m < GetParam().minutes; ++m)
        c.d.Timer_OccupeTimer();
    EXPECT_EQ(c.d.presence().isBusy(), GetParam().busy);
    EXPECT_EQ(c.d.presence().isAutomatic(), GetParam().busy);
    EXPECT_EQ(c.session.written.contains(u"84\tAbsent(e)..."_s), GetParam().busy);
    EXPECT_EQ(c.session.written.contains(u"26\t64"_s), GetParam().busy);
    EXPECT_EQ(c.host.stats.count(u"TempsPasse"_s), GetParam().minutes);
}

// Five calls at threshold 5 turn busy, four do not; neither 31 nor 0 turns busy within 200 calls.
INSTANTIATE_TEST_SUITE_P(Minutes, AutoBusy,
                         ::testing::Values(BusyCase{"five_after_five", 5, 5, true},
                                           BusyCase{"not_after_four", 5, 4, false},
                                           BusyCase{"off_with_31", 31, 200, false},
                                           BusyCase{"never_with_0", 0, 200, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SendCacheTest, ReturnFromAutoBusyRestoresTheStatus)
{
    InChat c;
    c.host.cfg.TimeOccupe = 2;
    c.session.identity.setStatus(u"Dispo"_s);
    int restarts = 0;
    c.d.setBusyTimerRestart([&restarts] { ++restarts; });
    c.d.Timer_OccupeTimer();
    c.d.Timer_OccupeTimer();
    ASSERT_TRUE(c.d.presence().isAutomatic());
    // The status already reads the away text, so the restore must use the status saved before
    // going busy.
    c.session.identity.setStatus(u"Absent(e)..."_s); // the server's echo
    c.session.written.clear();
    c.d.ReturnFromAutoBusy();
    EXPECT_EQ(c.session.written, (QStringList{u"84\tDispo"_s, u"26\t0"_s}));
    EXPECT_FALSE(c.d.presence().isBusy());
    EXPECT_FALSE(c.d.presence().isAutomatic());
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(c.d.presence().mode(), PresenceModes::Mode::Normal);
}

// Even a one-minute threshold does nothing while disconnected.
TEST(SendCacheTest, NoAutoBusyWhileNotConnected)
{
    InChat c;
    c.host.cfg.TimeOccupe = 1;
    c.session.connected = false;
    c.d.Timer_OccupeTimer();
    EXPECT_FALSE(c.d.presence().isBusy());
}

// Without a forced room the timer writes nothing; with one, each tick repeats the join.
// mayAnswerFilter lets an alias through once until TimerVerifConnexTimer resets it and writes
// "199", which stops after the user disconnects.
TEST(SendCacheTest, ForcedEntryRepeatsTheJoinAndVerifAsksTheCount)
{
    InChat c;
    c.d.Forcer_timerTimer();
    EXPECT_TRUE(c.session.written.isEmpty());
    c.d.forceRoom(u"Paris"_s);
    c.d.Forcer_timerTimer();
    c.d.Forcer_timerTimer();
    EXPECT_EQ(c.session.written, (QStringList{u"40\tParis\t0"_s, u"40\tParis\t0"_s}));
    c.session.written.clear();
    ASSERT_TRUE(c.d.mayAnswerFilter(u"bob"_s));
    ASSERT_FALSE(c.d.mayAnswerFilter(u"bob"_s));
    c.d.TimerVerifConnexTimer();
    EXPECT_TRUE(c.d.mayAnswerFilter(u"bob"_s)) << "the filters may answer bob again";
    EXPECT_EQ(c.session.written, QStringList{u"199"_s});
    // Once the session ended, nothing is asked.
    c.session.written.clear();
    c.d.UserDisconnected();
    c.d.TimerVerifConnexTimer();
    EXPECT_TRUE(c.session.written.isEmpty());
}

} // namespace
