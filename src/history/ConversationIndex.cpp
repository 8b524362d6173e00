/*
 * Fronts the conversation index for the interface thread. It owns an IndexWorker moved to a
 * dedicated low-priority QThread and reaches it only through queued calls, so every database step
 * runs on that thread. The worker's signals come back to this object across the threads. Lambdas
 * here copy progress into m_indexing, m_done, m_total and m_available before re-emitting it, so
 * the getters answer without asking the worker. Searches are numbered here, so each searchFinished
 * can be matched to the id that search returned.
 */
#include "ConversationIndex.h"

#include "IndexStore.h"
#include "IndexWorker.h"
#include "LogFiles.h"

#include <QLocale>

ConversationIndex::ConversationIndex(QString dataFolder, QObject *parent)
    : QObject(parent)
    , m_dataFolder(std::move(dataFolder))
{
    // Both types cross threads, one captured in queued calls and the other carried by
    // searchFinished, so they must be known to the meta-type system.
    qRegisterMetaType<TSearchResult>();
    qRegisterMetaType<TSearchQuery>();
    // The worker is created without a parent, because an object with a parent cannot be moved to
    // another thread.
    m_worker = new IndexWorker(m_dataFolder, QLocale());
    m_worker->moveToThread(&m_thread);
    // The worker, its database connection with it, is freed on its own thread when that ends.
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);

    connect(m_worker, &IndexWorker::runStarted, this, [this](qint64 total) {
        m_indexing = true;
        // A new run starts its progress at zero with the worker's total.
        m_done = 0;
        m_total = total;
        emit indexingStarted(total);
    });
    connect(m_worker, &IndexWorker::progressChanged, this, [this](qint64 done, qint64 total) {
        m_done = done;
        m_total = total;
        emit progressChanged(done, total);
    });
    connect(m_worker, &IndexWorker::runFinished, this, [this] {
        m_indexing = false;
        // At the end, done is set to total so the progress reads complete even if the last report
        // fell short.
        m_done = m_total;
        emit indexingFinished();
    });
    connect(m_worker, &IndexWorker::searchFinished, this, &ConversationIndex::searchFinished);
    connect(m_worker, &IndexWorker::opened, this, [this](int how) {
        // Only a rebuilt index is announced; a created or existing index is silent.
        if (how == int(IndexStore::Opened::Rebuilt))
            emit indexRebuilt();
    });
    connect(m_worker, &IndexWorker::unavailable, this, [this](const QString &reason) {
        m_available = false;
        m_indexing = false;
        emit indexUnavailable(reason);
    });
    m_thread.setObjectName(QStringLiteral("orbelia-index"));
    m_thread.start(QThread::LowPriority);
}

ConversationIndex::~ConversationIndex()
{
    // The step under way ends its transaction; nothing new starts. What is not indexed yet is
    // found again at the next start.
    m_worker->requestStop();
    m_thread.quit();
    m_thread.wait();
}

void ConversationIndex::start()
{
    // Queued, so start runs on the worker's thread rather than this one.
    QMetaObject::invokeMethod(m_worker, &IndexWorker::start, Qt::QueuedConnection);
}

void ConversationIndex::setStepLines(int lines)
{
    // The pointer is copied into a local so the lambda captures it instead of this. The call runs
    // on the worker's thread because m_worker is its context.
    IndexWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        m_worker, [worker, lines] { worker->setStepLines(lines); }, Qt::QueuedConnection);
}

void ConversationIndex::addLine(TConversationKind kind, const QString &name, const QString &logPath,
                                const QDateTime &when)
{
    auto log = LogFiles::describe(m_dataFolder, logPath, name);
    // A path that is not a log of this data folder, or whose kind differs from the one given, is
    // dropped. The described file is copied into the queued call.
    if (!log || log->kind != kind)
        return;
    IndexWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        m_worker, [worker, file = *log, when] { worker->lineWritten(file, when); }, Qt::QueuedConnection);
}

int ConversationIndex::search(const TSearchQuery &query)
{
    // Ids start at 1 and rise by one for each call.
    const int id = ++m_nextSearch;
    IndexWorker *worker = m_worker;
    QMetaObject::invokeMethod(
        m_worker, [worker, id, query] { worker->search(id, query); }, Qt::QueuedConnection);
    return id;
}
