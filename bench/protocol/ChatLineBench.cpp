// The line dispatcher's decoding (framing, split at tabs, lenient UTF-8) on a realistic mix of chat
// lines, against a baseline that only finds the line feeds and tabs of the same bytes with memchr.
// At the end the program prints the ratio of the two (goal: at most 3).

#include "ChatLineCodec.h"
#include "ChatLineFramer.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <map>
#include <string>

namespace {

constexpr int kLines = 1000000;
constexpr qsizetype kReadSize = 64 * 1024; // what one socket read typically hands over

const char *const kWords[] = {"salut", "ça",   "va",     "très",     "bien", "et", "toi",
                              "été",   "café", "à",      "demain",   "Noël", "où", "es-tu",
                              "mdr",   "ok",   "bisous", "français", "cœur", "€"};
const char *const kCities[] = {"Paris", "Lyon", "Orléans", "Besançon", "Nîmes", "Saint-Étienne", "Brest"};
const char *const kNames[] = {"jeanne", "Zoé",    "marco_75", "Léa",
                              "bob",    "Hélène", "dédé",     "xXx_Darkangel_xXx"};

QByteArray phrase(QRandomGenerator &gen, int words)
{
    QByteArray out;
    for (int i = 0; i < words; ++i) {
        if (i)
            out += ' ';
        out += kWords[gen.bounded(static_cast<int>(std::size(kWords)))];
    }
    return out;
}

QByteArray name(QRandomGenerator &gen)
{
    return kNames[gen.bounded(static_cast<int>(std::size(kNames)))];
}

// 1 million lines: 10 % member lists (85, eight members), 65 % room messages (70), 25 % privates (72).
const QByteArray &corpus()
{
    static const QByteArray bytes = [] {
        QRandomGenerator gen(2024);
        QByteArray out;
        out.reserve(kLines * 110);
        for (int i = 0; i < kLines; ++i) {
            const int kind = gen.bounded(100);
            if (kind < 10) {
                out += "85\t0";
                for (int m = 0; m < 8; ++m) {
                    out += "\t" + QByteArray::number(gen.bounded(100000, 999999)) + "\t0\t" + name(gen) +
                           "\t" + (gen.bounded(4) == 0 ? "64" : "0") + "\t" +
                           QByteArray::number(gen.bounded(18, 70)) + "\t" +
                           QByteArray::number(gen.bounded(-1, 2)) + "\t" +
                           kCities[gen.bounded(static_cast<int>(std::size(kCities)))] + "\t" +
                           phrase(gen, 2) + "\t";
                }
                out += '\n';
            } else if (kind < 75) {
                out += "70\t" + QByteArray::number(gen.bounded(100000, 999999)) + "\t0\t" + name(gen) +
                       "\t0102" + phrase(gen, 3 + gen.bounded(10)) + "\n";
            } else {
                out += "72\t" + QByteArray::number(gen.bounded(100000, 999999)) + "\t\t" + name(gen) +
                       "\t0004" + phrase(gen, 2 + gen.bounded(8)) + "\r\n";
            }
        }
        return out;
    }();
    return bytes;
}

void BM_Baseline_MemchrSplit(benchmark::State &state)
{
    const QByteArray &bytes = corpus();
    for (auto _ : state) {
        qsizetype fields = 0;
        qsizetype fieldBytes = 0;
        const char *p = bytes.constData();
        const char *end = p + bytes.size();
        while (p < end) {
            const char *lf = static_cast<const char *>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
            const char *lineEnd = lf ? lf : end;
            const char *f = p;
            while (true) {
                const char *tab =
                    static_cast<const char *>(std::memchr(f, '\t', static_cast<size_t>(lineEnd - f)));
                const char *fieldEnd = tab ? tab : lineEnd;
                ++fields;
                fieldBytes += fieldEnd - f;
                if (!tab)
                    break;
                f = tab + 1;
            }
            p = lineEnd + 1;
        }
        benchmark::DoNotOptimize(fields);
        benchmark::DoNotOptimize(fieldBytes);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_Dispatcher_FrameSplitDecode(benchmark::State &state)
{
    const QByteArray &bytes = corpus();
    for (auto _ : state) {
        ChatLineFramer framer(1024 * 1024);
        qsizetype params = 0;
        qsizetype failures = 0;
        for (qsizetype at = 0; at < bytes.size(); at += kReadSize) {
            const qsizetype n = std::min(kReadSize, bytes.size() - at);
            framer.feed(bytes.constData() + at, n, [&](const char *line, qsizetype size) {
                std::optional<ChatLine> decoded = ChatLineCodec::decode(line, size);
                if (decoded)
                    params += decoded->params.size();
                else
                    ++failures;
                return true;
            });
        }
        benchmark::DoNotOptimize(params);
        benchmark::DoNotOptimize(failures);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.SetItemsProcessed(state.iterations() * kLines);
}

// What any decoder that hands out one QStringList per line must pay: the same split as the baseline,
// plus one list and one string per non-empty field (uninitialised, nothing decoded). Not the
// goal's baseline; it shows how much of the dispatcher's time is allocation.
void BM_Floor_SplitAndAllocate(benchmark::State &state)
{
    const QByteArray &bytes = corpus();
    for (auto _ : state) {
        qsizetype total = 0;
        const char *p = bytes.constData();
        const char *end = p + bytes.size();
        while (p < end) {
            const char *lf = static_cast<const char *>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
            const char *lineEnd = lf ? lf : end;
            QStringList fields;
            const char *f = p;
            while (true) {
                const char *tab =
                    static_cast<const char *>(std::memchr(f, '\t', static_cast<size_t>(lineEnd - f)));
                const char *fieldEnd = tab ? tab : lineEnd;
                fields.append(fieldEnd > f ? QString(fieldEnd - f, Qt::Uninitialized) : QString());
                if (!tab)
                    break;
                f = tab + 1;
            }
            total += fields.size();
            p = lineEnd + 1;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.SetItemsProcessed(state.iterations() * kLines);
}

BENCHMARK(BM_Baseline_MemchrSplit)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Dispatcher_FrameSplitDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Floor_SplitAndAllocate)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps the times of the run to print the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            // Other programs may share the machine: CPU time is the fairer measure.
            const std::string name = run.benchmark_name();
            times[name.substr(0, name.find('/'))] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    corpus(); // built before any timing
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto base = reporter.times.find("BM_Baseline_MemchrSplit");
    const auto disp = reporter.times.find("BM_Dispatcher_FrameSplitDecode");
    const auto floor = reporter.times.find("BM_Floor_SplitAndAllocate");
    if (base != reporter.times.end() && disp != reporter.times.end() && base->second > 0)
        std::cout << "dispatcher / baseline (CPU time) = " << disp->second / base->second << '\n';
    if (base != reporter.times.end() && floor != reporter.times.end() && base->second > 0)
        std::cout << "split and allocate only / baseline (CPU time) = " << floor->second / base->second
                  << '\n';
    benchmark::Shutdown();
    return 0;
}
