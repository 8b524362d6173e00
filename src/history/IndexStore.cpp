/*
 * Keeps the SQLite full-text index of the conversation logs in three tables. A conversations table
 * holds each log's key, read position and first bytes; a lines table has one row per log line; an
 * FTS5 table is kept in step with lines by triggers. open connects, deletes the files and starts
 * over when the schema version, quick_check or conversations table fails, then creates the schema
 * and prepares the insert statements. indexNext reads a log onward from its stored position in one
 * transaction and rewinds the conversation when the log shrank or its first bytes changed. search
 * runs either an FTS MATCH or a plain id range, newest first, then groups the hits by conversation
 * and day. fault records the error and sets m_damaged for the corrupt and not-a-database codes.
 */
#include "IndexStore.h"

#include "LogReader.h"

#include <DataFolder.h>

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Changing the tables means a new version: an index of another version is made again.
constexpr int kSchemaVersion = 2;
// The first bytes of a log, kept to notice a log replaced by another one.
constexpr qint64 kHeadBytes = 256;
// A line's number (its row in the full-text index) is its time in seconds followed by 20 bits that
// keep lines of the same second apart: newest first is the index's order, and a date range is a
// range of numbers.
constexpr int kTimeShift = 20;
// The low 20 bits of a line number, 1048575.
constexpr qint64 kLowMask = (qint64(1) << kTimeShift) - 1;
// SQLite's result codes for a damaged file and for a refused insert.
constexpr int kCorrupt = 11;
constexpr int kNotADatabase = 26;
constexpr int kConstraint = 19;
// Lines inserted by one statement.
constexpr int kBatchRows = 64;

// QSqlDatabase keys connections by name, so each store takes its own number. The counter is
// atomic, so stores built on different threads still get distinct names.
QAtomicInteger<quint64> s_connections = 0;

// Negative times clamp to 0. For example, 1000 seconds gives 1000 << 20 = 1048576000, and the
// lines of that second span up to 1048576000 + 1048575.
qint64 rowOfTime(qint64 secs)
{
    return std::max<qint64>(secs, 0) << kTimeShift;
}

// The low 20 bits are mixed from the conversation and line numbers, so lines of the same second in
// different logs usually get different numbers. A clash that remains is settled by insertLine.
qint64 rowId(qint64 secs, qint64 conversation, qint64 line)
{
    const quint64 mixed = quint64(conversation) * 0x9E3779B1u + quint64(line) * 0x85EBCA77u;
    return rowOfTime(secs) | qint64((mixed ^ (mixed >> 21)) & quint64(kLowMask));
}

// Reads at most size bytes from the start; a file that cannot be opened gives empty bytes.
QByteArray fileHead(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(size);
}

} // namespace

// id stays -1 until the row is read or inserted by conversation().
struct IndexStore::TConversationRow {
    qint64 id = -1;
    QString name;
    TLogPosition position;
    QByteArray head;
};

IndexStore::IndexStore(QString dataFolder, QLocale locale)
    : m_dataFolder(std::move(dataFolder))
    , m_locale(std::move(locale))
    , m_connection(u"orbelia-index-"_s + QString::number(++s_connections))
{
}

IndexStore::~IndexStore()
{
    close();
}

QString IndexStore::databasePath(const QString &dataFolder)
{
    return DataFolder::resolve(dataFolder, u"index.sqlite"_s);
}

bool IndexStore::connect()
{
    m_db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connection);
    m_db.setDatabaseName(databasePath(m_dataFolder));
    // Waits up to 5000 ms for a lock held by another connection before failing.
    m_db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=5000"_s);
    // On failure the error text is kept and the named connection is removed again, leaving m_db
    // invalid.
    if (!m_db.open()) {
        m_lastError = m_db.lastError().text();
        disconnect();
        return false;
    }
    return true;
}

void IndexStore::disconnect()
{
    // The prepared statements belong to the connection, so they are dropped before it closes.
    m_insertLine.reset();
    m_insertBatch.reset();
    if (m_db.isValid()) {
        m_db.close();
        // The member copy is cleared before removeDatabase, because a connection is meant to be
        // removed only once no QSqlDatabase refers to it.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connection);
    }
    m_open = false;
}

void IndexStore::close()
{
    disconnect();
}

bool IndexStore::removeFiles()
{
    const QString path = databasePath(m_dataFolder);
    bool removed = true;
    // The WAL, shared-memory and journal side files go too. A file that does not exist counts as
    // removed; only one that exists and resists removal makes the result false.
    for (const QString &file : QStringList{path, path + u"-wal"_s, path + u"-shm"_s, path + u"-journal"_s}) {
        if (QFile::exists(file) && !QFile::remove(file))
            removed = false;
    }
    return removed;
}

bool IndexStore::fault(const QSqlError &error)
{
    m_lastError = error.text();
    // SQLite extended codes carry the primary code in their low byte, so for example 267 & 0xFF
    // gives 11. fault always returns false, so callers can return its result.
    const int code = error.nativeErrorCode().toInt() & 0xFF;
    if (code == kCorrupt || code == kNotADatabase)
        m_damaged = true;
    return false;
}

bool IndexStore::exec(QSqlQuery &query)
{
    return query.exec() || fault(query.lastError());
}

bool IndexStore::exec(const QString &statement)
{
    QSqlQuery query(m_db);
    if (!query.prepare(statement))
        return fault(query.lastError());
    return exec(query);
}

bool IndexStore::healthy()
{
    QSqlQuery query(m_db);
    // A user_version other than kSchemaVersion, a quick_check answer other than "ok", or an
    // unreadable conversations table makes open delete the files and rebuild.
    if (!query.exec(u"PRAGMA user_version"_s) || !query.next() || query.value(0).toInt() != kSchemaVersion)
        return false;
    // The pages and the tables' structure; the full-text index itself is checked as it is used.
    if (!query.exec(u"PRAGMA quick_check"_s) || !query.next() || query.value(0).toString() != u"ok"_s)
        return false;
    return query.exec(u"SELECT count(*) FROM conversations"_s) && query.next();
}

bool IndexStore::createSchema()
{
    const QString statements[] = {
        u"PRAGMA synchronous = NORMAL"_s,
        u"PRAGMA journal_mode = WAL"_s,
        u"CREATE TABLE IF NOT EXISTS conversations("
        "id INTEGER PRIMARY KEY, kind INTEGER NOT NULL, name TEXT NOT NULL, file TEXT NOT NULL UNIQUE,"
        "offset INTEGER NOT NULL DEFAULT 0, line INTEGER NOT NULL DEFAULT 0, day INTEGER,"
        "secs INTEGER NOT NULL DEFAULT -1, head BLOB)"_s,
        // A line's time is its number shifted right by 20 bits. The rows themselves are kept in the
        // order they are indexed (seq): the logs of years, indexed one after the other, then append
        // to the table instead of landing all over it.
        u"CREATE TABLE IF NOT EXISTS lines("
        "seq INTEGER PRIMARY KEY, id INTEGER NOT NULL UNIQUE, conv INTEGER NOT NULL, line INTEGER NOT NULL,"
        "offset INTEGER NOT NULL, nick TEXT, nickkey TEXT, text TEXT)"_s,
        u"CREATE VIRTUAL TABLE IF NOT EXISTS lines_fts USING fts5(text, nick, content='lines',"
        "content_rowid='id', columnsize=0, tokenize='unicode61 remove_diacritics 2')"_s,
        // The full-text index follows the lines table inside SQLite (one statement per line for us).
        u"CREATE TRIGGER IF NOT EXISTS lines_added AFTER INSERT ON lines BEGIN "
        "INSERT INTO lines_fts(rowid, text, nick) VALUES(new.id, new.text, new.nick); END"_s,
        u"CREATE TRIGGER IF NOT EXISTS lines_removed AFTER DELETE ON lines BEGIN "
        "INSERT INTO lines_fts(lines_fts, rowid, text, nick) "
        "VALUES('delete', old.id, old.text, old.nick); END"_s,
        // Fewer, larger merges of the full-text segments: indexing writes less.
        u"INSERT INTO lines_fts(lines_fts, rank) VALUES('automerge', 8)"_s,
        u"INSERT INTO lines_fts(lines_fts, rank) VALUES('hashsize', 8388608)"_s,
        u"PRAGMA user_version = "_s + QString::number(kSchemaVersion),
    };
    // Every statement uses IF NOT EXISTS or sets a value, so the whole list runs on each open.
    // user_version comes last, so when an earlier statement fails the version is not written.
    for (const QString &statement : statements) {
        if (!exec(statement))
            return false;
    }
    return true;
}

bool IndexStore::prepare()
{
    // A larger page cache, pages read through the memory map, and fewer checkpoints: indexing a
    // long history writes each page fewer times.
    if (!exec(u"PRAGMA cache_size = -16384"_s) || !exec(u"PRAGMA mmap_size = 268435456"_s) ||
        !exec(u"PRAGMA wal_autocheckpoint = 8192"_s))
        return false;
    m_insertLine = std::make_unique<QSqlQuery>(m_db);
    m_insertBatch = std::make_unique<QSqlQuery>(m_db);
    // The batch statement holds kBatchRows groups of seven placeholders, 448 in all, bound in
    // order by insertLines.
    QString batch = u"INSERT INTO lines(id, conv, line, offset, nick, nickkey, text) VALUES"_s;
    for (int i = 0; i < kBatchRows; ++i)
        batch += i == 0 ? u"(?, ?, ?, ?, ?, ?, ?)"_s : u", (?, ?, ?, ?, ?, ?, ?)"_s;
    if (!m_insertLine->prepare(u"INSERT INTO lines(id, conv, line, offset, nick, nickkey, text) "
                               "VALUES(?, ?, ?, ?, ?, ?, ?)"_s))
        return fault(m_insertLine->lastError());
    if (!m_insertBatch->prepare(batch))
        return fault(m_insertBatch->lastError());
    return true;
}

IndexStore::Opened IndexStore::open()
{
    close();
    m_damaged = false;
    const QString path = databasePath(m_dataFolder);
    // An empty file counts as absent, so it is simply filled with a new schema.
    const bool existed = QFileInfo(path).size() > 0;
    bool rebuilt = false;
    if (existed) {
        // When connecting fails here, disconnect has already left m_db invalid, so the files are
        // deleted and the connect below makes a new database.
        const bool sound = connect() && healthy();
        if (!sound) {
            disconnect();
            if (!removeFiles())
                return Opened::Failed;
            rebuilt = true;
        }
    }
    // A sound existing database keeps the connection opened above; otherwise a new one is made.
    if (!m_db.isValid() && !connect())
        return Opened::Failed;
    if (!createSchema() || !prepare()) {
        disconnect();
        return Opened::Failed;
    }
    m_open = true;
    if (rebuilt)
        return Opened::Rebuilt;
    // Rebuilt wins over Existing, because the existing file was the one deleted.
    return existed ? Opened::Existing : Opened::Created;
}

// Deletes the files whatever their state and opens anew; false when a file could not be removed or
// open failed.
bool IndexStore::recreate()
{
    disconnect();
    m_damaged = false;
    if (!removeFiles())
        return false;
    return open() != Opened::Failed;
}

bool IndexStore::conversation(const TLogFile &log, TConversationRow &row)
{
    QSqlQuery query(m_db);
    query.prepare(u"SELECT id, name, offset, line, day, secs, head FROM conversations WHERE file = ?"_s);
    query.addBindValue(log.key);
    if (!exec(query))
        return false;
    if (query.next()) {
        row.id = query.value(0).toLongLong();
        row.name = query.value(1).toString();
        row.position.offset = query.value(2).toLongLong();
        row.position.line = query.value(3).toLongLong();
        row.position.day =
            query.value(4).isNull() ? QDate() : QDate::fromJulianDay(query.value(4).toLongLong());
        row.position.secs = query.value(5).toInt();
        row.head = query.value(6).toByteArray();
        return true;
    }
    QSqlQuery insert(m_db);
    insert.prepare(u"INSERT INTO conversations(kind, name, file) VALUES(?, ?, ?)"_s);
    insert.addBindValue(int(log.kind));
    insert.addBindValue(log.name);
    insert.addBindValue(log.key);
    if (!exec(insert))
        return false;
    row = TConversationRow();
    row.id = insert.lastInsertId().toLongLong();
    row.name = log.name;
    return true;
}

// Deleting the lines fires the lines_removed trigger, which drops their full-text entries too.
// Both statements run inside the caller's transaction.
bool IndexStore::resetConversation(qint64 id)
{
    QSqlQuery remove(m_db);
    remove.prepare(u"DELETE FROM lines WHERE conv = ?"_s);
    remove.addBindValue(id);
    QSqlQuery restart(m_db);
    restart.prepare(u"UPDATE conversations SET offset = 0, line = 0, day = NULL, secs = -1, head = NULL "
                    "WHERE id = ?"_s);
    restart.addBindValue(id);
    return exec(remove) && exec(restart);
}

// Up to 64 attempts. On a unique-constraint refusal only the low 20 bits are stepped, wrapping
// from 1048575 back to 0, so the number keeps its second and stays inside a date range. Any other
// error is a fault.
bool IndexStore::insertLine(qint64 conversation, const TLogEntry &entry)
{
    qint64 id = rowId(entry.secs, conversation, entry.line);
    const QString key = SearchQuery::foldKey(entry.nick);
    // Lines of the same second may draw the same low bits: the next free number is taken.
    for (int attempt = 0; attempt < 64; ++attempt) {
        const QVariant values[] = {id, conversation, entry.line, entry.offset, entry.nick, key, entry.text};
        for (int v = 0; v < 7; ++v)
            m_insertLine->bindValue(v, values[v]);
        if (m_insertLine->exec())
            return true;
        const QSqlError error = m_insertLine->lastError();
        if ((error.nativeErrorCode().toInt() & 0xFF) != kConstraint)
            return fault(error);
        id = (id & ~kLowMask) | ((id + 1) & kLowMask);
    }
    return fault(m_insertLine->lastError());
}

// For example, 150 entries go as two batches of 64 and then 22 single inserts. A batch refused for
// a taken number is redone line by line, while any other error ends the step.
bool IndexStore::insertLines(qint64 conversation, const QList<TLogEntry> &entries)
{
    qsizetype next = 0;
    // Whole batches in one statement each; a batch refused because a number is taken (lines of the
    // same second) is inserted line by line. A refused statement leaves nothing behind.
    for (; next + kBatchRows <= entries.size(); next += kBatchRows) {
        int v = 0;
        for (qsizetype i = next; i < next + kBatchRows; ++i) {
            const TLogEntry &entry = entries.at(i);
            const QVariant values[] = {rowId(entry.secs, conversation, entry.line),
                                       conversation,
                                       entry.line,
                                       entry.offset,
                                       entry.nick,
                                       SearchQuery::foldKey(entry.nick),
                                       entry.text};
            for (const QVariant &value : values)
                m_insertBatch->bindValue(v++, value);
        }
        if (m_insertBatch->exec())
            continue;
        const QSqlError error = m_insertBatch->lastError();
        if ((error.nativeErrorCode().toInt() & 0xFF) != kConstraint)
            return fault(error);
        for (qsizetype i = next; i < next + kBatchRows; ++i) {
            if (!insertLine(conversation, entries.at(i)))
                return false;
        }
    }
    for (; next < entries.size(); ++next) {
        if (!insertLine(conversation, entries.at(next)))
            return false;
    }
    return true;
}

// A store that is not open returns a step with ok false. Every failure rolls the transaction back,
// so the stored position and the lines inserted in this step are undone together.
IndexStore::TStep IndexStore::indexNext(const TLogFile &log, int maxLines, const QDateTime &hint)
{
    TStep step;
    if (!m_open)
        return step;
    if (!m_db.transaction()) {
        fault(m_db.lastError());
        return step;
    }
    const auto fail = [&] {
        m_db.rollback();
        return step;
    };
    TConversationRow row;
    if (!conversation(log, row))
        return fail();
    step.before = row.position.offset;
    const QFileInfo info(log.path);
    const qint64 size = info.exists() ? info.size() : 0;
    // A log smaller than the stored offset, or whose first bytes differ from the saved head, is
    // taken as a different file. For example, offset 5000 with a 3000-byte file rewinds to 0 and
    // sets step.reset.
    bool replaced = size < row.position.offset;
    if (!replaced && row.position.offset > 0 && !row.head.isEmpty())
        replaced = fileHead(log.path, row.head.size()) != row.head;
    if (replaced) {
        if (!resetConversation(row.id))
            return fail();
        row.position = TLogPosition();
        row.head.clear();
        step.reset = true;
        step.before = 0;
    }
    LogReader reader(log.path, m_locale);
    reader.setDateHint(hint);
    QList<TLogEntry> entries;
    entries.reserve(maxLines);
    TLogPosition position = row.position;
    // The reader advances position as it reads; it is written to the row only after the lines are
    // inserted.
    if (!reader.read(position, maxLines, entries)) {
        // A log that cannot be read (gone since it was listed) has nothing more to give.
        m_db.rollback();
        step.ok = true;
        step.atEnd = true;
        step.after = step.before;
        return step;
    }
    if (!insertLines(row.id, entries))
        return fail();
    // The head grows until it reaches kHeadBytes. For example, a first step ending at byte 100
    // saves 100 bytes, and a later step ending at byte 400 saves 256.
    if (row.head.size() < kHeadBytes && position.offset > row.head.size())
        row.head = fileHead(log.path, std::min(kHeadBytes, position.offset));
    QSqlQuery update(m_db);
    update.prepare(u"UPDATE conversations SET offset = ?, line = ?, day = ?, secs = ?, head = ?, name = ? "
                   "WHERE id = ?"_s);
    update.addBindValue(position.offset);
    update.addBindValue(position.line);
    update.addBindValue(position.day.isValid() ? QVariant(position.day.toJulianDay()) : QVariant());
    update.addBindValue(position.secs);
    update.addBindValue(row.head);
    // A null name keeps the name already stored; an empty but non-null name replaces it.
    update.addBindValue(log.name.isNull() ? row.name : log.name);
    update.addBindValue(row.id);
    if (!exec(update))
        return fail();
    if (!m_db.commit()) {
        fault(m_db.lastError());
        return fail();
    }
    step.ok = true;
    step.lines = int(entries.size());
    step.after = position.offset;
    // Reading fewer than maxLines means the log's end was reached. Exactly maxLines leaves atEnd
    // false, so one more step follows, which may read nothing.
    step.atEnd = entries.size() < maxLines;
    return step;
}

// Returns 0 both for an unknown key and on an error.
qint64 IndexStore::indexedOffset(const QString &key)
{
    QSqlQuery query(m_db);
    query.prepare(u"SELECT offset FROM conversations WHERE file = ?"_s);
    query.addBindValue(key);
    if (!exec(query) || !query.next())
        return 0;
    return query.value(0).toLongLong();
}

// The conversations whose key is missing from logs lose their lines and their row, all in one
// transaction. When none are missing, nothing is written.
bool IndexStore::forgetOthers(const QList<TLogFile> &logs)
{
    QSet<QString> kept;
    for (const TLogFile &log : logs)
        kept.insert(log.key);
    QSqlQuery query(m_db);
    if (!query.exec(u"SELECT id, file FROM conversations"_s))
        return false;
    QList<qint64> gone;
    while (query.next()) {
        if (!kept.contains(query.value(1).toString()))
            gone.append(query.value(0).toLongLong());
    }
    // The read is finished before the transaction starts, so the reading statement is not left
    // open while the rows are deleted.
    query.finish();
    if (gone.isEmpty())
        return true;
    if (!m_db.transaction())
        return false;
    for (const qint64 id : gone) {
        QSqlQuery remove(m_db);
        remove.prepare(u"DELETE FROM conversations WHERE id = ?"_s);
        remove.addBindValue(id);
        if (!resetConversation(id) || !exec(remove)) {
            m_db.rollback();
            return false;
        }
    }
    return m_db.commit();
}

// Returns 0 on an error.
qint64 IndexStore::lineCount()
{
    QSqlQuery query(m_db);
    if (!query.exec(u"SELECT count(*) FROM lines"_s) || !query.next())
        return 0;
    return query.value(0).toLongLong();
}

// Splits the text on the MarkOpen and MarkClose characters that search passes to highlight(). With
// [ and ] standing for them, "say [cat] now" gives "say " unmarked, "cat" marked and " now"
// unmarked. Text without marks gives one unmarked run, and empty text gives none.
QList<TTextRun> IndexStore::runsFromMarked(const QString &marked)
{
    QList<TTextRun> runs;
    QString current;
    bool inside = false;
    const auto flush = [&] {
        if (!current.isEmpty())
            runs.append({current, inside});
        current.clear();
    };
    for (const QChar ch : marked) {
        if (ch.unicode() == MarkOpen || ch.unicode() == MarkClose) {
            flush();
            inside = ch.unicode() == MarkOpen;
            continue;
        }
        current += ch;
    }
    flush();
    // Adjacent runs of the same kind (two marked words side by side) become one.
    QList<TTextRun> merged;
    for (const TTextRun &run : runs) {
        // For example, "[cat][dog]" becomes the single marked run "catdog".
        if (!merged.isEmpty() && merged.last().marked == run.marked)
            merged.last().text += run.text;
        else
            merged.append(run);
    }
    return merged;
}

// Hits are keyed by kind, log path and the hit's day. Groups keep the order of their first hit, so
// the newest group comes first. Each hit is prepended, so a group's hits run oldest first:
// newest-first hits t3, t2, t1 of one day end up as t1, t2, t3.
QList<TSearchGroup> IndexStore::group(const QList<TSearchHit> &newestFirst)
{
    QList<TSearchGroup> groups;
    QHash<QString, qsizetype> index;
    for (const TSearchHit &hit : newestFirst) {
        const QDate day = hit.time.date();
        const QString key =
            QString::number(int(hit.kind)) + u'\n' + hit.logPath + u'\n' + QString::number(day.toJulianDay());
        auto found = index.find(key);
        if (found == index.end()) {
            found = index.insert(key, groups.size());
            groups.append({hit.kind, hit.conversation, hit.logPath, day, {}});
        }
        groups[found.value()].hits.prepend(hit);
    }
    return groups;
}

TSearchResult IndexStore::search(const TSearchQuery &query)
{
    TSearchResult result;
    // A closed store or an unsearchable query gives an empty result with searched left false.
    if (!m_open || !SearchQuery::isSearchable(query))
        return result;
    struct TConversation {
        TConversationKind kind;
        QString name;
        QString path;
    };
    QHash<qint64, TConversation> conversations;
    const TLogFolders folders = LogFiles::folders(m_dataFolder);
    {
        QSqlQuery list(m_db);
        if (!list.exec(u"SELECT id, kind, name, file FROM conversations"_s)) {
            fault(list.lastError());
            return result;
        }
        while (list.next()) {
            // A key that LogFiles cannot turn into a path leaves its hits with an empty logPath.
            const auto path = LogFiles::pathOfKey(folders, list.value(3).toString());
            conversations.insert(list.value(0).toLongLong(),
                                 {list.value(1).toInt() == int(TConversationKind::Room)
                                      ? TConversationKind::Room
                                      : TConversationKind::Private,
                                  list.value(2).toString(), path.value_or(QString())});
        }
    }

    const QString match = SearchQuery::matchExpression(query);
    const QString nickKey = SearchQuery::foldKey(query.nick.trimmed());
    const qint64 low = query.from.isValid() ? rowOfTime(query.from.startOfDay().toSecsSinceEpoch()) : 0;
    // The upper bound is the number of the next day's first second minus one, so every line of the
    // last day, all 20 low bits included, falls inside the range.
    const qint64 high = query.to.isValid()
                            ? rowOfTime(query.to.addDays(1).startOfDay().toSecsSinceEpoch()) - 1
                            : std::numeric_limits<qint64>::max();
    // The limit is at least 1. One row more than the limit is asked for, so its arrival alone
    // shows the results were cut.
    const int limit = std::max(1, query.limit);

    QSqlQuery select(m_db);
    select.setForwardOnly(true);
    QString sql;
    if (!match.isEmpty()) {
        // CROSS JOIN keeps SQLite from reordering the join, so the full-text match is read first
        // and each hit then looks up its line by id.
        sql = u"SELECT lines_fts.rowid, highlight(lines_fts, 0, ?, ?), l.conv, l.line, l.offset, l.nick "
              "FROM lines_fts CROSS JOIN lines AS l ON l.id = lines_fts.rowid "
              "WHERE lines_fts MATCH ? AND lines_fts.rowid >= ? AND lines_fts.rowid <= ?"_s;
    } else {
        // Without words the query is a plain id range over the lines table. Its text column
        // carries no marks, so each hit comes out as a single unmarked run.
        sql = u"SELECT l.id, l.text, l.conv, l.line, l.offset, l.nick FROM lines AS l "
              "WHERE l.id >= ? AND l.id <= ?"_s;
    }
    // The nickname filter compares folded keys, the same folding insertLine stores in nickkey.
    if (!nickKey.isEmpty())
        sql += u" AND l.nickkey = ?"_s;
    sql += match.isEmpty() ? u" ORDER BY l.id DESC LIMIT ?"_s : u" ORDER BY lines_fts.rowid DESC LIMIT ?"_s;
    if (!select.prepare(sql)) {
        fault(select.lastError());
        return result;
    }
    // Values are added in placeholder order: the two marks and the match only for a full-text
    // query, then low, high, the optional nickname key and the limit.
    if (!match.isEmpty()) {
        select.addBindValue(QString(QChar(MarkOpen)));
        select.addBindValue(QString(QChar(MarkClose)));
        select.addBindValue(match);
    }
    select.addBindValue(low);
    select.addBindValue(high);
    if (!nickKey.isEmpty())
        select.addBindValue(nickKey);
    select.addBindValue(limit + 1);
    if (!exec(select))
        return result;

    QList<TSearchHit> hits;
    while (select.next()) {
        // Reaching the extra row marks the result truncated and stops the read.
        if (hits.size() == limit) {
            result.truncated = true;
            break;
        }
        const auto conversation = conversations.constFind(select.value(2).toLongLong());
        // A line whose conversation is not in the map is skipped and does not count toward the
        // limit.
        if (conversation == conversations.constEnd())
            continue;
        TSearchHit hit;
        hit.kind = conversation->kind;
        hit.conversation = conversation->name;
        hit.logPath = conversation->path;
        // The line's time is its number with the 20 low bits shifted out.
        hit.time = QDateTime::fromSecsSinceEpoch(select.value(0).toLongLong() >> kTimeShift);
        hit.runs = runsFromMarked(select.value(1).toString());
        hit.line = select.value(3).toLongLong();
        hit.offset = select.value(4).toLongLong();
        hit.nick = select.value(5).toString();
        hits.append(std::move(hit));
    }
    // An error while stepping through the rows gives an empty result, not a partial one.
    if (select.lastError().isValid()) {
        fault(select.lastError());
        return result;
    }
    result.searched = true;
    result.hitCount = int(hits.size());
    result.groups = group(hits);
    return result;
}
