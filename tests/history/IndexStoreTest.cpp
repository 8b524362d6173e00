/*
 * Tests IndexStore directly on the calling thread. open() reports whether the index file was
 * created, kept, rebuilt or unusable; indexNext() reads a log one step at a time; search() answers
 * a TSearchQuery with hits grouped by conversation and day. A fixture writes three small logs with
 * nine messages in all, and the IndexSearch table checks word, phrase, prefix, accent, nickname
 * and date matching against them. Further tests cover group order, highlighted runs, offsets back
 * into the log, the hit limit, and logs that grow, change or disappear. They also cover resuming
 * after an abrupt stop and each kind of file damage.
 */
#include "HistoryFixture.h"
#include "TestSupport.h"

#include <IndexStore.h>
#include <LogFiles.h>

#include <CodePage.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using historytest::message;
using historytest::session;

namespace {

// Every store in these tests is given this locale.
const QLocale kFrench(QLocale::French, QLocale::France);

// Indexes every log to its end; answers the number of lines added.
qint64 indexAll(IndexStore &store, const QString &data, int step = 1000)
{
    qint64 lines = 0;
    for (const TLogFile &log : LogFiles::list(data)) {
        for (;;) {
            const IndexStore::TStep result = store.indexNext(log, step);
            EXPECT_TRUE(result.ok) << store.lastError().toStdString();
            lines += result.lines;
            if (!result.ok || result.atEnd)
                break;
        }
    }
    return lines;
}

// Hit texts across every group, as a set, so comparisons ignore grouping and order.
QSet<QString> texts(const TSearchResult &result)
{
    QSet<QString> all;
    for (const TSearchGroup &group : result.groups) {
        for (const TSearchHit &hit : group.hits)
            all.insert(hit.text());
    }
    return all;
}

class IndexFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Élodie's private log has one session and 3 messages, bob's has 2, and the Accueil room
        // has two sessions with 4 messages: 9 messages in all.
        ASSERT_TRUE(historytest::writeLog(
            LogFiles::privateLogPath(data(), u"Élodie"_s),
            {session(QDate(2024, 6, 3), QTime(20, 0)),
             message(QTime(20, 0, 1), u"Élodie"_s, u"Il a fait très beau cet été à Paris"_s),
             message(QTime(20, 0, 5), u"moi"_s, u"oui, un été magnifique"_s),
             message(QTime(20, 1), u"Élodie"_s, u"on se voit au café demain ?"_s)}));
        ASSERT_TRUE(
            historytest::writeLog(LogFiles::privateLogPath(data(), u"bob"_s),
                                  {session(QDate(2024, 6, 10), QTime(9, 0)),
                                   message(QTime(9, 0), u"bob"_s, u"le café était froid"_s),
                                   message(QTime(9, 0, 10), u"moi"_s, u"Beau temps pour un pique-nique"_s)}));
        ASSERT_TRUE(
            historytest::writeLog(LogFiles::roomLogPath(data(), u"Accueil"_s),
                                  {session(QDate(2024, 6, 3), QTime(21, 0)),
                                   message(QTime(21, 0), u"zorro"_s, u"bonjour tout le monde"_s),
                                   message(QTime(21, 0, 5), u"Élodie"_s, u"il fait beau ce soir"_s),
                                   session(QDate(2024, 6, 5), QTime(10, 0)),
                                   message(QTime(10, 0), u"bob"_s, u"\"beau temps\" disait la météo"_s),
                                   message(QTime(10, 0, 1), u"bob"_s, u"NEAR OR text : café"_s)}));
    }
    QString data() const { return m_dir.path() + u'/'; }
    QString database() const { return IndexStore::databasePath(data()); }

    QTemporaryDir m_dir;
};

struct SearchCase {
    const char *name;
    TSearchQuery query;
    QStringList expected;
};

void PrintTo(const SearchCase &c, std::ostream *os)
{
    *os << c.name;
}

class IndexSearch : public IndexFixture, public testing::WithParamInterface<SearchCase>
{
};

TEST_P(IndexSearch, FindsTheLinesAsked)
{
    IndexStore store(data(), kFrench);
    // A fresh folder gives Created, and only the 9 messages are counted, not the session lines.
    ASSERT_EQ(store.open(), IndexStore::Opened::Created);
    EXPECT_EQ(indexAll(store, data()), 9);
    const SearchCase &c = GetParam();
    const TSearchResult result = store.search(c.query);
    EXPECT_TRUE(result.searched);
    const QStringList expected = c.expected;
    EXPECT_EQ(texts(result), QSet<QString>(expected.begin(), expected.end()));
    // The set comparison cannot see a hit returned twice; the count check catches it.
    EXPECT_EQ(result.hitCount, c.expected.size());
}

using historytest::words;

const QString kParis = u"Il a fait très beau cet été à Paris"_s;
const QString kMagnifique = u"oui, un été magnifique"_s;
const QString kCafeDemain = u"on se voit au café demain ?"_s;
const QString kCafeFroid = u"le café était froid"_s;
const QString kPiqueNique = u"Beau temps pour un pique-nique"_s;
const QString kSoir = u"il fait beau ce soir"_s;
const QString kMeteo = u"\"beau temps\" disait la météo"_s;
const QString kNear = u"NEAR OR text : café"_s;
const QString kBonjour = u"bonjour tout le monde"_s;

// Examples: "fait beau" as a phrase finds only kSoir, because kParis has "très" in between; "elo"
// finds nothing because nicknames must match whole; "NEAR OR" and "text :" match as plain words;
// "to" includes the 3rd itself.
INSTANTIATE_TEST_SUITE_P(
    Queries, IndexSearch,
    testing::Values(
        SearchCase{"one_word", words(u"beau"_s), {kParis, kPiqueNique, kSoir, kMeteo}},
        SearchCase{"accents_folded", words(u"ete"_s), {kParis, kMagnifique}},
        SearchCase{"accents_and_case_typed", words(u"ÉTÉ"_s), {kParis, kMagnifique}},
        SearchCase{"accent_typed_finds_plain", words(u"météo bèau"_s), {kMeteo}},
        SearchCase{"all_words_needed", words(u"fait beau"_s), {kParis, kSoir}},
        SearchCase{"phrase", words(u"\"fait beau\""_s), {kSoir}},
        SearchCase{"phrase_and_word", words(u"\"beau temps\" météo"_s), {kMeteo}},
        SearchCase{"quote_left_open", words(u"\"beau temps"_s), {kPiqueNique, kMeteo}},
        SearchCase{"prefix", words(u"caf*"_s), {kCafeDemain, kCafeFroid, kNear}},
        SearchCase{"nick_and_word", words(u"beau"_s, u"élodie"_s), {kParis, kSoir}},
        SearchCase{"nick_alone", words(QString(), u"ELODIE"_s), {kParis, kCafeDemain, kSoir}},
        SearchCase{"nick_is_exact", words(QString(), u"elo"_s), {}},
        SearchCase{"own_lines", words(u"été"_s, u"moi"_s), {kMagnifique}},
        SearchCase{"from_day", words(u"beau"_s, {}, QDate(2024, 6, 4)), {kPiqueNique, kMeteo}},
        SearchCase{"to_day_included", words(u"beau"_s, {}, {}, QDate(2024, 6, 3)), {kParis, kSoir}},
        SearchCase{"one_day", words(u"beau"_s, {}, QDate(2024, 6, 5), QDate(2024, 6, 5)), {kMeteo}},
        SearchCase{"nick_and_dates",
                   words(QString(), u"bob"_s, QDate(2024, 6, 5), QDate(2024, 6, 9)),
                   {kMeteo, kNear}},
        SearchCase{"operators_are_words", words(u"NEAR OR"_s), {kNear}},
        SearchCase{"column_typed_is_words", words(u"text : café"_s), {kNear}},
        SearchCase{"column_in_word", words(u"nick:bob"_s), {}},
        SearchCase{"missing_word", words(u"beau neige"_s), {}},
        SearchCase{"room_line", words(u"bonjour monde"_s), {kBonjour}}),
    [](const testing::TestParamInfo<SearchCase> &info) { return std::string(info.param.name); });

TEST_F(IndexFixture, AQueryWithoutWordsOrNickIsNotSearched)
{
    IndexStore store(data(), kFrench);
    ASSERT_NE(store.open(), IndexStore::Opened::Failed);
    indexAll(store, data());
    // Empty text, blanks, punctuation, empty quotes and a bare star leave no word to search. With
    // no nickname either, the store answers unsearched.
    for (const QString &typed : {QString(), u"   "_s, u"!!! ?"_s, u"\"\""_s, u"*"_s}) {
        const TSearchResult result = store.search(words(typed));
        EXPECT_FALSE(result.searched) << typed.toStdString();
        EXPECT_TRUE(result.groups.isEmpty());
    }
}

TEST_F(IndexFixture, GroupsByConversationAndDayAndMarksTheWords)
{
    IndexStore store(data(), kFrench);
    ASSERT_NE(store.open(), IndexStore::Opened::Failed);
    indexAll(store, data());
    // Only kParis holds both words, so there is one group. Its runs below keep the line's own
    // accents and mark each matched word.
    const TSearchResult result = store.search(words(u"beau ete"_s));
    ASSERT_EQ(result.groups.size(), 1);
    const TSearchHit &hit = result.groups[0].hits.value(0);
    EXPECT_EQ(hit.runs, (QList<TTextRun>{{u"Il a fait très "_s, false},
                                         {u"beau"_s, true},
                                         {u" cet "_s, false},
                                         {u"été"_s, true},
                                         {u" à Paris"_s, false}}));
    EXPECT_EQ(hit.nick, u"Élodie"_s);
    EXPECT_EQ(hit.time, QDateTime(QDate(2024, 6, 3), QTime(20, 0, 1)));

    const TSearchResult all = store.search(words(u"beau"_s));
    // Both groups on the 3rd are expected with the room's 21:00 hit ahead of Élodie's 20:00 one.
    ASSERT_EQ(all.groups.size(), 4);
    // Most recent first: bob's private on the 10th, the room on the 5th and the 3rd, then Élodie.
    EXPECT_EQ(all.groups[0].kind, TConversationKind::Private);
    EXPECT_EQ(all.groups[0].conversation, u"bob"_s);
    EXPECT_EQ(all.groups[0].day, QDate(2024, 6, 10));
    EXPECT_EQ(all.groups[1].kind, TConversationKind::Room);
    EXPECT_EQ(all.groups[1].conversation, u"Accueil"_s);
    EXPECT_EQ(all.groups[1].day, QDate(2024, 6, 5));
    EXPECT_EQ(all.groups[2].conversation, u"Accueil"_s);
    EXPECT_EQ(all.groups[2].day, QDate(2024, 6, 3));
    EXPECT_EQ(all.groups[3].conversation, u"Élodie"_s);
    // logPath is expected as an absolute path.
    EXPECT_EQ(all.groups[3].logPath,
              QFileInfo(LogFiles::privateLogPath(data(), u"Élodie"_s)).absoluteFilePath());

    // Each hit says where its line is in its log.
    const TSearchResult cafe = store.search(words(u"café"_s));
    ASSERT_EQ(cafe.hitCount, 3);
    for (const TSearchGroup &group : cafe.groups) {
        const QByteArray log = testsupport::readFile(group.logPath);
        for (const TSearchHit &hit : group.hits) {
            // The bytes from the hit's offset up to the next CR, decoded, must rebuild the exact
            // message line. Its line number is the count of newlines before it, plus one.
            const QByteArray line = log.mid(hit.offset, log.indexOf('\r', hit.offset) - hit.offset);
            EXPECT_EQ(CodePage::fromWindows1252(line), message(hit.time.time(), hit.nick, hit.text()));
            EXPECT_EQ(log.left(hit.offset).count('\n') + 1, hit.line);
        }
    }
}

TEST_F(IndexFixture, HitsInAGroupAreInTimeOrderAndTheLimitKeepsTheNewest)
{
    IndexStore store(data(), kFrench);
    ASSERT_NE(store.open(), IndexStore::Opened::Failed);
    indexAll(store, data());
    // bob speaks in his private log on the 10th and in the room on the 5th: two groups, with the
    // older room group second.
    TSearchQuery query = words(QString(), u"bob"_s);
    const TSearchResult all = store.search(query);
    ASSERT_EQ(all.groups.size(), 2);
    ASSERT_EQ(all.groups[1].hits.size(), 2);
    EXPECT_EQ(all.groups[1].hits[0].text(), kMeteo);
    // Within a group, 10:00:00 comes before 10:00:01.
    EXPECT_EQ(all.groups[1].hits[1].text(), kNear);
    EXPECT_FALSE(all.truncated);

    // With a limit of 2, the newest two are kept: kCafeFroid on the 10th and kNear at 10:00:01 on
    // the 5th; kMeteo at 10:00:00 is dropped.
    query.limit = 2;
    const TSearchResult cut = store.search(query);
    EXPECT_TRUE(cut.truncated);
    EXPECT_EQ(texts(cut), (QSet<QString>{kCafeFroid, kNear}));
}

TEST_F(IndexFixture, IndexesOnlyWhatALogGained)
{
    IndexStore store(data(), kFrench);
    ASSERT_NE(store.open(), IndexStore::Opened::Failed);
    EXPECT_EQ(indexAll(store, data()), 9);
    // A second pass over unchanged logs adds nothing.
    EXPECT_EQ(indexAll(store, data()), 0);
    const QString bob = LogFiles::privateLogPath(data(), u"bob"_s);
    ASSERT_TRUE(historytest::appendLog(bob, {message(QTime(9, 5), u"bob"_s, u"il neige"_s)}));
    // Only the appended line is read.
    EXPECT_EQ(indexAll(store, data()), 1);
    EXPECT_EQ(store.lineCount(), 10);
    EXPECT_EQ(texts(store.search(words(u"neige"_s))), QSet<QString>{u"il neige"_s});
}

TEST_F(IndexFixture, AReplacedOrDeletedLogIsReadAgain)
{
    IndexStore store(data(), kFrench);
    ASSERT_NE(store.open(), IndexStore::Opened::Failed);
    indexAll(store, data());
    const QString bob = LogFiles::privateLogPath(data(), u"bob"_s);
    // Shorter than what was indexed.
    ASSERT_TRUE(historytest::writeLog(bob, {message(QTime(9, 0), u"bob"_s, u"tout neuf"_s)}));
    indexAll(store, data());
    EXPECT_TRUE(texts(store.search(words(u"froid"_s))).isEmpty());
    EXPECT_EQ(texts(store.search(words(u"neuf"_s))), QSet<QString>{u"tout neuf"_s});
    // Longer, but its beginning changed.
    const QString elodie = LogFiles::privateLogPath(data(), u"Élodie"_s);
    QByteArray bytes = testsupport::readFile(elodie);
    // The first byte changes and the file grows, so reading only the added tail would be wrong;
    // the log is read again from its start.
    bytes[0] = '#';
    bytes += "[20:02:00] Elodie> encore\r\n";
    ASSERT_TRUE(testsupport::writeFile(elodie, bytes));
    indexAll(store, data());
    EXPECT_EQ(texts(store.search(words(u"magnifique"_s))), QSet<QString>{kMagnifique});
    // A deleted log leaves the index.
    ASSERT_TRUE(QFile::remove(elodie));
    // forgetOthers keeps only the logs still listed: bob's single line plus the room's 4 leaves 5.
    ASSERT_TRUE(store.forgetOthers(LogFiles::list(data())));
    EXPECT_TRUE(texts(store.search(words(u"magnifique"_s))).isEmpty());
    EXPECT_EQ(store.lineCount(), 5);
    EXPECT_EQ(historytest::duplicateLines(database()), 0);
}

TEST(IndexResume, GoesOnAfterAStopWithNothingTwice)
{
    QTemporaryDir dir;
    const QString data = dir.path() + u'/';
    // Three private and two room logs of 1500 messages each, 7500 in all, across 5 log files.
    const qint64 total = historytest::writeManyLogs(data, 3, 2, 1500);
    const QList<TLogFile> logs = LogFiles::list(data);
    ASSERT_EQ(logs.size(), 5);
    qint64 before = 0;
    {
        // Part of the work, then the store goes away as with a killed program: nothing is closed
        // or finished beyond the steps already committed.
        IndexStore store(data, kFrench);
        ASSERT_EQ(store.open(), IndexStore::Opened::Created);
        // Alternates between the first two logs, three steps of 400 each, so 1200 lines each. The
        // store is then destroyed without close().
        for (int i = 0; i < 6; ++i)
            before += store.indexNext(logs[i % 2], 400).lines;
        ASSERT_EQ(before, 2400);
    }
    IndexStore store(data, kFrench);
    ASSERT_EQ(store.open(), IndexStore::Opened::Existing);
    EXPECT_EQ(store.lineCount(), before);
    // The rest is read in steps of 700.
    EXPECT_EQ(indexAll(store, data, 700), total - before);
    EXPECT_EQ(store.lineCount(), total);
    EXPECT_EQ(historytest::duplicateLines(IndexStore::databasePath(data)), 0);
    // Every line's own word is found exactly once.
    for (const QString &word : {u"mot0x0"_s, u"mot0x1499"_s, u"mot1x799"_s, u"mot4x1000"_s}) {
        const TSearchResult result = store.search(words(word));
        EXPECT_EQ(result.hitCount, 1) << word.toStdString();
    }
}

// A way to damage the index file, and what open() is expected to answer afterwards.
struct DamageCase {
    const char *name;
    std::function<void(const QString &file)> damage;
    IndexStore::Opened expected;
};

void PrintTo(const DamageCase &c, std::ostream *os)
{
    *os << c.name;
}

class DamagedIndex : public IndexFixture, public testing::WithParamInterface<DamageCase>
{
};

TEST_P(DamagedIndex, IsMadeAgainFromTheLogs)
{
    {
        IndexStore store(data(), kFrench);
        ASSERT_EQ(store.open(), IndexStore::Opened::Created);
        indexAll(store, data());
    }
    // Applied only after the first store has been destroyed, so the file is no longer held open.
    GetParam().damage(database());
    IndexStore store(data(), kFrench);
    ASSERT_EQ(store.open(), GetParam().expected);
    // A kept file has nothing left to read; a created or rebuilt one reads all 9 messages again.
    EXPECT_EQ(indexAll(store, data()), GetParam().expected == IndexStore::Opened::Existing ? 0 : 9);
    EXPECT_EQ(texts(store.search(words(u"ete"_s))), (QSet<QString>{kParis, kMagnifique}));
    EXPECT_EQ(historytest::duplicateLines(database()), 0);
}

// Writes in place at the given position without shortening the file.
void overwrite(const QString &file, qint64 at, const QByteArray &bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(at));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// An emptied or removed file counts as Created, an untouched one as Existing, and every other
// damage as Rebuilt.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedIndex,
    testing::Values(
        DamageCase{"garbage",
                   [](const QString &file) { testsupport::writeFile(file, QByteArray(5000, 'x')); },
                   IndexStore::Opened::Rebuilt},
        DamageCase{"header_broken", [](const QString &file) { overwrite(file, 0, QByteArray(100, '\xFF')); },
                   IndexStore::Opened::Rebuilt},
        DamageCase{"pages_zeroed",
                   [](const QString &file) {
                       // Every page but the first: the tables' roots are gone.
                       const qint64 size = QFileInfo(file).size();
                       overwrite(file, 4096, QByteArray(size - 4096, '\0'));
                   },
                   IndexStore::Opened::Rebuilt},
        DamageCase{"cut_short",
                   [](const QString &file) {
                       QFile f(file);
                       // Keeps only the first third of the file.
                       f.resize(f.size() / 3);
                   },
                   IndexStore::Opened::Rebuilt},
        DamageCase{"other_version",
                   [](const QString &file) { historytest::rawQuery(file, u"PRAGMA user_version = 99"_s); },
                   IndexStore::Opened::Rebuilt},
        DamageCase{"tables_missing",
                   [](const QString &file) { historytest::rawQuery(file, u"DROP TABLE conversations"_s); },
                   IndexStore::Opened::Rebuilt},
        DamageCase{"empty_file", [](const QString &file) { testsupport::writeFile(file, QByteArray()); },
                   IndexStore::Opened::Created},
        DamageCase{"removed", [](const QString &file) { QFile::remove(file); }, IndexStore::Opened::Created},
        DamageCase{"sound", [](const QString &) {}, IndexStore::Opened::Existing}),
    [](const testing::TestParamInfo<DamageCase> &info) { return std::string(info.param.name); });

TEST_F(IndexFixture, DamageFoundWhileSearchingIsReported)
{
    IndexStore store(data(), kFrench);
    ASSERT_NE(store.open(), IndexStore::Opened::Failed);
    indexAll(store, data());
    store.close();
    // The full-text index's own pages, which the opening check does not read.
    historytest::rawQuery(database(),
                          u"UPDATE lines_fts_data SET block = randomblob(length(block)) WHERE id > 10"_s);
    // The same store object is opened again after close().
    ASSERT_NE(store.open(), IndexStore::Opened::Failed);
    const TSearchResult result = store.search(words(u"beau"_s));
    EXPECT_FALSE(result.searched);
    // The failed search marks the store damaged. recreate() starts an empty index, so all 9
    // messages are read again.
    EXPECT_TRUE(store.isDamaged());
    ASSERT_TRUE(store.recreate());
    EXPECT_EQ(indexAll(store, data()), 9);
    EXPECT_EQ(store.search(words(u"beau"_s)).hitCount, 4);
}

TEST(IndexStore, FolderThatRefusesTheIndexFails)
{
    QTemporaryDir dir;
    // The index's name is taken by a folder that cannot be removed.
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"index.sqlite/x"_s));
    IndexStore store(dir.path() + u'/', kFrench);
    // A store that failed to open still answers searches, marked as not searched.
    EXPECT_EQ(store.open(), IndexStore::Opened::Failed);
    EXPECT_FALSE(store.search(words(u"beau"_s)).searched);
}

} // namespace
