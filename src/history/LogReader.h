#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

// Where the reading of a log stopped: always at the start of a line. The index keeps it between
// runs, so reading goes on where it stopped.
struct TLogPosition {
    qint64 offset = 0; // bytes read
    qint64 line = 0;   // lines read
    QDate day;         // the date of the last line read (invalid before the first)
    int secs = -1;     // its time of day in seconds, -1 before the first timed line
};

// One line of a log worth keeping: a message, or a line of another form kept as text.
struct TLogEntry {
    qint64 offset = 0; // byte position of the line's start
    qint64 line = 0;   // line number, from 1
    qint64 secs = 0;   // the line's time, in seconds since 1970 (UTC)
    QString nick;
    QString text;

    QDateTime time() const { return QDateTime::fromSecsSinceEpoch(secs); }
};

// Reads the lines of a conversation log (Windows-1252) from a position. The lines carry only the
// time of day: their date is the one of the last session line, moved to the next day when the
// time goes back by more than a few hours (a conversation past midnight). A line not yet complete
// (no line end) is left for a later read.
class LogReader
{
public:
    explicit LogReader(QString path, QLocale locale = QLocale());

    // Reads at most maxEntries kept lines after the position and moves the position past every
    // line read (session lines and empty lines included). False when the file cannot be opened.
    bool read(TLogPosition &position, int maxEntries, QList<TLogEntry> &entries);
    // The exact time a line was written, when the writer tells it: a line of that time of day
    // takes that date (a private window left open for days writes no session line).
    void setDateHint(const QDateTime &when) { m_hint = when; }
    // The date of the lines found before any session line: the day the file was created (or last
    // changed when the file system does not say).
    QDate undatedDay() const;

    // A longer line is kept cut to this many bytes.
    static constexpr qint64 MaxLineBytes = 64 * 1024;

private:
    // The time of a line in seconds since 1970. Local times are turned into such seconds once per
    // day, not once per line (each full conversion reads the time zone again).
    qint64 secondsOf(const QDate &day, int secs);
    void take(const QByteArray &bytes, qint64 offset, TLogPosition &position, QList<TLogEntry> &entries);

    QString m_path;
    QLocale m_locale;
    QDateTime m_hint;
    QDate m_day;               // the day of m_dayStart
    qint64 m_dayStart = 0;     // its 00:00 in seconds since 1970
    bool m_dayUniform = false; // whether its 24 hours have one offset from UTC (no clock change)
};
