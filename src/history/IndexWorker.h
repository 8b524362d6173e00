#pragma once

#include "IndexStore.h"
#include "LogFiles.h"
#include "SearchQuery.h"
#include "SearchResult.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

// The index's own thread: it owns the database connection and does every reading and writing of
// the index there, one short step at a time, so a search asked in the middle of a long indexing is
// answered between two steps. ConversationIndex is its only user.
class IndexWorker : public QObject
{
    Q_OBJECT

public:
    IndexWorker(QString dataFolder, QLocale locale);
    ~IndexWorker() override;

    // Everything below runs on the worker's thread.

    // Opens the index (an unreadable one is made again) and indexes whatever the logs hold beyond
    // it, reporting the progress of this run.
    void start();
    // A writer appended to a log: its new lines are indexed before anything else.
    void lineWritten(const TLogFile &log, const QDateTime &when);
    void search(int id, const TSearchQuery &query);
    // Lines per step (one transaction each).
    void setStepLines(int lines) { m_stepLines = std::max(1, lines); }

    // May be called from any thread: no new step starts after it.
    void requestStop() { m_stopping = true; }

signals:
    void opened(int how); // IndexStore::Opened
    void unavailable(const QString &reason);
    void runStarted(qint64 total);
    void progressChanged(qint64 done, qint64 total);
    void runFinished();
    void searchFinished(int id, const TSearchResult &result);

private:
    struct TQueued {
        TLogFile log;
        QDateTime hint;
    };
    // A log of the current run: where the index stood when the run began and where it must get.
    struct TRunLog {
        qint64 start = 0;
        qint64 target = 0;
        qint64 reached = 0;
    };
    bool ensureOpen();
    void beginRun();
    void schedule();
    void step();
    // One step of the queued work (one transaction), then the next is scheduled.
    void work();
    void recordProgress(const QString &key, const IndexStore::TStep &result, bool finished);
    void afterDamage();

    QString m_dataFolder;
    QLocale m_locale;
    std::unique_ptr<IndexStore> m_store;
    bool m_unavailable = false;
    QStringList m_queue; // log keys, the next first
    QHash<QString, TQueued> m_queued;
    QHash<QString, TRunLog> m_run;
    bool m_running = false;
    bool m_scheduled = false;
    int m_stepLines = 2000;
    std::atomic<bool> m_stopping{false};
};
