// Hostile lines through the real dispatcher of the real program: the main window made by the start-up
// code of main(), logged in to a real orbelia-server with its room window open, the user search and
// the room list open too; each line goes to the dispatcher as the session hands it over (command and
// fields read from the line's bytes into a typed event) and the interface handles its events and
// redraws every 100 lines. Times are the
// CPU time of this thread (the machine is shared); the wall time is reported beside it.
//
// BM_DispatcherFlood      10,000 hostile lines: 500,000 characters of wave text, 500,000 characters
//                         of picture codes, broken groups, markup, and every 1,000th line a list of
//                         5,000 members and one of 10,000 rooms (goal: under 2 s), against 10,000
//                         plain one-format room messages of 60 characters in the same run (ratio).

#include "ChatLineCodec.h"
#include "ChatLineView.h"
#include "LocalServer.h"
#include "ProgramUnderTest.h"
#include "TestSupport.h"
#include "Tform_main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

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

struct Line {
    QString command;
    QStringList params;
};

QString repeated(const QString &unit, qsizetype size)
{
    QString out;
    out.reserve(size + unit.size());
    while (out.size() < size)
        out += unit;
    out.truncate(size);
    return out;
}

QStringList roomMessage(const QString &text)
{
    return {u"9990"_s, u"0"_s, u"Pirate"_s, text};
}

std::vector<Line> hostileLines()
{
    QStringList members{u"0"_s,  u"9990"_s, u"0"_s,     u"Pirate"_s, u"0"_s,
                        u"30"_s, u"1"_s,    u"Paris"_s, u""_s,       u"0"_s};
    for (int i = 0; i < 5000; ++i)
        members << QString::number(10000 + i) << u"0"_s << u"m%1"_s.arg(i) << u"0"_s
                << QString::number(18 + i % 50) << QString::number(i % 3 - 1) << u"Ville"_s << u"x"_s
                << u"0"_s;
    QStringList rooms;
    for (int i = 0; i < 10000; ++i)
        rooms << u"Salon%1#1"_s.arg(i) << u"P"_s << u"createur"_s << QString::number(i % 200) << u"0"_s;
    const std::vector<Line> cycle = {
        {u"70"_s, roomMessage(u"0303"_s + repeated(u"abcdefghij"_s, 500000))},
        {u"70"_s, roomMessage(u"0311"_s + repeated(u":) :-)5#dc #03 @119 :01: x"_s, 500000))},
        {u"70"_s, roomMessage(u"0100<img src=x><b>gras</b> caf\u00e9 ?"_s)},
        {u"85"_s, {u"0"_s, u"1"_s, u"2"_s}},
        {u"90"_s, {u"Salon"_s}},
        {u"56"_s, {u"56:-2:-2"_s, u"x"_s}},
        {u"332"_s, {u"-1"_s, u"1"_s, u"2"_s, u"3"_s}},
        {u"70"_s, {u"1"_s}},
        {u"199"_s, {u"<img src=x><b>x"_s}},
        {u"77"_s, {repeated(u"<b>info</b>"_s, 100000)}},
    };
    std::vector<Line> lines;
    lines.reserve(10000);
    for (int i = 0; lines.size() < 10000; ++i) {
        if (i % 1000 == 999) {
            lines.push_back({u"85"_s, members});
            lines.push_back({u"90"_s, rooms});
        } else {
            lines.push_back(cycle[size_t(i) % cycle.size()]);
        }
    }
    return lines;
}

// The lines as the server sends them, without their line feeds.
std::vector<QByteArray> encoded(const std::vector<Line> &lines)
{
    std::vector<QByteArray> out;
    out.reserve(lines.size());
    for (const Line &line : lines)
        out.push_back(ChatLineCodec::encode(line.command, line.params).chopped(1));
    return out;
}

struct Program {
    QTemporaryDir dir;
    LocalServer server{QStringLiteral(ORBELIA_BINARY_DIR "/server/orbelia-server")};
    std::unique_ptr<ProgramUnderTest> program;

    bool start()
    {
        if (!dir.isValid() || !testsupport::writeFile(dir.path() + u"/accounts.ini"_s,
                                                      "[demo]\npassword=demo\nage=30\nsex=M\ncity=Paris\n"))
            return false;
        QString error;
        if (!server.start(&error, {u"--accounts"_s, dir.path() + u"/accounts.ini"_s, u"--ping-interval"_s,
                                   u"3600000"_s}))
            return false;
        program = std::make_unique<ProgramUnderTest>(server, dir.path() + u"/data"_s);
        if (!program->start() || !program->waitForRoom())
            return false;
        program->pressKeys(Qt::Key_L, Qt::ControlModifier);
        program->pressKeys(Qt::Key_N, Qt::ControlModifier);
        return QTest::qWaitFor([this] {
            return program->main().SessionWindow(TChildKind::RoomList) &&
                   program->main().SessionWindow(TChildKind::UserSearch);
        });
    }

    // CPU and wall time (ms) of the lines through the dispatcher, events handled every 100 lines. Each
    // line is read from its bytes as the session reads a line of the connection.
    std::pair<double, double> feed(const std::vector<QByteArray> &lines)
    {
        CommandDispatcher &dispatcher = program->main().Dispatcher();
        CpuTimer cpu;
        QElapsedTimer wall;
        wall.start();
        cpu.start();
        for (size_t i = 0; i < lines.size(); ++i) {
            ChatLineView view;
            if (view.parse(lines[i]))
                dispatcher.handle(ChatEvents::decode(view));
            if (i % 100 == 99)
                QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        return {cpu.nsecsElapsed() / 1e6, wall.nsecsElapsed() / 1e6};
    }
};

void BM_DispatcherFlood(benchmark::State &state)
{
    Program p;
    if (!p.start()) {
        state.SkipWithError("the program did not log in to the local server");
        return;
    }
    std::vector<Line> plain;
    for (int i = 0; i < 10000; ++i)
        plain.push_back(
            {u"70"_s, roomMessage(u"0100"_s + repeated(u"Salut a tous, on se voit ce soir ? "_s, 60))});
    const std::vector<QByteArray> hostile = encoded(hostileLines());
    for (auto _ : state) {
        const auto [plainCpu, plainWall] = p.feed(encoded(plain));
        const auto [cpu, wall] = p.feed(hostile);
        state.SetIterationTime(cpu / 1e3);
        state.counters["plain_cpu_ms"] = plainCpu;
        state.counters["hostile_cpu_ms"] = cpu;
        state.counters["hostile_wall_ms"] = wall;
        state.counters["ratio"] = cpu / plainCpu;
    }
}

} // namespace

BENCHMARK(BM_DispatcherFlood)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The web engine refuses its sandbox to root (as in the tests' main): only then it goes without.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
