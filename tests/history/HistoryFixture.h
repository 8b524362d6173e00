#pragma once

#include "SearchQuery.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

// Conversation logs for the tests, written as the program writes them (Windows-1252, CR LF).
namespace historytest {

// The session line with a French short date ("** Session démarrée le 03/06/2024 à 20:15:00 **").
QString session(const QDate &day, const QTime &time);
QString message(const QTime &time, const QString &nick, const QString &text);
bool writeLog(const QString &path, const QStringList &lines);
bool appendLog(const QString &path, const QStringList &lines);

// `privates` private logs and `rooms` room logs of `linesEach` messages each, over several days,
// every message holding the word "mot<conversation>x<line>"; answers the number of messages.
qint64 writeManyLogs(const QString &dataFolder, int privates, int rooms, int linesEach);

// Runs a statement on an index file through a connection of the test's own; the first value of
// its first row.
QVariant rawQuery(const QString &databaseFile, const QString &statement);
// How many lines of a log the index holds more than once.
qint64 duplicateLines(const QString &databaseFile);

// A search for these words (and, when given, by that nickname between those days).
TSearchQuery words(const QString &text, const QString &nick = QString(), QDate from = {}, QDate to = {});

} // namespace historytest
