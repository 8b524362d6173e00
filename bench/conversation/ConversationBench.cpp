// Cost of showing chat text in a conversation: the messages go into the conversation's model, a
// view (600 x 400 pixels) is attached to it and lays out what it shows. Long spans are timed in CPU
// time of the bench's thread (the machine is shared); costs of one message are medians of many. The baseline
// of every ratio is measured in the same run: the same 60-character text inserted with one format into a
// plain QTextDocument (laid out 600 pixels wide, and drawn, where the figure says so).
//
// BM_RenderedVsPlain/11  10,000 rainbow messages of 60 characters with smileys and faces, then the
//                        view drawn once, against the plain inserts (goal: ratio <= 3); /2: the
//                        same messages in one colour (red) (goal: <= 1.5).
// BM_Memory              resident memory of a conversation and its drawn view holding 10,000
//                        rainbow messages (goal: <= 6 MB), beside the plain document of the same
//                        messages.
// BM_PrivateGrowth       cost of one private message (render, link styling, the view; /1: the view
//                        drawn after each message) at message 100 and at message 10,000 of a
//                        growing conversation (goal: <= 1.15).
// BM_HostileLine/<n>     one room message of n characters of wave text ("0303"), shown and drawn,
//                        against a plain one-format 60-character message inserted, laid out and
//                        drawn.
// BM_WorstMessage        the costliest message a peer can send under the rendering limits (rainbow
//                        and wave text, full of picture codes, cut at the limit) against a plain
//                        one-format message of 60 characters (goal: <= 50); drawn_ratio: both
//                        laid out and drawn.
// BM_HostileFlood/<n>    n hostile room lines (500,000-character wave text, picture-code floods),
//                        shown in a view that follows the conversation and is drawn every 100 lines
//                        (goal: 10,000 lines in under 2 s).

#include "ChatRenderState.h"
#include "ChatStyleTable.h"
#include "ChatTextRenderer.h"
#include "ConversationModel.h"
#include "ConversationView.h"
#include "LinkStyler.h"
#include "MessageBuilder.h"
#include "RoomConversation.h"
#include "TMembreInfo.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <malloc.h>
#include <time.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The machine is shared: times are the CPU time of this thread, so that other programs running
// meanwhile do not count.
class CpuTimer
{
public:
    void start() { m_start = now(); }
    qint64 nsecsElapsed() const { return now() - m_start; }

private:
    static qint64 now()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
    qint64 m_start = 0;
};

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

// Where views are drawn (a window's backing store, there whatever the conversation holds).
QImage &screen()
{
    static QImage image = [] {
        QImage i(600, 400, QImage::Format_ARGB32_Premultiplied);
        i.fill(Qt::white);
        return i;
    }();
    return image;
}

// The baseline: one-format inserts of the same text into a plain document.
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

// Median cost (microseconds) of one plain one-format 60-character message, laid out or not, and
// drawn as a view showing the end of the document draws it.
double plainMessageUs(bool laidOut, bool drawn = false)
{
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    document.setTextWidth(600);
    QTextCursor cursor(&document);
    const QTextCharFormat format = style_chat().format(24);
    std::vector<double> costs;
    QElapsedTimer timer; // medians of short spans: the wall clock is cheap to read
    for (int i = 0; i < 2000; ++i) {
        timer.start();
        cursor.beginEditBlock();
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(chatMessage(i), format);
        cursor.endEditBlock();
        if (laidOut)
            layOut(document);
        if (drawn) {
            QPainter painter(&screen());
            const QRectF last = document.documentLayout()->blockBoundingRect(document.lastBlock());
            painter.translate(0, 400 - last.bottom());
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = QRectF(0, last.bottom() - 400, 600, 400);
            document.documentLayout()->draw(&painter, context);
        }
        costs.push_back(timer.nsecsElapsed() / 1e3);
    }
    return median(costs);
}

// A conversation with its view, as a window holds them.
struct Conversation {
    ConversationModel model;
    ConversationView view;
    Conversation()
    {
        view.setModel(&model);
        view.resize(600, 400);
    }
    // What the window's next paint does.
    void draw()
    {
        view.viewport()->render(&screen());
        benchmark::ClobberMemory();
    }
};

void fillRendered(ConversationModel &model, int count, const QString &colour = u"11"_s)
{
    for (int i = 0; i < count; ++i) {
        MessageBuilder message(model);
        RenderChatText(message, chatMessage(i), ChatStyleIndex(u"01"_s, colour, false));
        model.append(message.take());
    }
}

void BM_Memory(benchmark::State &state)
{
    // Warm the picture caches and the fonts, which live for the process, so that they are not counted.
    {
        Conversation warm;
        fillRendered(warm.model, 10);
        warm.draw();
        QTextDocument plain;
        fillPlain(plain, 10);
        plain.setTextWidth(600);
        layOut(plain);
    }
    malloc_trim(0);
    for (auto _ : state) {
        double before = rssMegabytes();
        auto *plain = new QTextDocument;
        fillPlain(*plain, kMessages);
        state.counters["rss_plain_MB"] = rssMegabytes() - before;
        delete plain;
        malloc_trim(0);

        before = rssMegabytes();
        auto conversation = std::make_unique<Conversation>();
        fillRendered(conversation->model, kMessages);
        const double filled = rssMegabytes();
        conversation->draw();
        const double drawn = rssMegabytes();
        state.counters["rss_model_MB"] = filled - before;
        state.counters["rss_with_view_MB"] = drawn - before;
        state.counters["messages_in_memory"] = double(conversation->model.messagesInMemory());
        state.counters["runs_per_message"] = double(conversation->model.last().runs.size());
        conversation.reset();
        malloc_trim(0);
    }
}

void BM_RenderedVsPlain(benchmark::State &state)
{
    // Argument: the colour code of the messages (11: rainbow).
    const QString colour = u"%1"_s.arg(state.range(0), 2, 10, QChar(u'0'));
    double plainTotal = 0;
    double renderTotal = 0;
    for (auto _ : state) {
        CpuTimer timer;
        {
            QTextDocument plain;
            timer.start();
            fillPlain(plain, kMessages);
            plainTotal += timer.nsecsElapsed() / 1e6;
        }
        {
            ChatRenderState::shared().reset();
            Conversation conversation;
            timer.start();
            fillRendered(conversation.model, kMessages, colour);
            conversation.draw();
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

// One private message: the sender's link, the styled text, the links of the message, then the
// model and its view. The time of each part goes to the optional sinks.
void privateExchange(Conversation &conversation, int i, double *renderUs = nullptr, double *linksUs = nullptr)
{
    QElapsedTimer timer; // medians of short spans: the wall clock is cheap to read
    timer.start();
    ConversationModel &model = conversation.model;
    MessageBuilder message(model);
    message.appendLink(76, u"[12:00:00] Alice>"_s, u"orbelia-member:alice"_s);
    message.appendText(0, u" "_s);
    RenderChatText(message, privateMessage(i), ChatStyleIndex(u"01"_s, u"02"_s, false));
    TChatMessage shown = message.take();
    const qint64 rendered = timer.nsecsElapsed();
    LinkStyler::styleMessage(shown, model);
    model.append(std::move(shown));
    if (renderUs)
        *renderUs = rendered / 1e3;
    if (linksUs)
        *linksUs = (timer.nsecsElapsed() - rendered) / 1e3;
}

void BM_PrivateGrowth(benchmark::State &state)
{
    const bool drawn = state.range(0) != 0;
    constexpr int kWindow = 101;
    double earlyTotal = 0;
    double lateTotal = 0;
    double earlyParts[2] = {0, 0};
    double lateParts[2] = {0, 0};
    for (auto _ : state) {
        Conversation conversation;
        QElapsedTimer timer; // medians of short spans: the wall clock is cheap to read
        // Median cost of one message (with the drawing of the view when asked) over a window.
        auto measure = [&](int from, double *parts) {
            std::vector<double> costs, renders, links;
            for (int i = from; i < from + kWindow; ++i) {
                double render = 0;
                double link = 0;
                timer.start();
                privateExchange(conversation, i, &render, &link);
                if (drawn)
                    conversation.draw();
                costs.push_back(timer.nsecsElapsed() / 1e3);
                renders.push_back(render);
                links.push_back(link);
            }
            parts[0] += median(renders);
            parts[1] += median(links);
            return median(costs);
        };
        for (int i = 0; i < 99; ++i)
            privateExchange(conversation, i);
        if (drawn)
            conversation.draw();
        const double early = measure(99, earlyParts); // messages 100 to 200
        for (int i = 99 + kWindow; i < kMessages - 1; ++i)
            privateExchange(conversation, i);
        if (drawn)
            conversation.draw();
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

// Rainbow text packed with picture codes (smileys, faces with hands, special and numbered).
QString pictureFlood(qsizetype n)
{
    QString text = u"0311"_s;
    text.reserve(n + 4);
    while (text.size() < n + 4)
        text += u":) :-)5#dc #03 @119 :01: x"_s;
    text.resize(n + 4);
    return text;
}

struct RoomBench : Conversation {
    RoomConversation room{&model};
    TMembreInfo julie;
    RoomBench()
    {
        julie.Ident = u"10"_s;
        julie.Moderateur = u"0"_s;
        julie.Pseudo = u"Julie"_s;
        julie.Age = u"25"_s;
        julie.Sexe = u"0"_s;
        julie.Ville = u"Nice"_s;
    }
    void show(const QString &text)
    {
        room.ShowRoomMessage(julie, text, u"Julie"_s, u"Moi"_s, true, QTime(12, 0));
    }
};

void BM_HostileLine(benchmark::State &state)
{
    const QString line = waveLine(state.range(0));
    const double plain = plainMessageUs(true, true);
    double total = 0;
    for (auto _ : state) {
        ChatRenderState::shared().reset();
        RoomBench bench;
        CpuTimer timer;
        timer.start();
        bench.show(line);
        const double shown = timer.nsecsElapsed() / 1e3;
        bench.draw();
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
    // Past the limits nothing more costs anything: the longest lines stand for every longer one.
    const QString worst = pictureFlood(500000).replace(0, 4, u"0311"_s);
    const QString wave = waveLine(500000).replace(2, 2, u"11"_s);
    const double plain = plainMessageUs(false);
    const double plainDrawn = plainMessageUs(true, true);
    double total = 0;
    double totalDrawn = 0;
    for (auto _ : state) {
        ChatRenderState::shared().reset();
        RoomBench bench;
        std::vector<double> costs, drawnCosts;
        QElapsedTimer timer; // medians of short spans: the wall clock is cheap to read
        for (int i = 0; i < 40; ++i) {
            timer.start();
            bench.show(i % 2 ? worst : wave);
            costs.push_back(timer.nsecsElapsed() / 1e3);
            bench.draw();
            drawnCosts.push_back(timer.nsecsElapsed() / 1e3);
        }
        total += median(costs);
        totalDrawn += median(drawnCosts);
        state.SetIterationTime(median(costs) / 1e6);
    }
    const double n = double(state.iterations());
    state.counters["plain_us"] = plain;
    state.counters["worst_us"] = total / n;
    state.counters["ratio"] = total / n / plain;
    state.counters["plain_drawn_us"] = plainDrawn;
    state.counters["worst_drawn_us"] = totalDrawn / n;
    state.counters["drawn_ratio"] = totalDrawn / n / plainDrawn;
}

void BM_HostileFlood(benchmark::State &state)
{
    const QString wave = waveLine(500000);
    const QString pictures = pictureFlood(500000);
    const int lines = int(state.range(0));
    for (auto _ : state) {
        ChatRenderState::shared().reset();
        RoomBench bench;
        CpuTimer timer;
        QElapsedTimer wall;
        wall.start();
        timer.start();
        for (int i = 0; i < lines; ++i) {
            bench.show(i % 2 ? pictures : wave);
            if (i % 100 == 99)
                bench.draw();
        }
        bench.draw();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        state.counters["per_line_us"] = timer.nsecsElapsed() / 1e3 / lines;
        state.counters["wall_ms"] = wall.nsecsElapsed() / 1e6;
        state.counters["rss_MB"] = rssMegabytes();
    }
}

} // namespace

BENCHMARK(BM_Memory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderedVsPlain)->Arg(11)->Arg(2)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrivateGrowth)->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMicrosecond);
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
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
