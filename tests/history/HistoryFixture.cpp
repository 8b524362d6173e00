/*
 * Writes the conversation logs the history tests read. Line text comes from LogFormat, so it
 * matches what the program writes; each line is encoded through CodePage into Windows-1252 and
 * ends in CR LF. writeManyLogs generates large logs in which every message carries a word unique
 * to its conversation and line. rawQuery and duplicateLines inspect an index file directly through
 * a separate Qt SQLite connection.
 */
#include "HistoryFixture.h"

#include "TestSupport.h"

#include <CodePage.h>
#include <LogFiles.h>
#include <LogFormat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace historytest {

QString session(const QDate &day, const QTime &time)
{
    // The locale is fixed to French, so session lines do not depend on the machine's locale.
    return LogFormat::sessionLine(QDateTime(day, time), QLocale(QLocale::French, QLocale::France));
}

QString message(const QTime &time, const QString &nick, const QString &text)
{
    return LogFormat::messageLine(time, nick, text);
}

bool writeLog(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += CodePage::toWindows1252(line) + "\r\n";
    return testsupport::writeFile(path, bytes);
}

bool appendLog(const QString &path, const QStringList &lines)
{
    // The parent folder is created first, so appending to a log in a new folder works.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    for (const QString &line : lines) {
        // Stops at the first failed write; lines written before it stay in the file.
        if (file.write(CodePage::toWindows1252(line) + "\r\n") < 0)
            return false;
    }
    return true;
}

qint64 writeManyLogs(const QString &dataFolder, int privates, int rooms, int linesEach)
{
    qint64 count = 0;
    const auto fill = [&](const QString &path, int number) {
        QStringList lines;
        QDate day(2024, 1, 1);
        for (int i = 0; i < linesEach; ++i) {
            // A session line opens every 500 messages, each on the next day; the increment runs
            // first, so the first day is 2024-01-02.
            if (i % 500 == 0) {
                day = day.addDays(1);
                lines += session(day, QTime(8, 0));
            }
            // Minutes after 08:00 restart with each session: i = 499 gives 16:19, and i = 500
            // gives 08:00 on the next day.
            const QTime time = QTime(8, 0).addSecs((i % 500) * 60);
            lines += message(time, u"pseudo%1"_s.arg(i % 7),
                             u"ligne %1 du mot%2x%1 avec été et café"_s.arg(i).arg(number));
            // Only messages are counted, not session lines, and the count is kept even when
            // writeLog fails.
            ++count;
        }
        return writeLog(path, lines);
    };
    for (int p = 0; p < privates; ++p)
        fill(LogFiles::privateLogPath(dataFolder, u"ami%1"_s.arg(p)), p);
    for (int r = 0; r < rooms; ++r)
        fill(LogFiles::roomLogPath(dataFolder, u"salon%1"_s.arg(r)), privates + r);
    return count;
}

QVariant rawQuery(const QString &databaseFile, const QString &statement)
{
    QVariant value;
    {
        // The inner scope destroys db and query before removeDatabase drops the named connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"test-raw"_s);
        db.setDatabaseName(databaseFile);
        if (db.open()) {
            QSqlQuery query(db);
            // Only the first column of the first row is kept. A statement that returns no row
            // leaves an invalid QVariant, which toLongLong turns into 0.
            if (query.exec(statement) && query.next())
                value = query.value(0);
        }
    }
    QSqlDatabase::removeDatabase(u"test-raw"_s);
    return value;
}

qint64 duplicateLines(const QString &databaseFile)
{
    // Counts the (conv, line) pairs stored more than once, not the number of extra rows.
    return rawQuery(databaseFile, u"SELECT count(*) FROM (SELECT conv, line FROM lines GROUP BY conv, line "
                                  "HAVING count(*) > 1)"_s)
        .toLongLong();
}

TSearchQuery words(const QString &text, const QString &nick, QDate from, QDate to)
{
    TSearchQuery query;
    query.words = text;
    query.nick = nick;
    query.from = from;
    query.to = to;
    return query;
}

} // namespace historytest
