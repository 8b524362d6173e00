#pragma once

#include "LogFiles.h"
#include "SearchQuery.h"
#include "SearchResult.h"

#include <QDateTime>
#include <QLocale>
#include <QSqlDatabase>
#include <QString>

#include <memory>

class QSqlQuery;

// The full-text index of the conversation logs: index.sqlite in the data folder, one row per kept
// line of every log (its conversation, time, sender, text, and where it is in its log), searched
// with SQLite's full-text engine, accents folded so that "ete" finds "été".
//
// The logs are the truth and the index only a copy: an index that cannot be read, of another
// version or found damaged is thrown away and made again from the logs. For each log the index
// keeps how far it has read, in the same transaction as the lines, so an indexing stopped at any
// moment (the program killed) goes on from there with nothing counted twice.
//
// One connection, used by one thread at a time.
class IndexStore
{
public:
    explicit IndexStore(QString dataFolder, QLocale locale = QLocale());
    ~IndexStore();
    IndexStore(const IndexStore &) = delete;
    IndexStore &operator=(const IndexStore &) = delete;

    enum class Opened {
        Existing, // the index of an earlier run, sound
        Created,  // no index yet
        Rebuilt,  // the index was damaged or of another version: an empty one replaced it
        Failed,   // no index can be written (the data folder refuses it)
    };
    Opened open();
    void close();
    bool isOpen() const { return m_open; }
    // A statement met a damaged database since it was opened; recreate() then starts again.
    bool isDamaged() const { return m_damaged; }
    // Throws the index away and opens an empty one.
    bool recreate();

    static QString databasePath(const QString &dataFolder);

    // One step of indexing a log: at most maxLines kept lines after what the index holds, in one
    // transaction. A log found shorter than what was read, or whose beginning changed, is read
    // again from its start (its old lines are dropped).
    struct TStep {
        bool ok = false;
        bool atEnd = false; // nothing more to read for now
        bool reset = false; // the log had been replaced and was read again from its start
        int lines = 0;
        qint64 before = 0; // bytes indexed before and after the step
        qint64 after = 0;
    };
    TStep indexNext(const TLogFile &log, int maxLines, const QDateTime &hint = QDateTime());
    // How many bytes of a log the index holds (0 for a log it never saw).
    qint64 indexedOffset(const QString &key);
    // Drops the conversations whose log is no longer in the list (a log deleted by the user).
    bool forgetOthers(const QList<TLogFile> &logs);

    TSearchResult search(const TSearchQuery &query);
    qint64 lineCount();
    QString lastError() const { return m_lastError; }

    // The characters that mark the searched words inside a found text; texts of the program hold
    // only Windows-1252 characters, so they never contain these.
    static constexpr char16_t MarkOpen = 0xE000;
    static constexpr char16_t MarkClose = 0xE001;
    static QList<TTextRun> runsFromMarked(const QString &marked);
    // Hits (most recent first) grouped by conversation and day, each group's hits in time order.
    static QList<TSearchGroup> group(const QList<TSearchHit> &newestFirst);

private:
    struct TConversationRow;
    bool connect();
    void disconnect();
    bool removeFiles();
    bool healthy();
    bool createSchema();
    bool prepare();
    // Records a failed statement's error; a damaged database is remembered. Always false.
    bool fault(const class QSqlError &error);
    bool exec(QSqlQuery &query);
    bool exec(const QString &statement);
    bool conversation(const TLogFile &log, TConversationRow &row);
    bool resetConversation(qint64 id);
    bool insertLine(qint64 conversation, const struct TLogEntry &entry);
    bool insertLines(qint64 conversation, const QList<struct TLogEntry> &entries);

    QString m_dataFolder;
    QLocale m_locale;
    QString m_connection;
    QSqlDatabase m_db;
    bool m_open = false;
    bool m_damaged = false;
    QString m_lastError;
    std::unique_ptr<QSqlQuery> m_insertLine;
    std::unique_ptr<QSqlQuery> m_insertBatch;
};
