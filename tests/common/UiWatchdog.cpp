/*
 * A 100 ms timer on the user-interface thread calls tick(), which measures each gap between ticks
 * and refreshes a heartbeat; a monitor thread, started by the constructor, wakes every 100 ms and
 * compares the clock with that heartbeat. When the silence reaches the abort limit, the monitor
 * prints the current stage, dumps the stack of the user-interface thread through gdb or, failing
 * that, through a SIGUSR2 handler that runs on that thread, and ends the process with code 3. The
 * stage text is shared by both threads under m_stageLock; the heartbeat and the stop flag are
 * atomics.
 */
#include "UiWatchdog.h"

#include <QCoreApplication>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <execinfo.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace {

// Set by the constructor, so the monitor thread can send its signal to the thread that built the
// watchdog.
pthread_t g_uiThread;

// Runs on the user-interface thread when the watchdog interrupts it: its stack goes to stderr.
void printStack(int)
{
    void *frames[128];
    const int n = backtrace(frames, 128);
    static const char title[] = "\n--- stack of the user-interface thread ---\n";
    // The title and the frames go straight to the descriptor with write and backtrace_symbols_fd
    // rather than through stdio, because this handler interrupts the thread wherever it happens to
    // be.
    [[maybe_unused]] ssize_t w = ::write(STDERR_FILENO, title, sizeof title - 1);
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
}

// gdb gives names and lines when it is there; without it the thread prints its own frames.
bool printStackWithGdb()
{
    if (!QFile::exists(QStringLiteral("/usr/bin/gdb")))
        return false;
    // Attaches gdb to this process and prints 80 frames of thread 1; stdout is sent to stderr
    // before stderr is discarded, so the trace reaches stderr and gdb's own messages do not.
    const QByteArray command = "/usr/bin/gdb -batch -nx -p " + QByteArray::number(::getpid()) +
                               " -ex 'thread apply 1 bt 80' 1>&2 2>/dev/null";
    // A non-zero exit status makes the monitor fall back to the signal.
    return std::system(command.constData()) == 0;
}

} // namespace

UiWatchdog::UiWatchdog(int abortAfterMs)
    : m_abortAfter(abortAfterMs)
{
    g_uiThread = pthread_self();
    // The handler is installed for the whole process; pthread_kill later aims the signal at the
    // user-interface thread alone.
    struct sigaction action = {};
    action.sa_handler = printStack;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR2, &action, nullptr);

    m_clock.start();
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &UiWatchdog::tick);
    m_timer.start();
    // The monitor starts last, once the clock runs, because it reads m_clock and m_heartbeat from
    // its first loop.
    m_monitor = std::thread([this] { monitor(); });
}

UiWatchdog::~UiWatchdog()
{
    // The monitor checks m_stop after each 100 ms sleep, so the join waits about that long at
    // most.
    m_stop = true;
    m_monitor.join();
}

void UiWatchdog::setStage(const QString &stage)
{
    if (qEnvironmentVariableIsSet("ORBELIA_JOURNEY_TRACE"))
        std::fprintf(stderr, "[%8lld ms] %s\n", static_cast<long long>(m_clock.elapsed()), qPrintable(stage));
    const std::lock_guard<std::mutex> lock(m_stageLock);
    m_stage = stage.toStdString();
}

void UiWatchdog::allowSlowStage(const QString &stage, qint64 maxGapMs)
{
    // The allowance grows by Slowdown like MaxGapMs: 5000 ms becomes 15000 ms in a sanitized
    // build.
    m_slowStages.insert(stage, maxGapMs * Slowdown);
}

void UiWatchdog::restart()
{
    // Without this, the first tick after a restart would measure the time since the last tick
    // before it.
    m_last = m_clock.elapsed();
    m_heartbeat = m_last;
    m_longest = 0;
}

void UiWatchdog::tick()
{
    const qint64 now = m_clock.elapsed();
    // m_last stays 0 until the first tick, so the first tick measures no gap.
    if (m_last > 0 && now - m_last > 250 && qEnvironmentVariableIsSet("ORBELIA_JOURNEY_TRACE")) {
        const std::lock_guard<std::mutex> lock(m_stageLock);
        std::fprintf(stderr, "[%8lld ms] the interface was held %lld ms (%s)\n", static_cast<long long>(now),
                     static_cast<long long>(now - m_last), m_stage.c_str());
    }
    if (m_last > 0) {
        const qint64 gap = now - m_last;
        QString stage;
        {
            const std::lock_guard<std::mutex> lock(m_stageLock);
            stage = QString::fromStdString(m_stage);
        }
        // A gap in an allowed slow stage counts only when it exceeds that stage's allowance, and
        // then goes to m_slowExcess as the whole gap, never to m_longest: an allowance of 5000 and
        // a gap of 6200 give 6200.
        const auto slow = m_slowStages.constFind(stage);
        if (slow != m_slowStages.cend()) {
            if (gap > *slow)
                m_slowExcess = std::max(m_slowExcess, gap);
        } else if (gap > m_longest) {
            m_longest = gap;
            m_longestStage = stage;
        }
    }
    m_last = now;
    // Only this line, on the user-interface thread, refreshes the value the monitor reads.
    m_heartbeat = now;
}

void UiWatchdog::monitor()
{
    while (!m_stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const qint64 silent = m_clock.elapsed() - m_heartbeat;
        if (silent < m_abortAfter)
            continue;
        {
            const std::lock_guard<std::mutex> lock(m_stageLock);
            std::fprintf(stderr, "\nFAILURE: the interface has not redrawn for %lld ms (stage: %s)\n",
                         static_cast<long long>(silent), m_stage.c_str());
        }
        std::fflush(stderr);
        // Without gdb the thread is interrupted to print its own frames; the half-second sleep
        // gives the handler time to write them before the exit.
        if (!printStackWithGdb()) {
            pthread_kill(g_uiThread, SIGUSR2);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        std::fflush(stderr);
        // _Exit ends the process at once, without running destructors or atexit handlers that
        // would need the stuck thread.
        std::_Exit(3);
    }
}
