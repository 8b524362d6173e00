#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

#include <optional>

// One line of a conversation log, as read back.
struct TLogLine {
    enum Kind {
        Message, // "[" time "] " sender "> " text
        Session, // "** Session démarrée le " date " à " time " **"
        Other,   // anything else (a line edited by hand, an older format): kept as text
        Empty,
    };
    Kind kind = Empty;
    QDate date; // Session only (invalid when the date could not be read)
    QTime time; // Message and Session (Session: invalid when unreadable)
    QString nick;
    QString text;
};

// The one format of the conversation logs, private and room alike: plain Windows-1252 text, one
// entry per line ending with CR LF, a session line when a conversation starts and one line per
// message. Lines carry only the time of day: their date comes from the session line above them.
class LogFormat
{
public:
    // "[HH:MM:SS] nick> text".
    static QString messageLine(const QTime &time, const QString &nick, const QString &text);
    // "** Session démarrée le " short date " à " HH:MM:SS " **" (the system's short date format).
    static QString sessionLine(const QDateTime &when, const QLocale &locale = QLocale());
    // Reads one line (without its line end).
    static TLogLine parse(const QString &line, const QLocale &locale = QLocale());
    // The date of a session line, written by this locale or by another common short format (a log
    // may have been written under another language setting).
    static std::optional<QDate> parseDate(const QString &text, const QLocale &locale = QLocale());
};
