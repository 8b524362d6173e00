// Cost of rendering chat text into conversation documents.
//
// BM_RenderedVsPlain/11  10,000 rainbow messages of 60 characters with smileys and faces, against
//                        the same text inserted with one format (goal: ratio <= 3); /2: the same
//                        messages in one colour (red).
// BM_PrivateGrowth       cost of one private message (render + link styling of its paragraph) at
//                        message 100 and at message 10,000 of a growing conversation (goal: <= 1.5).
// BM_Memory              resident memory of a document holding 10,000 rainbow messages (and laid
//                        out 600 pixels wide), against the plain baseline document.
// BM_HostileLine/<n>     one room message of n characters of wave text ("0303"), shown and laid out
//                        600 pixels wide, against a plain one-format 60-character message shown and
//                        laid out the same way.
// BM_WorstMessage        the costliest message a peer can send under the rendering limits (wave and
//                        rainbow text full of picture codes, cut at the limit) against a plain
//                        one-format message of 60 characters (goal: <= 50).
// BM_HostileFlood/<n>    n hostile room lines (500,000-character wave text, picture-code floods),
//                        shown then laid out as a view following the conversation (goal: 10,000
//                        lines in under 2 s).

#include "ChatRenderState.h"
#include "ChatStyleTable.h"
#include "ChatTextRenderer.h"
#include "DocumentChatView.h"
#include "LinkStyler.h"
#include "RoomConversation.h"
#include "TListMembres.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <malloc.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kMessages = 10000;

// 60 characters: three faces, two smileys, a special picture.
QString chatMessage(int i)
{
    const QString number = u"%1"_s.arg(i % 1000, 3, 10, QChar(u'0'));
    QString text = u"Salut %1 ! :-) ça roule ? :) on se voit ce soir 8-D ;) #03 B-)"_s.arg(number);
    text.resize(60, u'.');
    return text;
}

QString privateMessage(int i)
{
    return u"regarde www.exemple.fr/page%1 ou écris à moi@exemple.fr :) à plus :-)"_s.arg(i);
}

double rssMegabytes()
{
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return 0;
    return fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void fillRendered(QTextDocument &document, int count, const QString &colour = u"11"_s)
{
    DocumentChatView view(&document);
    for (int i = 0; i < count; ++i) {
        view.startParagraph();
        RenderChatText(view, chatMessage(i), ChatStyleIndex(u"01"_s, colour, false));
    }
}

// Lays the whole document out, as a view showing its end does.
void layOut(QTextDocument &document)
{
    benchmark::DoNotOptimize(document.documentLayout()->blockBoundingRect(document.lastBlock()));
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void fillPlain(QTextDocument &document, int count)
{
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    const QTextCharFormat format = style_chat().format(24);
    for (int i = 0; i < count; ++i) {
        cursor.beginEditBlock();
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(chatMessage(i), format);
        cursor.endEditBlock();
    }
}

void BM_Memory(benchmark::State &state)
{
    // Warm the picture caches, which live for the process, so that they are not counted.
    {
        QTextDocument warm;
        fillRendered(warm, 10);
    }
    for (auto _ : state) {
        double before = rssMegabytes();
        auto *plain = new QTextDocument;
        fillPlain(*plain, kMessages);
        state.counters["rss_plain_MB"] = rssMegabytes() - before;
        delete plain;
        malloc_trim(0);

        before = rssMegabytes();
        auto *document = new QTextDocument;
        fillRendered(*document, kMessages);
        const double filled = rssMegabytes();
        document->setTextWidth(600);
        layOut(*document);
        const double laidOut = rssMegabytes();
        state.counters["height_px"] = document->documentLayout()->documentSize().height();
        state.counters["rss_document_MB"] = filled - before;
        state.counters["rss_with_layout_MB"] = laidOut - before;
        state.counters["fragments_per_block"] = [&] {
            int fragments = 0;
            for (auto it = document->firstBlock().begin(); !it.atEnd(); ++it)
                ++fragments;
            return double(fragments);
        }();
        delete document;
    }
}

void BM_RenderedVsPlain(benchmark::State &state)
{
    // Argument: the colour code of the messages (11: rainbow, one text run per character).
    const QString colour = u"%1"_s.arg(state.range(0), 2, 10, QChar(u'0'));
    double plainTotal = 0;
    double renderTotal = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        {
            QTextDocument plain;
            timer.start();
            fillPlain(plain, kMessages);
            plainTotal += timer.nsecsElapsed() / 1e6;
        }
        {
            QTextDocument rendered;
            timer.start();
            fillRendered(rendered, kMessages, colour);
            const double ms = timer.nsecsElapsed() / 1e6;
            renderTotal += ms;
            state.SetIterationTime(ms / 1000.0);
        }
    }
    const double n = double(state.iterations());
    state.counters["plain_ms"] = plainTotal / n;
    state.counters["render_ms"] = renderTotal / n;
    state.counters["ratio"] = renderTotal / plainTotal;
}

// One private message: the sender's name, the styled text, then the links of its paragraph. The
// time of each half goes to the optional sinks.
void privateExchange(DocumentChatView &view, QTextDocument &document, int i, double *renderUs = nullptr,
                     double *linksUs = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    view.startParagraph();
    view.appendText(38, u"Alice : "_s);
    RenderChatText(view, privateMessage(i), ChatStyleIndex(u"01"_s, u"02"_s, false));
    const qint64 rendered = timer.nsecsElapsed();
    if (LinkStyler::styleBlock(&document, document.lastBlock()))
        benchmark::ClobberMemory();
    if (renderUs)
        *renderUs = rendered / 1e3;
    if (linksUs)
        *linksUs = (timer.nsecsElapsed() - rendered) / 1e3;
}

void BM_PrivateGrowth(benchmark::State &state)
{
    const bool laidOut = state.range(0) != 0;
    constexpr int kWindow = 101;
    double earlyTotal = 0;
    double lateTotal = 0;
    double earlyParts[2] = {0, 0};
    double lateParts[2] = {0, 0};
    for (auto _ : state) {
        QTextDocument document;
        if (laidOut)
            document.setTextWidth(600);
        DocumentChatView view(&document);
        QElapsedTimer timer;
        // Median cost of one message (with the layout of the view when asked) over a window.
        auto measure = [&](int from, double *parts) {
            std::vector<double> costs, renders, links;
            for (int i = from; i < from + kWindow; ++i) {
                double render = 0;
                double link = 0;
                timer.start();
                privateExchange(view, document, i, &render, &link);
                if (laidOut)
                    layOut(document);
                costs.push_back(timer.nsecsElapsed() / 1e3);
                renders.push_back(render);
                links.push_back(link);
            }
            parts[0] += median(renders);
            parts[1] += median(links);
            return median(costs);
        };
        for (int i = 0; i < 99; ++i)
            privateExchange(view, document, i);
        if (laidOut)
            layOut(document);
        const double early = measure(99, earlyParts); // messages 100 to 200
        for (int i = 99 + kWindow; i < kMessages - 1; ++i)
            privateExchange(view, document, i);
        if (laidOut)
            layOut(document);
        const double late = measure(kMessages - 1, lateParts); // messages 10,000 to 10,100
        earlyTotal += early;
        lateTotal += late;
        state.SetIterationTime(late / 1e6);
    }
    const double n = double(state.iterations());
    state.counters["msg100_us"] = earlyTotal / n;
    state.counters["msg10000_us"] = lateTotal / n;
    state.counters["ratio"] = lateTotal / earlyTotal;
    state.counters["render_ratio"] = lateParts[0] / earlyParts[0];
    state.counters["links_ratio"] = lateParts[1] / earlyParts[1];
    state.counters["links10000_us"] = lateParts[1] / n;
}

// For reference: re-styling the whole document after each message, as a plain URL scanner would.
void BM_PrivateFullRescan(benchmark::State &state)
{
    const int size = int(state.range(0));
    for (auto _ : state) {
        QTextDocument document;
        DocumentChatView view(&document);
        for (int i = 0; i < size; ++i)
            privateExchange(view, document, i);
        QElapsedTimer timer;
        timer.start();
        view.startParagraph();
        RenderChatText(view, privateMessage(size), 24);
        LinkStyler::styleDocument(&document);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}

// --- Hostile lines ------------------------------------------------------------------------------

// Wave text of n characters, as a hostile peer sends it ("0303" and letters).
QString waveLine(qsizetype n)
{
    QString text = u"0303"_s;
    text.reserve(n + 4);
    while (text.size() < n + 4)
        text += u"abcdefghij"_s;
    text.resize(n + 4);
    return text;
}

// Rainbow wave text packed with picture codes (smileys, faces with hands, special and numbered).
QString pictureFlood(qsizetype n)
{
    QString text = u"0311"_s;
    text.reserve(n + 4);
    while (text.size() < n + 4)
        text += u":) :-)5#dc #03 @119 :01: x"_s;
    text.resize(n + 4);
    return text;
}

// The costliest message under the limits: the text shown for one message is at most this long.
constexpr qsizetype kShownLimit = 2000;

struct RoomBench {
    QTextDocument document;
    RoomConversation room{&document};
    TListMembres members;
    RoomBench()
    {
        document.setTextWidth(600);
        members.AddMembers(
            {u"0"_s, u"10"_s, u"0"_s, u"Julie"_s, u"0"_s, u"25"_s, u"0"_s, u"Nice"_s, u""_s, u""_s}, true,
            {});
    }
    void show(const QString &text)
    {
        room.ShowRoomMessage(u"10"_s, text, u"Julie"_s, members, u"Moi"_s, true, QTime(12, 0));
    }
};

// Median cost (microseconds) of one plain one-format 60-character message, laid out or not.
double plainMessageUs(bool laidOut)
{
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    document.setTextWidth(600);
    QTextCursor cursor(&document);
    const QTextCharFormat format = style_chat().format(24);
    std::vector<double> costs;
    QElapsedTimer timer;
    for (int i = 0; i < 2000; ++i) {
        timer.start();
        cursor.beginEditBlock();
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(chatMessage(i), format);
        cursor.endEditBlock();
        if (laidOut)
            layOut(document);
        costs.push_back(timer.nsecsElapsed() / 1e3);
    }
    return median(costs);
}

void BM_HostileLine(benchmark::State &state)
{
    const QString line = waveLine(state.range(0));
    const double plain = plainMessageUs(true);
    double total = 0;
    for (auto _ : state) {
        ChatRenderState::shared().reset();
        RoomBench bench;
        QElapsedTimer timer;
        timer.start();
        bench.show(line);
        const double shown = timer.nsecsElapsed() / 1e3;
        layOut(bench.document);
        const double us = timer.nsecsElapsed() / 1e3;
        state.counters["show_ms"] = shown / 1e3;
        total += us;
        state.SetIterationTime(us / 1e6);
    }
    state.counters["plain_us"] = plain;
    state.counters["ratio"] = total / double(state.iterations()) / plain;
}

void BM_WorstMessage(benchmark::State &state)
{
    const QString worst = pictureFlood(kShownLimit).replace(0, 4, u"0311"_s);
    const QString wave = waveLine(kShownLimit);
    const double plain = plainMessageUs(false);
    const double plainLaidOut = plainMessageUs(true);
    double total = 0;
    double totalLaidOut = 0;
    for (auto _ : state) {
        ChatRenderState::shared().reset();
        RoomBench bench;
        std::vector<double> costs, laidOutCosts;
        QElapsedTimer timer;
        for (int i = 0; i < 20; ++i) {
            timer.start();
            bench.show(i % 2 ? worst : wave);
            costs.push_back(timer.nsecsElapsed() / 1e3);
            layOut(bench.document);
            laidOutCosts.push_back(timer.nsecsElapsed() / 1e3);
        }
        total += median(costs);
        totalLaidOut += median(laidOutCosts);
        state.SetIterationTime(median(costs) / 1e6);
    }
    const double n = double(state.iterations());
    state.counters["plain_us"] = plain;
    state.counters["worst_us"] = total / n;
    state.counters["ratio"] = total / n / plain;
    state.counters["laid_out_ratio"] = totalLaidOut / n / plainLaidOut;
}

void BM_HostileFlood(benchmark::State &state)
{
    const QString wave = waveLine(500000);
    const QString pictures = pictureFlood(500000);
    const int lines = int(state.range(0));
    for (auto _ : state) {
        ChatRenderState::shared().reset();
        RoomBench bench;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < lines; ++i)
            bench.show(i % 2 ? pictures : wave);
        layOut(bench.document);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        state.counters["per_line_ms"] = timer.nsecsElapsed() / 1e6 / lines;
    }
}

} // namespace

BENCHMARK(BM_Memory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderedVsPlain)->Arg(11)->Arg(2)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrivateGrowth)->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrivateFullRescan)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_HostileLine)
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(100000)
    ->Arg(500000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorstMessage)->Iterations(3)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostileFlood)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
