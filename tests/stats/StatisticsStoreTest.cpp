/*
 * Checks TextUtils::WordCount and StatisticsStore, which keeps per-day counters in sections of
 * Stats.qel in the store's folder. The fixture replaces the store's day name with m_day, so a test
 * can cross midnight by assigning a new value. Each test calls LoadTodayStats before counting.
 * Line counts, NbrPvRecu and NbrPvEnvoye are written at once, while NbrGiveIgn, NbrGotIgn and
 * NbrGiveBan wait for the next save. A save that sees a new day starts that day's section at zero,
 * and ReadAll returns every section in file order.
 */
#include "StatisticsStore.h"
#include "IniFile.h"
#include "TestSupport.h"
#include "TextUtils.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct WordCase {
    const char *name;
    QString text;
    int words;
};

void PrintTo(const WordCase &c, std::ostream *os)
{
    *os << c.name;
}

class WordCountTest : public ::testing::TestWithParam<WordCase>
{
};

TEST_P(WordCountTest, CountsRunsBetweenSeparators)
{
    EXPECT_EQ(TextUtils::WordCount(GetParam().text), GetParam().words);
}

// Only space, comma, period and semicolon separate words. So "a\tb" is one word and "oui! non?" is
// two, split at the space alone.
INSTANTIATE_TEST_SUITE_P(
    Lines, WordCountTest,
    ::testing::Values(WordCase{"FiveWordsWithEverySeparator", u"un, deux. trois;quatre  cinq"_s, 5},
                      WordCase{"SeparatorsOnly", u" ,.; ;. ,"_s, 0}, WordCase{"Empty", QString(), 0},
                      WordCase{"OneWord", u"salut"_s, 1},
                      WordCase{"SeparatorsAroundWords", u"..bonjour,,le monde;;"_s, 3},
                      WordCase{"TabIsNoSeparator", u"a\tb"_s, 1},
                      WordCase{"OtherPunctuation", u"oui! non?"_s, 2},
                      WordCase{"Accents", u"été à Noël"_s, 3}),
    [](const auto &info) { return std::string(info.param.name); });

class StatisticsStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The callback reads m_day each time it is called, so assigning m_day later changes the
        // day the store sees.
        m_store.setDayName([this] { return m_day; });
    }
    // Reopens the file on every call, so each read sees the latest save.
    IniFile stats() const { return IniFile(m_dir.filePath(u"Stats.qel"_s)); }

    QTemporaryDir m_dir;
    QString m_day = u"12/12/2026"_s;
    // m_dir is declared before m_store so it already exists when m_dir.path() is passed to the
    // store's constructor; reordering these members would break that.
    StatisticsStore m_store{m_dir.path()};
};

TEST_F(StatisticsStoreTest, RoomAndPrivateLinesAddWordsAndLinesAndSave)
{
    m_store.LoadTodayStats();
    m_store.CountRoomLine(5);
    m_store.CountRoomLine(0); // an empty room line still counts as a line
    m_store.CountPrivateLine(3);
    const IniFile ini = stats();
    EXPECT_EQ(ini.readInteger(m_day, u"NbrMotsSalon"_s, -1), 5);
    EXPECT_EQ(ini.readInteger(m_day, u"NbrLignesSalon"_s, -1), 2);
    EXPECT_EQ(ini.readInteger(m_day, u"NbrMotsPV"_s, -1), 3);
    EXPECT_EQ(ini.readInteger(m_day, u"NbrLignesPV"_s, -1), 1);
    // The first save writes all ten counters in this key order, including those still at zero.
    EXPECT_EQ(
        ini.readSection(m_day),
        (QStringList{u"NbrMotsSalon"_s, u"NbrLignesSalon"_s, u"NbrMotsPV"_s, u"NbrLignesPV"_s, u"NbrGotIgn"_s,
                     u"NbrGiveIgn"_s, u"NbrGiveBan"_s, u"NbrPvRecu"_s, u"NbrPvEnvoye"_s, u"TempsPasse"_s}));
}

TEST_F(StatisticsStoreTest, FirstLineAfterMidnightStartsTheNewDayAtZero)
{
    m_store.LoadTodayStats();
    m_store.CountRoomLine(4);
    m_store.Count(u"TempsPasse"_s);
    m_day = u"13/12/2026"_s; // the program keeps running past midnight
    // This line is the first save on the new day; its 7 words are not counted anywhere.
    m_store.CountRoomLine(7);
    const IniFile ini = stats();
    EXPECT_EQ(ini.readSections(), (QStringList{u"12/12/2026"_s, u"13/12/2026"_s}));
    // Every counter of the new day is zero, including NbrMotsSalon despite the 7 just counted.
    for (int i = 0; i < StatisticsStore::CounterCount; ++i) {
        EXPECT_EQ(ini.readInteger(m_day, StatisticsStore::keyName(StatisticsStore::Counter(i)), -1), 0)
            << qPrintable(StatisticsStore::keyName(StatisticsStore::Counter(i)));
    }
    // Yesterday keeps what it had.
    EXPECT_EQ(ini.readInteger(u"12/12/2026"_s, u"NbrMotsSalon"_s, -1), 4);
    EXPECT_EQ(ini.readInteger(u"12/12/2026"_s, u"TempsPasse"_s, -1), 1);
    // The next line of the new day counts.
    m_store.CountRoomLine(2);
    // Counting restarts here: 2, not 9.
    EXPECT_EQ(stats().readInteger(m_day, u"NbrMotsSalon"_s, -1), 2);
}

TEST_F(StatisticsStoreTest, LoadingTodayContinuesItsCounters)
{
    ASSERT_TRUE(
        testsupport::writeFile(m_dir.filePath(u"Stats.qel"_s),
                               "[11/12/2026]\r\nNbrMotsSalon=50\r\n[12/12/2026]\r\nNbrMotsSalon=10\r\n"
                               "NbrLignesSalon=abc\r\nTempsPasse=0x1E\r\n"));
    m_store.LoadTodayStats();
    EXPECT_EQ(m_store.value(StatisticsStore::NbrMotsSalon), 10);
    EXPECT_EQ(m_store.value(StatisticsStore::NbrLignesSalon), 0); // not a number
    EXPECT_EQ(m_store.value(StatisticsStore::TempsPasse), 30);
    EXPECT_EQ(m_store.value(StatisticsStore::NbrPvRecu), 0); // missing
    m_store.CountRoomLine(1);
    // Loading went on from today's 10, so one more word gives 11.
    EXPECT_EQ(stats().readInteger(m_day, u"NbrMotsSalon"_s, -1), 11);
    EXPECT_EQ(stats().readInteger(u"11/12/2026"_s, u"NbrMotsSalon"_s, -1), 50);
}

TEST_F(StatisticsStoreTest, IgnoresAndBansWaitForTheNextSave)
{
    m_store.LoadTodayStats();
    m_store.Count(u"NbrPvRecu"_s); // saved at once, creating today's section
    m_store.Count(u"NbrGiveIgn"_s);
    m_store.Count(u"NbrGotIgn"_s);
    m_store.Count(u"NbrGiveBan"_s);
    EXPECT_EQ(stats().readInteger(m_day, u"NbrPvRecu"_s, -1), 1);
    // Still 0 because nothing has saved since the ignore was counted.
    EXPECT_EQ(stats().readInteger(m_day, u"NbrGiveIgn"_s, -1), 0);
    // This count saves, which also writes the held ignore and ban counts.
    m_store.Count(u"NbrPvEnvoye"_s);
    const IniFile ini = stats();
    EXPECT_EQ(ini.readInteger(m_day, u"NbrGiveIgn"_s, -1), 1);
    EXPECT_EQ(ini.readInteger(m_day, u"NbrGotIgn"_s, -1), 1);
    EXPECT_EQ(ini.readInteger(m_day, u"NbrGiveBan"_s, -1), 1);
    EXPECT_EQ(ini.readInteger(m_day, u"NbrPvEnvoye"_s, -1), 1);
}

TEST_F(StatisticsStoreTest, TheFirstLineOfTheStartDayCounts)
{
    // Started today with no section for today yet (a missing Stats.qel included).
    m_store.LoadTodayStats();
    m_store.CountRoomLine(3);
    EXPECT_EQ(stats().readInteger(m_day, u"NbrMotsSalon"_s, -1), 3);
    EXPECT_EQ(stats().readInteger(m_day, u"NbrLignesSalon"_s, -1), 1);
}

TEST_F(StatisticsStoreTest, ADayWrittenMeanwhileIsContinued)
{
    m_store.LoadTodayStats();
    m_store.CountRoomLine(4);
    m_day = u"13/12/2026"_s;
    // The new day's section is written behind the store's back before it notices the change of
    // day.
    ASSERT_TRUE(IniFile(m_dir.filePath(u"Stats.qel"_s)).writeInteger(m_day, u"TempsPasse"_s, 20));
    m_store.Count(u"TempsPasse"_s);
    // The store continues the section's stored 20 instead of starting at zero, and the minute
    // counted at the change is not added.
    EXPECT_EQ(stats().readInteger(m_day, u"TempsPasse"_s, -1), 20); // the day change drops the minute
    // The 4 words counted on the previous day do not carry over into the new section.
    EXPECT_EQ(stats().readInteger(m_day, u"NbrMotsSalon"_s, -1), 0);
}

TEST_F(StatisticsStoreTest, UnknownNamesCountNothing)
{
    m_store.LoadTodayStats();
    // Count matches names case-sensitively, so "nbrpvrecu" counts nothing even though ReadAll
    // accepts it.
    for (const QString &name : {u""_s, u"nbrpvrecu"_s, u"NbrMots"_s, u"Day"_s})
        m_store.Count(name);
    for (int i = 0; i < StatisticsStore::CounterCount; ++i)
        EXPECT_EQ(m_store.value(StatisticsStore::Counter(i)), 0);
    // No counter changed, so no save happened and the file was never created.
    EXPECT_FALSE(QFile::exists(m_dir.filePath(u"Stats.qel"_s)));
}

TEST_F(StatisticsStoreTest, CountersStopAtTheLargestValue)
{
    m_store.LoadTodayStats();
    m_store.Increment(StatisticsStore::NbrMotsSalon, 2147483000);
    // 2147483000 + 1000 would exceed the int range; the counter stops at 2147483647 instead of
    // wrapping.
    m_store.CountRoomLine(1000);
    EXPECT_EQ(m_store.value(StatisticsStore::NbrMotsSalon), 2147483647);
}

TEST_F(StatisticsStoreTest, ReadAllListsEveryDayInFileOrderUnderItsName)
{
    ASSERT_TRUE(testsupport::writeFile(m_dir.filePath(u"Stats.qel"_s),
                                       "[12/12/2026]\r\nNbrMotsSalon=3\r\nnbrpvrecu=2\r\n"
                                       "[Notes]\r\nTempsPasse=7\r\nTempsPasse=9\r\n"
                                       "[01/12/2026]\r\nNbrGiveBan=x\r\nbroken line\r\n"));
    const QList<TStats> days = m_store.ReadAll();
    ASSERT_EQ(days.size(), 3);
    EXPECT_EQ(days[0].Day, u"12/12/2026"_s);
    EXPECT_EQ(days[0].Values[StatisticsStore::NbrMotsSalon], 3);
    EXPECT_EQ(days[0].Values[StatisticsStore::NbrPvRecu], 2); // key names ignore case
    EXPECT_EQ(days[1].Day, u"Notes"_s);                       // not a date: charted under its name
    // For the repeated TempsPasse the first value, 7, is kept.
    EXPECT_EQ(days[1].Values[StatisticsStore::TempsPasse], 7);
    EXPECT_EQ(days[2].Day, u"01/12/2026"_s);
    // "x" reads as 0, and the broken line is skipped without dropping the section.
    EXPECT_EQ(days[2].Values[StatisticsStore::NbrGiveBan], 0);
}

} // namespace
