#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

// Proves that the interface stays responsive: a timer of the user-interface thread ticks every
// 100 ms and the longest gap between two ticks is kept. A freeze then fails fast: when the thread
// has not ticked for abortAfterMs, a second thread prints the stack of the user-interface thread on
// stderr and ends the test program.
class UiWatchdog : public QObject
{
public:
    explicit UiWatchdog(int abortAfterMs = 20000);
    ~UiWatchdog() override;

    // The longest gap between two ticks since the last restart (ms).
    qint64 longestGap() const { return m_longest; }
    // The stage during which the longest gap ended.
    QString longestGapStage() const { return m_longestStage; }
    // What the user-interface thread was doing: a label set by the test, shown with a stall.
    void setStage(const QString &stage);
    // Starts a new measuring period.
    void restart();
    // A stage that may hold the interface longer, once: the start of the web engine with the first
    // page shown, which no program of Qt WebEngine avoids. Its gaps are measured against maxGapMs
    // and kept apart (slowStageGap); the longest gap is that of every other stage.
    void allowSlowStage(const QString &stage, qint64 maxGapMs);
    // The longest gap of the slow stages beyond their own allowance (0: none).
    qint64 slowStageExcess() const { return m_slowExcess; }

    // A pause a person takes for a hang. Gaps of a few hundred milliseconds come from the test
    // machine's load (the suite runs beside other programs) and are printed by ORBELIA_JOURNEY_TRACE;
    // the faults this catches (a loop between handlers, a quadratic list) hold it for seconds.
    // A sanitized build runs the same code several times slower: its bounds grow by Slowdown.
#ifdef ORBELIA_SANITIZED
    static constexpr qint64 Slowdown = 3;
#else
    static constexpr qint64 Slowdown = 1;
#endif
    static constexpr qint64 MaxGapMs = 1000 * Slowdown;

private:
    void tick();
    void monitor();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    QString m_longestStage;
    QHash<QString, qint64> m_slowStages;
    qint64 m_slowExcess = 0;
    std::mutex m_stageLock;
    std::string m_stage; // read by the monitor thread
    const int m_abortAfter;
    std::atomic<qint64> m_heartbeat{0};
    std::atomic<bool> m_stop{false};
    std::thread m_monitor;
};
