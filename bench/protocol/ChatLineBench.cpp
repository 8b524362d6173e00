// The session's line dispatch on a realistic mix of chat lines, against a baseline that only finds
// the line feeds and tabs of the same bytes with memchr. The dispatch is what TCaramail does for
// each line: framing, the views of the fields, the typed event, and the signal that carries it to a
// handler. At the end the program prints each figure as a ratio to the baseline of the same run
// (goal for the dispatch: at most 3).

#include "ChatCodes.h"
#include "ChatEvents.h"
#include "ChatLineCodec.h"
#include "ChatLineFramer.h"
#include "ChatLineView.h"

#include <QByteArray>
#include <QMetaMethod>
#include <QObject>
#include <QRandomGenerator>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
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

// Raises the event of each line the way the session does (TCaramail::dispatchLine): through a Qt
// signal with a receiver, the texts of every field only while their own signal has a receiver.
class LineDispatcher : public QObject
{
    Q_OBJECT
public:
    void dispatch(const char *line, qsizetype size)
    {
        ChatLineView view;
        if (!view.parse(line, size)) {
            ++failures;
            return;
        }
        if (m_textsRecount) {
            m_textsWanted = isSignalConnected(QMetaMethod::fromSignal(&LineDispatcher::lineTexts));
            m_textsRecount = false;
        }
        std::optional<ChatLine> texts;
        if (m_textsWanted)
            texts = view.toChatLine();
        emit event(ChatEvents::decode(view));
        if (texts)
            emit lineTexts(texts->command, texts->params);
    }
    qsizetype failures = 0;

signals:
    void event(const ChatEvents::Event &event);
    void lineTexts(const QString &command, const QStringList &params);

protected:
    void connectNotify(const QMetaMethod &signal) override
    {
        if (signal == QMetaMethod::fromSignal(&LineDispatcher::lineTexts))
            m_textsWanted = true;
    }
    void disconnectNotify(const QMetaMethod &) override { m_textsRecount = true; }

private:
    bool m_textsWanted = false;
    bool m_textsRecount = true;
};

// Frames the corpus in socket-sized reads and dispatches every line.
void dispatchCorpus(LineDispatcher &dispatcher)
{
    const QByteArray &bytes = corpus();
    ChatLineFramer framer(1024 * 1024);
    for (qsizetype at = 0; at < bytes.size(); at += kReadSize) {
        const qsizetype n = std::min(kReadSize, bytes.size() - at);
        framer.feed(bytes.constData() + at, n, [&](const char *line, qsizetype size) {
            dispatcher.dispatch(line, size);
            return true;
        });
    }
}

// The goal's figure: the dispatch up to the handler, which here only looks at the kind of event.
void BM_Dispatch_FramesViewsEvents(benchmark::State &state)
{
    LineDispatcher dispatcher;
    qsizetype kinds[std::variant_size_v<ChatEvents::Event>] = {};
    QObject::connect(&dispatcher, &LineDispatcher::event,
                     [&](const ChatEvents::Event &event) { ++kinds[event.index()]; });
    for (auto _ : state)
        dispatchCorpus(dispatcher);
    benchmark::DoNotOptimize(kinds);
    benchmark::DoNotOptimize(dispatcher.failures);
    state.SetBytesProcessed(state.iterations() * corpus().size());
    state.SetItemsProcessed(state.iterations() * kLines);
}

// The program's path: the session's dispatcher is the one receiver of the events, and its handlers
// take the texts they use (a room line's identifier, alias and text, a private line's too, every
// parameter of a member list and the nickname of the one who moves) before they publish them.
void BM_Dispatch_HandlersReadTheirFields(benchmark::State &state)
{
    LineDispatcher dispatcher;
    qsizetype characters = 0;
    QObject::connect(&dispatcher, &LineDispatcher::event, [&](const ChatEvents::Event &event) {
        if (const auto *m = std::get_if<ChatEvents::RoomMessage>(&event)) {
            characters += m->ident.toString().size() + m->alias.toString().size() + m->text.toString().size();
        } else if (const auto *p = std::get_if<ChatEvents::PrivateMessage>(&event)) {
            characters += p->ident.toString().size() + p->alias.toString().size() + p->text.toString().size();
        } else if (const auto *list = std::get_if<ChatEvents::MemberList>(&event)) {
            characters += list->params.toStringList().size() + list->movingAlias.toString(32).size();
        }
    });
    for (auto _ : state)
        dispatchCorpus(dispatcher);
    benchmark::DoNotOptimize(characters);
    state.SetBytesProcessed(state.iterations() * corpus().size());
    state.SetItemsProcessed(state.iterations() * kLines);
}

// The same handlers fed with texts, as when something listens to OnChatCommande: the session then
// makes the texts of every field of every line (and the event too). The program's dispatcher takes
// the typed events; only tests' peers listen for the texts.
void BM_Texts_HandlersReadTheirFields(benchmark::State &state)
{
    LineDispatcher dispatcher;
    qsizetype characters = 0;
    QObject::connect(&dispatcher, &LineDispatcher::lineTexts,
                     [&](const QString &command, const QStringList &p) {
                         switch (ChatCodes::parse(command)) {
                         case int(ChatCodes::FromServer::RoomMessage):
                             characters += p.value(0).size() + p.value(2).size() + p.value(3).size();
                             break;
                         case int(ChatCodes::FromServer::PrivateMessage):
                             characters += p.value(0).size() + p.value(2).size() + p.value(3).size();
                             break;
                         case int(ChatCodes::FromServer::RoomMembers):
                             characters += p.size();
                             break;
                         default:
                             break;
                         }
                     });
    for (auto _ : state)
        dispatchCorpus(dispatcher);
    benchmark::DoNotOptimize(characters);
    state.SetBytesProcessed(state.iterations() * corpus().size());
    state.SetItemsProcessed(state.iterations() * kLines);
}

// What every field of every line as a text costs (the line codec alone: the list of OnChatCommande,
// and orbelia-server's decoding of what clients send).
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

BENCHMARK(BM_Baseline_MemchrSplit)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_Dispatch_FramesViewsEvents)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_Dispatch_HandlersReadTheirFields)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_Texts_HandlersReadTheirFields)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_Dispatcher_FrameSplitDecode)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_Floor_SplitAndAllocate)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);

// Keeps the times of the run to print the ratios at the end: for each benchmark the fastest of its
// repetitions, the one least disturbed by the other programs sharing the machine.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            // CPU time: the time this program ran, whatever else runs.
            const std::string name = run.benchmark_name();
            const double time = run.GetAdjustedCPUTime();
            const auto [it, added] = times.emplace(name.substr(0, name.find('/')), time);
            if (!added)
                it->second = std::min(it->second, time);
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
    const auto ratio = [&](const char *name, const char *label) {
        const auto it = reporter.times.find(name);
        if (base != reporter.times.end() && it != reporter.times.end() && base->second > 0)
            std::cout << label << " / baseline (fastest CPU times) = " << it->second / base->second << '\n';
    };
    ratio("BM_Dispatch_FramesViewsEvents",
          "line dispatcher: framing, views, typed event, signal (goal <= 3)");
    ratio("BM_Dispatch_HandlersReadTheirFields",
          "the program's path: the dispatcher's handlers reading their fields as texts (goal <= 4)");
    ratio("BM_Texts_HandlersReadTheirFields", "the same handlers fed with the texts of every field");
    ratio("BM_Dispatcher_FrameSplitDecode", "every field of every line as a text");
    ratio("BM_Floor_SplitAndAllocate", "split and allocate only");
    benchmark::Shutdown();
    return 0;
}

#include "ChatLineBench.moc"
