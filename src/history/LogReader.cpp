/*
 * Turns a log's bytes into dated entries, going on from a saved TLogPosition. read pulls the file
 * in blocks, splits it on '\n', cuts over-long lines and passes each complete line to take. take
 * decodes the line from Windows-1252, parses it, updates the position's day and time and appends a
 * TLogEntry. secondsOf turns a day and a time of day into seconds since 1970, through a one-day
 * cache in m_day, m_dayStart and m_dayUniform. The caller must hand the same position back on each
 * call, since it carries the current date from one read to the next.
 */
#include "LogReader.h"

#include "LogFormat.h"

#include <CodePage.h>

#include <QFile>
#include <QFileInfo>

namespace {

constexpr qint64 kBlock = 256 * 1024;
// A time of day that goes back by more than this is the next day; less is a clock set back.
constexpr int kNextDayJump = 3 * 3600;

} // namespace

LogReader::LogReader(QString path, QLocale locale)
    : m_path(std::move(path))
    , m_locale(std::move(locale))
{
}

QDate LogReader::undatedDay() const
{
    const QFileInfo info(m_path);
    const QDateTime born = info.birthTime();
    // birthTime is invalid where the file system keeps no creation time, hence the fallback.
    return born.isValid() ? born.date() : info.lastModified().date();
}

qint64 LogReader::secondsOf(const QDate &day, int secs)
{
    if (day != m_day) {
        m_day = day;
        m_dayStart = day.startOfDay().toSecsSinceEpoch();
        // A day with a clock change is not 86400 seconds long. Such a day takes the full QDateTime
        // conversion below for each line.
        m_dayUniform = day.addDays(1).startOfDay().toSecsSinceEpoch() - m_dayStart == 24 * 3600;
    }
    if (m_dayUniform)
        return m_dayStart + secs;
    return QDateTime(day, QTime::fromMSecsSinceStartOfDay(secs * 1000)).toSecsSinceEpoch();
}

void LogReader::take(const QByteArray &bytes, qint64 offset, TLogPosition &position,
                     QList<TLogEntry> &entries)
{
    qsizetype size = bytes.size();
    // Drops the CR of a CR LF ending; the LF was already left out by read.
    if (size > 0 && bytes.at(size - 1) == '\r')
        --size;
    const TLogLine parsed = LogFormat::parse(CodePage::fromWindows1252(bytes.constData(), size), m_locale);
    switch (parsed.kind) {
    case TLogLine::Empty:
        return;
    case TLogLine::Session:
        // A session line with an unreadable date leaves the day and time unchanged, so the lines
        // after it keep the earlier date.
        if (parsed.date.isValid()) {
            position.day = parsed.date;
            // With no readable clock, secs is -1, which turns off the next-day test for the
            // message that follows.
            position.secs = parsed.time.isValid() ? parsed.time.msecsSinceStartOfDay() / 1000 : -1;
        }
        return;
    case TLogLine::Message: {
        const int secs = parsed.time.msecsSinceStartOfDay() / 1000;
        if (!position.day.isValid())
            position.day = undatedDay();
        else if (position.secs >= 0 && secs < position.secs - kNextDayJump)
            position.day = position.day.addDays(1);
        // The hint only moves a day forward, and only for a line whose time of day matches it to
        // the second.
        if (m_hint.isValid() &&
            parsed.time == QTime(m_hint.time().hour(), m_hint.time().minute(), m_hint.time().second()) &&
            position.day < m_hint.date())
            position.day = m_hint.date();
        position.secs = secs;
        entries.append({offset, position.line, secondsOf(position.day, secs), parsed.nick, parsed.text});
        return;
    }
    case TLogLine::Other: {
        if (!position.day.isValid())
            position.day = undatedDay();
        // A line without a time takes the last timed line's time, or midnight of its day before
        // any.
        entries.append({offset, position.line, secondsOf(position.day, std::max(position.secs, 0)), QString(),
                        parsed.text});
        return;
    }
    }
}

bool LogReader::read(TLogPosition &position, int maxEntries, QList<TLogEntry> &entries)
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (position.offset > 0 && !file.seek(position.offset))
        return true;
    // wanted counts the entries the list already holds, so maxEntries is added to whatever the
    // caller passes in.
    const qsizetype wanted = entries.size() + maxEntries;
    QByteArray buffer;
    qint64 bufferStart = position.offset; // file position of buffer[0]
    qsizetype cursor = 0;                 // start of the next line in the buffer
    // An over-long line: its first bytes, kept while the rest of it is read past.
    QByteArray longHead;
    qint64 longStart = -1;
    while (entries.size() < wanted) {
        const qsizetype end = buffer.indexOf('\n', cursor);
        if (end < 0) {
            // With no line end in sight and more than MaxLineBytes unread, the line's head is
            // kept. From then on each new block replaces the buffer whole, so memory stays near
            // one block whatever the line's length.
            if (longStart < 0 && buffer.size() - cursor > MaxLineBytes) {
                longStart = bufferStart + cursor;
                longHead = buffer.mid(cursor, MaxLineBytes);
            }
            const QByteArray more = file.read(kBlock);
            // position.offset still points at the start of the incomplete line, so the next read
            // begins there again.
            if (more.isEmpty())
                break; // the end of the file: an incomplete line waits for its end
            if (longStart >= 0) {
                bufferStart += buffer.size();
                buffer = more;
            } else {
                bufferStart += cursor;
                buffer = buffer.mid(cursor) + more;
            }
            cursor = 0;
            continue;
        }
        // Counts every line, empty and session lines included, so entry line numbers match the
        // file.
        ++position.line;
        if (longStart >= 0) {
            take(longHead, longStart, position, entries);
            longHead.clear();
            longStart = -1;
        } else {
            take(buffer.mid(cursor, std::min<qsizetype>(end - cursor, MaxLineBytes)), bufferStart + cursor,
                 position, entries);
        }
        cursor = end + 1;
        // Saved after each line, so stopping at maxEntries leaves the position at the next line's
        // start.
        position.offset = bufferStart + cursor;
    }
    return true;
}
