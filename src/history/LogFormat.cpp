/*
 * Writes and reads back the two line forms of the conversation logs. messageLine and sessionLine
 * build the lines. parse tries the message form first, then the session form, and keeps anything
 * else as Other text. parseDate reads a session line's date with the locale's short format first,
 * then with a fixed list of formats. twoDigits and clockAt read a fixed-width "HH:MM:SS" clock at
 * a given position.
 */
#include "LogFormat.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

const QString kSessionStart = u"** Session démarrée le "_s;
const QString kSessionAt = u" à "_s;
const QString kSessionEnd = u" **"_s;
const QString kSenderEnd = u"> "_s;

// Returns -1 when either character is not an ASCII digit, so "1a" fails the range check in
// clockAt. The caller must make sure that at + 1 is inside the line, which clockAt checks first.
int twoDigits(const QString &line, qsizetype at)
{
    const QChar a = line.at(at);
    const QChar b = line.at(at + 1);
    if (a < u'0' || a > u'9' || b < u'0' || b > u'9')
        return -1;
    return (a.unicode() - u'0') * 10 + (b.unicode() - u'0');
}

// "HH:MM:SS" at a position of the line, or an invalid time.
QTime clockAt(const QString &line, qsizetype at)
{
    // The size test comes before any at(), so a cut line such as "[12:3" fails here instead of
    // being read past its end.
    if (line.size() < at + 8 || line.at(at + 2) != u':' || line.at(at + 5) != u':')
        return {};
    const int h = twoDigits(line, at);
    const int m = twoDigits(line, at + 3);
    const int s = twoDigits(line, at + 6);
    // Each field is range-checked, so "25:00:00" or "12:60:00" gives an invalid time rather than
    // one that has wrapped.
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)
        return {};
    return QTime(h, m, s);
}

} // namespace

QString LogFormat::messageLine(const QTime &time, const QString &nick, const QString &text)
{
    // The clock is zero-padded, so it always fills positions 1 to 8 and puts ']' at index 9 and
    // the sender at 11, which parse relies on.
    return u"["_s + time.toString(u"HH:mm:ss"_s) + u"] "_s + nick + kSenderEnd + text;
}

QString LogFormat::sessionLine(const QDateTime &when, const QLocale &locale)
{
    // The date's form follows the locale, so a log written under one language setting may be read
    // under another; parseDate's fallback list is there for that.
    return kSessionStart + locale.toString(when.date(), QLocale::ShortFormat) + kSessionAt +
           when.time().toString(u"HH:mm:ss"_s) + kSessionEnd;
}

std::optional<QDate> LogFormat::parseDate(const QString &text, const QLocale &locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QDate date = locale.toDate(trimmed, QLocale::ShortFormat);
    // Other short formats a log may have been written with; the day-first forms come first since
    // the program's users write in French.
    static const QStringList formats = {u"dd/MM/yyyy"_s, u"d/M/yyyy"_s,   u"dd/MM/yy"_s, u"d/M/yy"_s,
                                        u"yyyy-MM-dd"_s, u"dd.MM.yyyy"_s, u"dd.MM.yy"_s, u"M/d/yy"_s,
                                        u"M/d/yyyy"_s,   u"dd-MM-yyyy"_s};
    // Stops at the first format that gives a valid date, so the order of the list settles
    // ambiguous dates such as "03/04/2024".
    for (qsizetype i = 0; !date.isValid() && i < formats.size(); ++i)
        date = QDate::fromString(trimmed, formats.at(i));
    if (!date.isValid())
        return std::nullopt;
    // Two-digit years are read in the 1900s; no log predates 1970.
    if (date.year() < 1970)
        date = date.addYears(100);
    // For example "05/03/24" read by "dd/MM/yy" gives the year 1924, which the step above turns
    // into 2024.
    return date;
}

TLogLine LogFormat::parse(const QString &line, const QLocale &locale)
{
    TLogLine result;
    if (line.isEmpty())
        return result;
    // In "[12:34:56] bob> hi", '[' is at 0, ']' at 9 and the blank at 10, so the sender starts at
    // index 11.
    if (line.startsWith(u'[') && line.size() >= 11 && line.at(9) == u']' && line.at(10) == u' ') {
        const QTime time = clockAt(line, 1);
        // Only the first "> " after the sender's start ends the sender, so the text may itself
        // hold "> ".
        const qsizetype end = line.indexOf(kSenderEnd, 11);
        // When this fails, the line falls through to the session test and is otherwise kept as
        // Other text.
        if (time.isValid() && end >= 11) {
            result.kind = TLogLine::Message;
            result.time = time;
            result.nick = line.mid(11, end - 11);
            result.text = line.mid(end + kSenderEnd.size());
            return result;
        }
    }
    if (line.startsWith(kSessionStart) && line.endsWith(kSessionEnd)) {
        const QString middle =
            line.mid(kSessionStart.size(), line.size() - kSessionStart.size() - kSessionEnd.size());
        const qsizetype at = middle.lastIndexOf(kSessionAt);
        // The line counts as a session even when its date or clock cannot be read; these are then
        // left invalid for the reader to ignore.
        result.kind = TLogLine::Session;
        if (at >= 0) {
            if (const auto date = parseDate(middle.left(at), locale))
                result.date = *date;
            const QString clock = middle.mid(at + kSessionAt.size()).trimmed();
            // The length test keeps clockAt from accepting a clock with extra characters after it.
            if (clock.size() == 8)
                result.time = clockAt(clock, 0);
        }
        result.text = line;
        return result;
    }
    result.kind = TLogLine::Other;
    result.text = line;
    return result;
}
