#pragma once

#include "ConversationKind.h"
#include "SearchQuery.h"
#include "SearchResult.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QThread>

class IndexWorker;

// The search index of every kept conversation, as the windows see it. The index lives in
// index.sqlite in the data folder and is kept by a thread of its own (IndexWorker), so neither the
// first indexing of years of logs nor a search ever holds the interface up.
//
// The log writers call addLine after each line they append; start() indexes, in the background,
// whatever the logs hold that the index does not (all of them at the first start, or the rest of a
// run that was stopped), reporting its progress. The logs stay the truth: a missing or damaged
// index is made again from them and is never an error for the user.
class ConversationIndex : public QObject
{
    Q_OBJECT

public:
    explicit ConversationIndex(QString dataFolder, QObject *parent = nullptr);
    ~ConversationIndex() override;

    QString dataFolder() const { return m_dataFolder; }

    // Opens the index and starts indexing what it lacks.
    void start();
    // A line was appended to a log of this data folder (any other path is ignored). name: the
    // room's name or the correspondent's nickname; when: the time the line was written.
    void addLine(TConversationKind kind, const QString &name, const QString &logPath,
                 const QDateTime &when = QDateTime());
    // Asks a search; the answer comes with searchFinished and this number.
    int search(const TSearchQuery &query);

    // Whether the background indexing of a run is under way, and how far it got (bytes of logs).
    bool isIndexing() const { return m_indexing; }
    qint64 progressDone() const { return m_done; }
    qint64 progressTotal() const { return m_total; }
    // False when no index can be kept (the data folder refuses it); searches then find nothing.
    bool isAvailable() const { return m_available; }

    // Lines indexed per step of the background work (one transaction each).
    void setStepLines(int lines);

signals:
    void indexingStarted(qint64 total);
    void progressChanged(qint64 done, qint64 total);
    void indexingFinished();
    void searchFinished(int id, const TSearchResult &result);
    // The index found damaged (or of another version) was thrown away; it is being made again.
    void indexRebuilt();
    void indexUnavailable(const QString &reason);

private:
    QString m_dataFolder;
    QThread m_thread;
    IndexWorker *m_worker = nullptr;
    int m_nextSearch = 0;
    bool m_indexing = false;
    bool m_available = true;
    qint64 m_done = 0;
    qint64 m_total = 0;
};
