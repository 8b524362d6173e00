/*
 * Tests StatsChartModel's fixed table of series, its options kept in the DStats section of
 * config.qel, and its paging of days. seriesTitle and seriesCounter map each chart position to a
 * title and a StatisticsStore counter; indexes outside the table give empty strings. Options
 * default to every series shown on ten days per page. A stored day count below the range or
 * unreadable becomes 10, and one above it becomes 60. The last page always shows the most recent
 * days.
 */
#include "StatsChartModel.h"
#include "IniFile.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(StatsChartModel, SeriesFollowTheChartOrder)
{
    const QStringList titles = {u"Nbr Mots Salon"_s,    u"Nbr Mots PV"_s,        u"Nbr Lignes Salon"_s,
                                u"Nbr Lignes PV"_s,     u"Nbr PVs Reçus"_s,      u"Nbr PVs Envoyés"_s,
                                u"Nbr Ignores reçus"_s, u"Nbr Ignores donnés"_s, u"Nbr Bans donnés"_s,
                                u"Temps Passé (mins)"_s};
    const StatisticsStore::Counter counters[] = {
        StatisticsStore::NbrMotsSalon, StatisticsStore::NbrMotsPV,  StatisticsStore::NbrLignesSalon,
        StatisticsStore::NbrLignesPV,  StatisticsStore::NbrPvRecu,  StatisticsStore::NbrPvEnvoye,
        StatisticsStore::NbrGotIgn,    StatisticsStore::NbrGiveIgn, StatisticsStore::NbrGiveBan,
        StatisticsStore::TempsPasse};
    for (int i = 0; i < StatsChartModel::SeriesCount; ++i) {
        EXPECT_EQ(StatsChartModel::seriesTitle(i), titles[i]);
        EXPECT_EQ(StatsChartModel::seriesCounter(i), counters[i]);
    }
    // Index 10 is one past the ten series, so the title is empty rather than an error.
    EXPECT_TRUE(StatsChartModel::seriesTitle(10).isEmpty());
    EXPECT_TRUE(StatsChartModel::checkName(-1).isEmpty());
}

class StatsOptionsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QTemporaryDir m_dir;
    StatsChartModel m_model{m_dir.path()};
};

TEST_F(StatsOptionsTest, MissingOptionsShowEverythingOnTenDays)
{
    const StatsChartModel::Options options = m_model.LoadOptions();
    for (bool shown : options.Shown)
        EXPECT_TRUE(shown);
    EXPECT_EQ(options.Days, 10);
}

TEST_F(StatsOptionsTest, OptionsRoundTripThroughDStats)
{
    StatsChartModel::Options options;
    // Position 1 is "Nbr Mots PV", stored as CheckMotsPV. Position 9 is "Temps Passé (mins)",
    // stored as CheckTempsPasse.
    options.Shown[1] = false;
    options.Shown[9] = false;
    options.Days = 25;
    ASSERT_TRUE(m_model.SaveOptions(options));
    const IniFile ini(m_dir.filePath(u"config.qel"_s));
    // Flags are written as the strings "0" and "1".
    EXPECT_EQ(ini.readString(u"DStats"_s, u"CheckMotsPV"_s, u"?"_s), u"0"_s);
    EXPECT_EQ(ini.readString(u"DStats"_s, u"CheckTempsPasse"_s, u"?"_s), u"0"_s);
    EXPECT_EQ(ini.readString(u"DStats"_s, u"CheckMotsSalon"_s, u"?"_s), u"1"_s);
    EXPECT_EQ(ini.readString(u"DStats"_s, u"Days"_s, u"?"_s), u"25"_s);
    const StatsChartModel::Options back = m_model.LoadOptions();
    EXPECT_EQ(back.Shown, options.Shown);
    EXPECT_EQ(back.Days, 25);
}

TEST_F(StatsOptionsTest, StoredDaysOutsideTheRangeAreBroughtIn)
{
    const QString file = m_dir.filePath(u"config.qel"_s);
    ASSERT_TRUE(testsupport::writeFile(file, "[DStats]\r\nDays=3\r\n"));
    EXPECT_EQ(m_model.LoadOptions().Days, 10);
    ASSERT_TRUE(testsupport::writeFile(file, "[DStats]\r\nDays=500\r\n"));
    EXPECT_EQ(m_model.LoadOptions().Days, 60);
    // An unreadable check value keeps its series shown, so Shown[3], the CheckLignesPV series,
    // stays true.
    ASSERT_TRUE(testsupport::writeFile(file, "[DStats]\r\nDays=dix\r\nCheckLignesPV=x\r\n"));
    EXPECT_EQ(m_model.LoadOptions().Days, 10);
    EXPECT_TRUE(m_model.LoadOptions().Shown[3]);
}

// Expected page count, plus the last page's index, first day index and day count.
struct PageCase {
    const char *name;
    int days;
    int perPage;
    int pages;
    int lastIndex;
    int lastFirst;
    int lastCount;
};

void PrintTo(const PageCase &c, std::ostream *os)
{
    *os << c.name;
}

class StatsPagingTest : public ::testing::TestWithParam<PageCase>
{
};

// The last page is the final perPage days, not the remainder. With 25 days and 10 per page there
// are 3 pages, and the last starts at 15 with 10 days rather than at 20 with 5. With no days there
// is still one empty page. A perPage of 0 behaves like 1: 5 days give 5 pages and the last holds
// day 4 alone.
TEST_P(StatsPagingTest, TheLastPageHoldsTheMostRecentDays)
{
    const PageCase &c = GetParam();
    EXPECT_EQ(StatsChartModel::pageCount(c.days, c.perPage), c.pages);
    const StatsChartModel::Page last = StatsChartModel::lastPage(c.days, c.perPage);
    EXPECT_EQ(last.index, c.lastIndex);
    EXPECT_EQ(last.first, c.lastFirst);
    EXPECT_EQ(last.count, c.lastCount);
}

INSTANTIATE_TEST_SUITE_P(Days, StatsPagingTest,
                         ::testing::Values(PageCase{"TwentyFiveOnTen", 25, 10, 3, 2, 15, 10},
                                           PageCase{"ExactlyTwoPages", 20, 10, 2, 1, 10, 10},
                                           PageCase{"FewerThanAPage", 4, 10, 1, 0, 0, 4},
                                           PageCase{"NoDay", 0, 10, 1, 0, 0, 0},
                                           PageCase{"ZeroPerPage", 5, 0, 5, 4, 4, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
