/*
 * Runs the Tform_main window on a temporary data folder to check how statistics are wired in. It
 * covers lines sent through the conversation host, the dispatcher's minute timer, bans added
 * through protection, the statistics menu item and loading at start-up. SetUp answers every UI
 * message with true, turns off the splash and maximising, and makes quitting do nothing. It also
 * pins the store's day name so stored() can read one fixed section. TearDown destroys the window
 * before clearing the message handler.
 */
#include "CommandDispatcher.h"
#include "IniFile.h"
#include "TForm_Stats.h"
#include "TextUtils.h"
#include "Tform_main.h"
#include "UiMessages.h"

#include <QAction>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class StatsMainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        UiMessages::setHandler([](UiMessages::Kind, const QString &, const QString &) { return true; });
        Tform_main::Options options;
        options.dataFolder = m_dir.path();
        options.showSplash = false;
        options.maximise = false;
        m_window = std::make_unique<Tform_main>(options);
        m_window->setQuitHandler([] {});
        m_window->Statistics().setDayName([] { return u"13/12/2026"_s; });
        m_window->Statistics().LoadTodayStats();
    }
    void TearDown() override
    {
        m_window.reset();
        UiMessages::setHandler({});
    }
    // Returns -1 when the key is absent, so it can tell an unsaved counter from a zero.
    int stored(const QString &key) const
    {
        return IniFile(m_dir.filePath(u"Stats.qel"_s)).readInteger(u"13/12/2026"_s, key, -1);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Tform_main> m_window;
};

TEST_F(StatsMainWindowTest, SentLinesAreCountedAndSaved)
{
    IRoomHost &host = m_window->Conversations();
    // WordCount gives 5 here, and 2 for "salut toi" below.
    host.CountRoomLine(TextUtils::WordCount(u"un, deux. trois;quatre  cinq"_s));
    host.CountPrivateLine(TextUtils::WordCount(u"salut toi"_s));
    EXPECT_EQ(stored(u"NbrMotsSalon"_s), 5);
    EXPECT_EQ(stored(u"NbrLignesSalon"_s), 1);
    EXPECT_EQ(stored(u"NbrMotsPV"_s), 2);
    EXPECT_EQ(stored(u"NbrLignesPV"_s), 1);
}

TEST_F(StatsMainWindowTest, IgnoresWaitForTheMinuteTimer)
{
    m_window->Dispatcher().countStatistic(u"NbrGiveIgn"_s);
    // -1 shows the key is not in the file at all until a save runs.
    EXPECT_EQ(stored(u"NbrGiveIgn"_s), -1);
    // The minute timer saves the held ignore count and also adds one minute of TempsPasse.
    m_window->Dispatcher().Timer_OccupeTimer();
    EXPECT_EQ(stored(u"NbrGiveIgn"_s), 1);
    EXPECT_EQ(stored(u"TempsPasse"_s), 1);
}

TEST_F(StatsMainWindowTest, AKnownBanDoesNotCount)
{
    m_window->Protection().AddBan(u"bob"_s);
    m_window->Protection().AddBan(u"bob"_s);
    // Repeating a known name, even in other case, adds no ban count.
    m_window->Protection().AddBan(u"BOB"_s);
    EXPECT_EQ(m_window->Statistics().value(StatisticsStore::NbrGiveBan), 1);
    m_window->Protection().AddBan(u"alice"_s);
    EXPECT_EQ(m_window->Statistics().value(StatisticsStore::NbrGiveBan), 2);
}

TEST_F(StatsMainWindowTest, TheMenuItemShowsOneStatisticsWindow)
{
    m_window->show();
    m_window->action(u"AfficherStats1"_s)->trigger();
    TForm_Stats *stats = m_window->StatsWindow();
    ASSERT_TRUE(stats);
    EXPECT_TRUE(stats->isVisible());
    EXPECT_FALSE(stats->isModal());
    stats->hide();
    m_window->action(u"AfficherStats1"_s)->trigger();
    // The menu item reuses the existing window rather than creating a second one.
    EXPECT_EQ(m_window->StatsWindow(), stats);
    EXPECT_TRUE(stats->isVisible());
}

TEST_F(StatsMainWindowTest, StartUpLoadsTodaysCounters)
{
    // The old window is destroyed first so the new one is built after the file is written.
    m_window.reset();
    // systemDayName is used because this new window's store does not get the pinned day name.
    ASSERT_TRUE(IniFile(m_dir.filePath(u"Stats.qel"_s))
                    .writeInteger(StatisticsStore::systemDayName(), u"NbrPvRecu"_s, 7));
    Tform_main::Options options;
    options.dataFolder = m_dir.path();
    options.showSplash = false;
    options.maximise = false;
    m_window = std::make_unique<Tform_main>(options);
    EXPECT_EQ(m_window->Statistics().value(StatisticsStore::NbrPvRecu), 7);
}

} // namespace
