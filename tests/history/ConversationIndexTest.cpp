/*
 * Runs ConversationIndex end to end on logs generated in a temporary data folder. start() indexes
 * in steps while the test's event loop keeps running; progress is reported through
 * indexingStarted, progressChanged and indexingFinished. search() answers later through
 * searchFinished, carrying the id that search() returned. The cases check that the interface
 * thread stays responsive, that a run interrupted by destroying the index resumes without
 * rereading or duplicating lines, and that lines added during a run are found once. They also
 * check how a corrupt, damaged or blocked index file is handled. What the file holds is checked
 * separately by opening it with IndexStore through stored().
 */
#include "HistoryFixture.h"
#include "TestSupport.h"

#include <ConversationIndex.h>
#include <IndexStore.h>
#include <LogFiles.h>
#include <RoomLog.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Bound in milliseconds for every signal wait, so a stuck index fails the test instead of hanging
// it.
constexpr int kWait = 60000;

using historytest::words;

// Asks a search and waits (bounded) for its own answer.
TSearchResult searchNow(ConversationIndex &index, const TSearchQuery &query)
{
    // The spy exists before search() is called, so an answer emitted right away is still recorded.
    QSignalSpy spy(&index, &ConversationIndex::searchFinished);
    const int id = index.search(query);
    // Answers to other searches can be in the same spy, so each round scans every recorded answer
    // for this id. There are at most 20 waits of kWait each.
    for (int round = 0; round < 20; ++round) {
        for (const QList<QVariant> &arguments : std::as_const(spy)) {
            if (arguments.at(0).toInt() == id)
                return arguments.at(1).value<TSearchResult>();
        }
        // wait() returns false on timeout; the loop then gives up and reports the failure below.
        if (!spy.wait(kWait))
            break;
    }
    // ADD_FAILURE marks the test failed without returning from it, so the caller gets an empty
    // result whose hit count matches nothing.
    ADD_FAILURE() << "no answer to the search";
    return {};
}

// The total bytes of every listed log; progress totals are expected to equal this sum.
qint64 logBytes(const QString &data)
{
    qint64 total = 0;
    for (const TLogFile &log : LogFiles::list(data))
        total += QFileInfo(log.path).size();
    return total;
}

// What the index file holds, read once the index is closed.
struct TStored {
    qint64 lines = 0;
    qint64 duplicates = 0;
};

// Answers zeros when the store cannot be opened. The store is closed before duplicateLines opens
// its own connection on the same file.
TStored stored(const QString &data)
{
    TStored result;
    IndexStore store(data);
    if (store.open() == IndexStore::Opened::Failed)
        return result;
    result.lines = store.lineCount();
    store.close();
    result.duplicates = historytest::duplicateLines(IndexStore::databasePath(data));
    return result;
}

class BackgroundIndex : public testing::Test
{
protected:
    void SetUp() override
    {
        // Restored to the C locale in TearDown, so the default locale does not leak into later
        // tests.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    QString data() const { return m_dir.path() + u'/'; }

    QTemporaryDir m_dir;
};

TEST_F(BackgroundIndex, FirstIndexingReportsProgressWithoutHoldingTheInterface)
{
    // Four private and two room logs of 3000 messages each, 18000 messages in all.
    const qint64 lines = historytest::writeManyLogs(data(), 4, 2, 3000);
    ConversationIndex index(data());
    // A small step makes the run report progress many times, which the checks below need (at least
    // three reports).
    index.setStepLines(500);
    QSignalSpy started(&index, &ConversationIndex::indexingStarted);
    QSignalSpy progress(&index, &ConversationIndex::progressChanged);
    QSignalSpy finished(&index, &ConversationIndex::indexingFinished);
    // The longest time the interface thread went without running its events.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer watchdog;
    watchdog.setInterval(10);
    // The timer fires every 10 ms only while events are processed. restart() measures the time
    // since the previous tick, so a long gap means the event loop was blocked.
    QObject::connect(&watchdog, &QTimer::timeout,
                     [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    sinceTick.start();
    watchdog.start();
    index.start();
    ASSERT_TRUE(finished.wait(kWait));
    watchdog.stop();
    EXPECT_LT(longestGap, 500);

    ASSERT_EQ(started.size(), 1);
    // A first run has nothing stored yet, so the bytes it announces are the whole size of the
    // logs.
    EXPECT_EQ(started.at(0).at(0).toLongLong(), logBytes(data()));
    ASSERT_GE(progress.size(), 3);
    qint64 last = 0;
    // Done never decreases, the total stays the sum of the log sizes, and the last report reaches
    // that total.
    for (const QList<QVariant> &step : std::as_const(progress)) {
        EXPECT_GE(step.at(0).toLongLong(), last);
        EXPECT_EQ(step.at(1).toLongLong(), logBytes(data()));
        last = step.at(0).toLongLong();
    }
    EXPECT_EQ(last, logBytes(data()));
    EXPECT_FALSE(index.isIndexing());
    EXPECT_EQ(index.progressDone(), index.progressTotal());

    // Conversation 5 is the second room (4 privates + 1), and message 2999 is the only line
    // holding this word.
    const TSearchResult result = searchNow(index, words(u"mot5x2999"_s));
    EXPECT_EQ(result.hitCount, 1);
    // Every generated line holds both words, so the count shows the cap rather than the 18000
    // matches.
    EXPECT_EQ(searchNow(index, words(u"ete cafe"_s)).hitCount, 500); // the default limit
    EXPECT_EQ(stored(data()).lines, lines);
    EXPECT_EQ(stored(data()).duplicates, 0);
}

TEST_F(BackgroundIndex, StoppedMidwayGoesOnAtTheNextStartWithNothingTwice)
{
    const qint64 lines = historytest::writeManyLogs(data(), 4, 2, 3000);
    qint64 firstDone = 0;
    {
        ConversationIndex index(data());
        index.setStepLines(300);
        QSignalSpy progress(&index, &ConversationIndex::progressChanged);
        index.start();
        // Stopped once a few steps are in.
        while (firstDone < logBytes(data()) / 10) {
            ASSERT_TRUE(progress.wait(kWait));
            firstDone = progress.last().at(0).toLongLong();
        }
        ASSERT_TRUE(index.isIndexing());
    }
    // Some steps were kept and some were not, so the next run has real work left.
    const qint64 kept = stored(data()).lines;
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, lines);

    ConversationIndex index(data());
    QSignalSpy started(&index, &ConversationIndex::indexingStarted);
    QSignalSpy finished(&index, &ConversationIndex::indexingFinished);
    QSignalSpy rebuilt(&index, &ConversationIndex::indexRebuilt);
    index.start();
    ASSERT_TRUE(finished.wait(kWait));
    // Only what was left is read again.
    ASSERT_EQ(started.size(), 1);
    // The restart announces only the bytes left. If already indexed logs were read again, this
    // bound would be exceeded.
    EXPECT_LE(started.at(0).at(0).toLongLong(), logBytes(data()) - firstDone);
    EXPECT_TRUE(rebuilt.isEmpty());
    // Words from the start and end of the first private log, the middle of the fourth, and the end
    // of the second room; each is expected exactly once.
    for (const QString &word : {u"mot0x0"_s, u"mot0x2999"_s, u"mot3x1500"_s, u"mot5x2999"_s})
        EXPECT_EQ(searchNow(index, words(word)).hitCount, 1) << word.toStdString();
    EXPECT_EQ(stored(data()).lines, lines);
    EXPECT_EQ(stored(data()).duplicates, 0);
}

TEST_F(BackgroundIndex, LinesWrittenDuringTheFirstIndexingAreFoundOnce)
{
    // Two private and two room logs of 3000 messages each, 12000 in all.
    const qint64 lines = historytest::writeManyLogs(data(), 2, 2, 3000);
    ConversationIndex index(data());
    index.setStepLines(300);
    // RoomLog is handed the index, so lines appended through it are expected to reach the index as
    // well as the log.
    RoomLog rooms(data(), &index);
    QSignalSpy progress(&index, &ConversationIndex::progressChanged);
    QSignalSpy finished(&index, &ConversationIndex::indexingFinished);
    index.start();
    ASSERT_TRUE(progress.wait(kWait));
    ASSERT_TRUE(index.isIndexing());
    // A room being indexed, one not reached yet, and a new one.
    ASSERT_TRUE(rooms.append(u"salon0"_s, u"bob"_s, u"premier ajout pendant l'indexation"_s));
    ASSERT_TRUE(rooms.append(u"salon1"_s, u"bob"_s, u"deuxième ajout pendant l'indexation"_s));
    ASSERT_TRUE(rooms.append(u"Nouveau"_s, u"bob"_s, u"troisième ajout pendant l'indexation"_s));
    // A path outside the logs is never read.
    const QString outside = m_dir.filePath(u"ailleurs.log"_s);
    ASSERT_TRUE(historytest::writeLog(outside, {historytest::message(QTime(1, 0), u"x"_s, u"secrète"_s)}));
    // Both paths resolve outside the logs folder; the second one gets there through "..". Neither
    // is expected to be read.
    index.addLine(TConversationKind::Private, u"x"_s, outside);
    index.addLine(TConversationKind::Private, u"x"_s, m_dir.filePath(u"logs/../ailleurs.log"_s));
    ASSERT_TRUE(finished.wait(kWait));

    const TSearchResult added = searchNow(index, words(u"ajout indexation"_s));
    // Each of the three appended lines contains both words; a count above 3 would mean a line was
    // taken twice, both from the log and from the append.
    EXPECT_EQ(added.hitCount, 3);
    EXPECT_EQ(searchNow(index, words(u"secrète"_s)).hitCount, 0);
    // After the run, a new line is found as soon as it is written.
    ASSERT_TRUE(rooms.append(u"Nouveau"_s, u"Élodie"_s, u"quatrième"_s));
    // The word is typed without its accent; it still matches "quatrième".
    EXPECT_EQ(searchNow(index, words(u"quatrieme"_s)).hitCount, 1);
    const TSearchResult room = searchNow(index, words(u"troisième"_s));
    ASSERT_EQ(room.groups.size(), 1);
    EXPECT_EQ(room.groups[0].kind, TConversationKind::Room);
    EXPECT_EQ(room.groups[0].conversation, u"Nouveau"_s);
    // The appended line is dated today, the day RoomLog wrote it.
    EXPECT_EQ(room.groups[0].day, QDate::currentDate());
    // The three appends made during the run plus the one after it; the outside file adds nothing.
    EXPECT_EQ(stored(data()).lines, lines + 4);
    EXPECT_EQ(stored(data()).duplicates, 0);
}

TEST_F(BackgroundIndex, ACorruptIndexFileIsMadeAgainSilently)
{
    // Two private logs and one room of 500 messages each.
    historytest::writeManyLogs(data(), 2, 1, 500);
    // The index file is replaced by 64 KiB of one repeated byte, which is not a readable database.
    ASSERT_TRUE(testsupport::writeFile(IndexStore::databasePath(data()), QByteArray(64 * 1024, '\x5A')));
    ConversationIndex index(data());
    QSignalSpy rebuilt(&index, &ConversationIndex::indexRebuilt);
    QSignalSpy finished(&index, &ConversationIndex::indexingFinished);
    QSignalSpy unavailable(&index, &ConversationIndex::indexUnavailable);
    index.start();
    ASSERT_TRUE(finished.wait(kWait));
    EXPECT_EQ(rebuilt.size(), 1);
    EXPECT_TRUE(unavailable.isEmpty());
    // Conversation 2 is the room; its last message is found after the rebuild.
    EXPECT_EQ(searchNow(index, words(u"mot2x499"_s)).hitCount, 1);
}

TEST_F(BackgroundIndex, DamageFoundBySearchRebuildsTheIndex)
{
    historytest::writeManyLogs(data(), 2, 1, 500);
    {
        // Builds a complete index directly. A step of 1000 covers a 500-line log, so each log must
        // end in one call.
        IndexStore store(data());
        ASSERT_EQ(store.open(), IndexStore::Opened::Created);
        for (const TLogFile &log : LogFiles::list(data()))
            ASSERT_TRUE(store.indexNext(log, 1000).atEnd);
    }
    // Replaces the full-text data blocks with random bytes of the same length, leaving the file
    // itself readable.
    historytest::rawQuery(IndexStore::databasePath(data()),
                          u"UPDATE lines_fts_data SET block = randomblob(length(block)) WHERE id > 10"_s);

    ConversationIndex index(data());
    QSignalSpy rebuilt(&index, &ConversationIndex::indexRebuilt);
    QSignalSpy finished(&index, &ConversationIndex::indexingFinished);
    index.start();
    ASSERT_TRUE(finished.wait(kWait));
    EXPECT_TRUE(rebuilt.isEmpty()); // the opening check does not read the full-text pages
    // The failed search answers unsearched; then a rebuild is signalled and a second indexing run
    // is started.
    EXPECT_FALSE(searchNow(index, words(u"mot1x10"_s)).searched);
    EXPECT_EQ(rebuilt.size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 2; }, kWait));
    EXPECT_EQ(searchNow(index, words(u"mot1x10"_s)).hitCount, 1);
}

TEST_F(BackgroundIndex, AFolderThatRefusesTheIndexLeavesSearchesEmpty)
{
    historytest::writeManyLogs(data(), 1, 0, 10);
    // A folder with a child takes the index file's name, so the file can be neither created nor
    // replaced.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(u"index.sqlite/occupé"_s));
    ConversationIndex index(data());
    QSignalSpy unavailable(&index, &ConversationIndex::indexUnavailable);
    index.start();
    ASSERT_TRUE(unavailable.wait(kWait));
    EXPECT_FALSE(index.isAvailable());
    // While the index is unavailable, searches still get an answer, marked as not searched.
    EXPECT_FALSE(searchNow(index, words(u"ligne"_s)).searched);
}

} // namespace
