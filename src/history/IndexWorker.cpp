/*
 * Runs the index on its own thread: one IndexStore is opened on first need, and a queue of log
 * keys is worked through one indexNext step per zero-timer turn, so searches that arrive in
 * between are answered between two steps. start() builds a run from the logs that have grown
 * beyond what the index holds, and progress is computed over that run. lineWritten() moves a log
 * to the front and indexes at once. A damaged index, met by a step or a search, is recreated and a
 * new run begins from the emptied offsets.
 */
#include "IndexWorker.h"

#include <QFileInfo>
#include <QTimer>

IndexWorker::IndexWorker(QString dataFolder, QLocale locale)
    : m_dataFolder(std::move(dataFolder))
    , m_locale(std::move(locale))
{
}

IndexWorker::~IndexWorker() = default;

// Once an open has failed, m_unavailable makes every later call return false without trying again.
bool IndexWorker::ensureOpen()
{
    if (m_store && m_store->isOpen())
        return true;
    if (m_unavailable)
        return false;
    m_store = std::make_unique<IndexStore>(m_dataFolder, m_locale);
    const IndexStore::Opened how = m_store->open();
    if (how == IndexStore::Opened::Failed) {
        m_unavailable = true;
        emit unavailable(m_store->lastError());
        return false;
    }
    emit opened(int(how));
    return true;
}

void IndexWorker::start()
{
    if (m_stopping || !ensureOpen())
        return;
    beginRun();
}

void IndexWorker::beginRun()
{
    // forgetOthers comes first, so the offsets read next are only those of logs still present.
    const QList<TLogFile> logs = LogFiles::list(m_dataFolder);
    m_store->forgetOthers(logs);
    m_run.clear();
    qint64 total = 0;
    for (const TLogFile &log : logs) {
        const qint64 size = QFileInfo(log.path).size();
        qint64 indexed = m_store->indexedOffset(log.key);
        if (indexed > size)
            indexed = 0; // a replaced log is read again from its start
        if (indexed == size)
            continue;
        // For example, a 5000-byte log of which the index holds 3000 enters the run with start
        // 3000 and target 5000, and adds 2000 to the total.
        m_run.insert(log.key, {indexed, size, indexed});
        total += size - indexed;
        // A log already queued by lineWritten keeps its place and its hint.
        if (!m_queued.contains(log.key)) {
            m_queue.append(log.key);
            m_queued.insert(log.key, {log, QDateTime()});
        }
    }
    // Set even when the total is 0: with an empty queue the scheduled step ends the run at once
    // with runFinished.
    m_running = true;
    emit runStarted(total);
    emit progressChanged(0, total);
    schedule();
}

void IndexWorker::lineWritten(const TLogFile &log, const QDateTime &when)
{
    if (m_stopping || !ensureOpen())
        return;
    // Removing before prepending keeps each key in the queue only once.
    m_queue.removeOne(log.key);
    m_queue.prepend(log.key);
    m_queued.insert(log.key, {log, when});
    // At once, so that a search asked after the line finds it.
    work();
}

void IndexWorker::schedule()
{
    // At most one step is pending at a time.
    if (m_scheduled || m_stopping)
        return;
    m_scheduled = true;
    // A zero timer: requests that arrived meanwhile (searches) are handled before the next step.
    QTimer::singleShot(0, this, &IndexWorker::step);
}

void IndexWorker::recordProgress(const QString &key, const IndexStore::TStep &result, bool finished)
{
    const auto found = m_run.find(key);
    // Logs queued after the run began, through lineWritten, are not part of its progress.
    if (found == m_run.end())
        return;
    TRunLog &log = found.value();
    // A reset widens this log's share of the total. With start 3000 and target 5000, a reset whose
    // step ends at 800 gives start 0 and reached 800, so the log now counts 5000 with 800 done.
    if (result.reset)
        log.start = 0;
    log.reached = std::max(result.after, log.start);
    // A log that failed or ended short still counts as complete, so done reaches total when the
    // queue empties.
    if (finished)
        log.reached = std::max(log.reached, log.target);
}

void IndexWorker::step()
{
    m_scheduled = false;
    work();
}

void IndexWorker::work()
{
    if (m_stopping || !m_store || !m_store->isOpen())
        return;
    if (!m_queue.isEmpty()) {
        const QString key = m_queue.first();
        const TQueued queued = m_queued.value(key);
        const IndexStore::TStep result = m_store->indexNext(queued.log, m_stepLines, queued.hint);
        if (!result.ok && m_store->isDamaged()) {
            afterDamage();
            return;
        }
        // A log that cannot be indexed now (the disk full...) is tried again at the next start
        // or at its next line.
        const bool finished = !result.ok || result.atEnd;
        // An unfinished log stays first, so its next step continues the same log.
        if (finished) {
            m_queue.removeFirst();
            m_queued.remove(key);
        }
        recordProgress(key, result, finished);
        if (m_running) {
            qint64 done = 0;
            qint64 total = 0;
            for (const TRunLog &log : std::as_const(m_run)) {
                total += log.target - log.start;
                // A log that grew after the run began can read past its target, and the min keeps
                // done from exceeding total.
                done += std::min(log.reached, log.target) - log.start;
            }
            emit progressChanged(done, total);
        }
    }
    if (!m_queue.isEmpty()) {
        schedule();
    } else if (m_running) {
        m_running = false;
        m_run.clear();
        emit runFinished();
    }
}

void IndexWorker::afterDamage()
{
    // The logs hold everything: a damaged index is thrown away and made again, silently.
    m_queue.clear();
    m_queued.clear();
    if (!m_store->recreate()) {
        m_unavailable = true;
        emit unavailable(m_store->lastError());
        return;
    }
    // The recreated index holds no offsets, so beginRun queues every log from its start.
    emit opened(int(IndexStore::Opened::Rebuilt));
    beginRun();
}

void IndexWorker::search(int id, const TSearchQuery &query)
{
    if (m_stopping || !ensureOpen()) {
        emit searchFinished(id, TSearchResult());
        return;
    }
    TSearchResult result = m_store->search(query);
    if (!result.searched && m_store->isDamaged()) {
        afterDamage();
        // The requester still receives searchFinished with its id, answered with an empty result.
        result = TSearchResult();
    }
    emit searchFinished(id, result);
}
