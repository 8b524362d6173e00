// Cost of rendering chat text into conversation documents.
//
// BM_RenderedVsPlain/11  10,000 rainbow messages of 60 characters with smileys and faces, against
//                        the same text inserted with one format (goal: ratio <= 3); /2: the same
//                        messages in one colour (red).
// BM_PrivateGrowth       cost of one private message (render + link styling of its paragraph) at
//                        message 100 and at message 10,000 of a growing conversation (goal: <= 1.5).
// BM_Memory              resident memory of a document holding 10,000 rainbow messages (and laid
//                        out 600 pixels wide), against the plain baseline document.

#include "ChatRenderState.h"
#include "ChatStyleTable.h"
#include "ChatTextRenderer.h"
#include "DocumentChatView.h"
#include "LinkStyler.h"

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
