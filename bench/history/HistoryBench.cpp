// Cost of the conversation index.
//
// BM_Index          indexing 1,000,000 log lines (100 logs of 10,000 lines, steps of 5,000 lines in
//                   one transaction each): microseconds per line (goal: < 20), against reading and
//                   parsing the same logs without an index, measured in the same run.
// BM_Search/<n>     one search of the 1,000,000-line index (goal: < 50 ms for every kind of query),
//                   against the same search on a 1,000-line index (ratio: how it grows).
// BM_Open           opening the 1,000,000-line index at start-up (its check reads every page).
// BM_LiveLine       one line appended to a log and indexed on its own (one transaction), as a
//                   writer's line is while the program runs, on the 1,000,000-line index.
//
// Run: nice -n 19 build/bench/history/bench_history   (takes about a minute; needs ~400 MB in $TMPDIR)

#include <IndexStore.h>
#include <LogFiles.h>
#include <LogFormat.h>
#include <LogReader.h>

#include <CodePage.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include <time.h>

using namespace Qt::StringLiterals;

namespace {

const QLocale kFrench(QLocale::French, QLocale::France);
// ORBELIA_BENCH_LOGS gives fewer logs for a quick look; the figures are for 100.
const int kLogs = qEnvironmentVariableIsSet("ORBELIA_BENCH_LOGS")
                      ? qEnvironmentVariableIntValue("ORBELIA_BENCH_LOGS")
                      : 100;
constexpr int kLinesPerLog = 10000;
constexpr int kLinesPerDay = 50;
constexpr int kStepLines = 5000;

// A vocabulary with the shape of chat text: a few words everywhere, most words rare.
class Vocabulary
{
public:
    Vocabulary()
    {
        const QStringList common = {u"le"_s,  u"la"_s,      u"de"_s,    u"et"_s,   u"je"_s,   u"tu"_s,
                                    u"pas"_s, u"bonjour"_s, u"salut"_s, u"ça"_s,   u"va"_s,   u"oui"_s,
                                    u"non"_s, u"été"_s,     u"café"_s,  u"ce"_s,   u"soir"_s, u"demain"_s,
                                    u"mdr"_s, u"lol"_s,     u"quoi"_s,  u"bien"_s, u"où"_s,   u"qui"_s};
        m_words = common;
        const QStringList syllables = {u"ba"_s, u"ké"_s, u"lo"_s, u"mi"_s, u"nu"_s, u"ra"_s, u"sé"_s,
                                       u"to"_s, u"vi"_s, u"zè"_s, u"pa"_s, u"do"_s, u"fu"_s, u"gi"_s};
        for (int i = 0; m_words.size() < 5000; ++i) {
            QString word;
            for (int n = i; word.size() < 6; n /= 7)
                word += syllables.at((n + word.size() * 3) % syllables.size());
            word += QString::number(i % 97);
            m_words += word;
        }
        std::vector<double> weights;
        for (qsizetype rank = 1; rank <= m_words.size(); ++rank)
            weights.push_back(1.0 / double(rank));
        m_pick = std::discrete_distribution<int>(weights.begin(), weights.end());
    }
    QString sentence(std::mt19937 &random, int words)
    {
        QStringList picked;
        for (int i = 0; i < words; ++i)
            picked += m_words.at(m_pick(random));
        return picked.join(u' ');
    }

private:
    QStringList m_words;
    std::discrete_distribution<int> m_pick;
};

// Writes `logs` logs of `linesEach` lines into a data folder: one session line a day, 50 lines a
// day, a rare word in one line of 100,000 and a phrase in one line of 1,000.
qint64 writeLogs(const QString &data, int logs, int linesEach)
{
    Vocabulary vocabulary;
    std::mt19937 random(20240603);
    qint64 lines = 0;
    for (int l = 0; l < logs; ++l) {
        const QString path = l % 4 == 0 ? LogFiles::roomLogPath(data, u"salon %1"_s.arg(l))
                                        : LogFiles::privateLogPath(data, u"ami%1"_s.arg(l));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return -1;
        QByteArray bytes;
        QDate day(2023, 1, 1);
        day = day.addDays(l % 30);
        for (int i = 0; i < linesEach; ++i) {
            if (i % kLinesPerDay == 0) {
                day = day.addDays(1 + i % 3);
                bytes +=
                    CodePage::toWindows1252(LogFormat::sessionLine(QDateTime(day, QTime(9, 0)), kFrench)) +
                    "\r\n";
            }
            QString text = vocabulary.sentence(random, 4 + int(random() % 10));
            if (lines % 100000 == 4242)
                text += u" ornithorynque"_s;
            if (lines % 1000 == 7)
                text += u" il fait beau aujourd'hui"_s;
            const QTime time = QTime(9, 0).addSecs((i % kLinesPerDay) * 600 + int(random() % 600));
            bytes += CodePage::toWindows1252(
                         LogFormat::messageLine(time, u"pseudo%1"_s.arg(random() % 40), text)) +
                     "\r\n";
            ++lines;
        }
        file.write(bytes);
    }
    return lines;
}

// Processor time of this thread, in microseconds: the machine may be busy with other work, which
// the elapsed time then counts too.
double cpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

double indexAll(IndexStore &store, const QString &data, qint64 *lines = nullptr, double *cpuUs = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = cpuMicroseconds();
    qint64 count = 0;
    for (const TLogFile &log : LogFiles::list(data)) {
        for (;;) {
            const IndexStore::TStep step = store.indexNext(log, kStepLines);
            count += step.lines;
            if (!step.ok || step.atEnd)
                break;
        }
    }
    if (lines)
        *lines = count;
    if (cpuUs)
        *cpuUs = cpuMicroseconds() - cpuStart;
    return timer.nsecsElapsed() / 1e3;
}

double parseAll(const QString &data, qint64 *lines, double *cpuUs)
{
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = cpuMicroseconds();
    qint64 count = 0;
    for (const TLogFile &log : LogFiles::list(data)) {
        LogReader reader(log.path, kFrench);
        TLogPosition position;
        for (;;) {
            QList<TLogEntry> entries;
            reader.read(position, kStepLines, entries);
            count += entries.size();
            benchmark::DoNotOptimize(entries.data());
            if (entries.size() < kStepLines)
                break;
        }
    }
    *lines = count;
    *cpuUs = cpuMicroseconds() - cpuStart;
    return timer.nsecsElapsed() / 1e3;
}

// The two indexes the searches run on, built once.
struct TIndexes {
    QTemporaryDir bigDir;
    QTemporaryDir smallDir;
    std::unique_ptr<IndexStore> big;
    std::unique_ptr<IndexStore> small;
    double indexUs = 0;
    double indexCpuUs = 0;
    double parseUs = 0;
    double parseCpuUs = 0;
    qint64 lines = 0;
};

TIndexes *s_indexes = nullptr;

TIndexes &indexes()
{
    if (!s_indexes) {
        auto *t = new TIndexes;
        const QString bigData = t->bigDir.path() + u'/';
        const QString smallData = t->smallDir.path() + u'/';
        writeLogs(bigData, kLogs, kLinesPerLog);
        writeLogs(smallData, 10, 100);
        qint64 parsed = 0;
        t->parseUs = parseAll(bigData, &parsed, &t->parseCpuUs);
        t->big = std::make_unique<IndexStore>(bigData, kFrench);
        t->big->open();
        t->indexUs = indexAll(*t->big, bigData, &t->lines, &t->indexCpuUs);
        t->small = std::make_unique<IndexStore>(smallData, kFrench);
        t->small->open();
        indexAll(*t->small, smallData);
        s_indexes = t;
    }
    return *s_indexes;
}

// Closes the indexes and removes their folders (several hundred megabytes).
void releaseIndexes()
{
    delete s_indexes;
    s_indexes = nullptr;
}

void BM_Index(benchmark::State &state)
{
    for (auto _ : state) {
        TIndexes &t = indexes();
        state.SetIterationTime(t.indexUs / 1e6);
    }
    TIndexes &t = indexes();
    state.counters["lines"] = double(t.lines);
    state.counters["index_us_per_line"] = t.indexUs / double(t.lines);
    state.counters["index_cpu_us_per_line"] = t.indexCpuUs / double(t.lines);
    state.counters["parse_us_per_line"] = t.parseUs / double(t.lines);
    state.counters["parse_cpu_us_per_line"] = t.parseCpuUs / double(t.lines);
    state.counters["ratio_to_parse"] = t.indexCpuUs / t.parseCpuUs;
    state.counters["index_MB"] =
        double(QFileInfo(IndexStore::databasePath(t.bigDir.path() + u'/')).size()) / (1024.0 * 1024.0);
}

struct SearchCase {
    const char *label;
    TSearchQuery query;
};

std::vector<SearchCase> searchCases()
{
    const auto q = [](const QString &words, const QString &nick = QString(), QDate from = {}, QDate to = {}) {
        TSearchQuery query;
        query.words = words;
        query.nick = nick;
        query.from = from;
        query.to = to;
        return query;
    };
    return {
        {"rare_word", q(u"ornithorynque"_s)},
        {"common_word", q(u"bonjour"_s)},
        {"accents_folded", q(u"ete cafe"_s)},
        {"phrase", q(u"\"il fait beau\""_s)},
        {"prefix", q(u"bonj*"_s)},
        {"two_common_words", q(u"le de"_s)},
        {"nick_and_word", q(u"salut"_s, u"pseudo17"_s)},
        {"nick_only", q(QString(), u"pseudo3"_s)},
        {"one_month", q(u"bonjour"_s, {}, QDate(2023, 6, 1), QDate(2023, 6, 30))},
        {"rare_word_missing", q(u"xylophone"_s)},
    };
}

void BM_Search(benchmark::State &state)
{
    TIndexes &t = indexes();
    const SearchCase c = searchCases().at(size_t(state.range(0)));
    state.SetLabel(c.label);
    double bigTotal = 0;
    double bigWorst = 0;
    double smallTotal = 0;
    int hits = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const TSearchResult result = t.big->search(c.query);
        const double ms = timer.nsecsElapsed() / 1e6;
        hits = result.hitCount;
        timer.start();
        benchmark::DoNotOptimize(t.small->search(c.query).hitCount);
        smallTotal += timer.nsecsElapsed() / 1e6;
        bigTotal += ms;
        bigWorst = std::max(bigWorst, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    const double n = double(state.iterations());
    state.counters["hits"] = hits;
    state.counters["ms_1M"] = bigTotal / n;
    state.counters["worst_ms_1M"] = bigWorst;
    state.counters["ms_1k"] = smallTotal / n;
    state.counters["ratio_1M_to_1k"] = bigTotal / smallTotal;
}

void BM_LiveLine(benchmark::State &state)
{
    TIndexes &t = indexes();
    const QString data = t.bigDir.path() + u'/';
    const QString path = LogFiles::privateLogPath(data, u"ami1"_s);
    const auto log = LogFiles::describe(data, path);
    int i = 0;
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Append);
        file.write(CodePage::toWindows1252(LogFormat::messageLine(QTime(23, 59), u"bob"_s,
                                                                  u"ligne écrite en direct %1"_s.arg(i++))) +
                   "\r\n");
        file.close();
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(t.big->indexNext(*log, kStepLines).lines);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}

// Opening the 1,000,000-line index at start-up, with its check of every page (on the index's own
// thread: searches wait for it, the interface does not).
void BM_Open(benchmark::State &state)
{
    TIndexes &t = indexes();
    for (auto _ : state) {
        t.big->close();
        QElapsedTimer timer;
        timer.start();
        const IndexStore::Opened how = t.big->open();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        if (how != IndexStore::Opened::Existing)
            state.SkipWithError("the index was not reopened as it was");
    }
}

} // namespace

BENCHMARK(BM_Index)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search)->DenseRange(0, 9)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveLine)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    releaseIndexes();
    return 0;
}
