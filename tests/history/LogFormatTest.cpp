/*
 * Tests how chat log lines are parsed, written and read back. A table of sample lines feeds a
 * parameterized test that runs each one through LogFormat::parse under the French locale and
 * compares kind, nick, text, time and date. A writing test checks the exact output of sessionLine
 * and messageLine, and that a session line parses back to its date under several locales.
 * LogReaderTest writes files into a temporary folder and reads them with LogReader; the
 * TLogPosition passed to read carries the byte offset and line count from one call to the next, so
 * a caller continues a file only by reusing the same position.
 */
#include "HistoryFixture.h"
#include "TestSupport.h"

#include <LogFormat.h>
#include <LogReader.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One row of the parse table; name also becomes the test's suffix, and a null QTime or QDate means
// the parsed line must carry none.
struct ParseCase {
    const char *name;
    QString line;
    TLogLine::Kind kind;
    QString nick;
    QString text;
    QTime time;
    QDate date;
};

// Found by gtest through argument-dependent lookup, so a failing case is printed by its name
// rather than as raw struct bytes.
void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << c.name;
}

class LogLineParse : public testing::TestWithParam<ParseCase>
{
};

TEST_P(LogLineParse, ReadsEachFormOfLine)
{
    const ParseCase &c = GetParam();
    const TLogLine line = LogFormat::parse(c.line, QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(line.kind, c.kind);
    EXPECT_EQ(line.nick, c.nick);
    // Session lines are checked by kind, nick, time and date only; their text is left unchecked.
    if (c.kind != TLogLine::Session) {
        EXPECT_EQ(line.text, c.text);
    }
    EXPECT_EQ(line.time, c.time);
    EXPECT_EQ(line.date, c.date);
}

// A message has the form "[hh:mm:ss] nick> text" and the nick ends at the first "> ", so "a> b"
// stays in the text and brackets stay in the nick. A session date may be dd/MM/yyyy, dd/MM/yy (24
// gives 2024) or ISO; an unreadable one still gives a Session line, with null time and date. An
// hour of 25 or a missing "> " falls back to Other, with the whole line kept as text, and an empty
// line gives Empty.
INSTANTIATE_TEST_SUITE_P(
    Lines, LogLineParse,
    testing::Values(ParseCase{"message", u"[20:15:03] Élodie> Bonjour à tous"_s, TLogLine::Message,
                              u"Élodie"_s, u"Bonjour à tous"_s, QTime(20, 15, 3), QDate()},
                    ParseCase{"empty_text", u"[00:00:00] bob> "_s, TLogLine::Message, u"bob"_s, QString(),
                              QTime(0, 0), QDate()},
                    ParseCase{"arrow_in_text", u"[10:00:00] bob> a> b"_s, TLogLine::Message, u"bob"_s,
                              u"a> b"_s, QTime(10, 0), QDate()},
                    ParseCase{"nick_with_bracket", u"[10:00:00] [bob]> salut"_s, TLogLine::Message,
                              u"[bob]"_s, u"salut"_s, QTime(10, 0), QDate()},
                    ParseCase{"session_french", u"** Session démarrée le 03/06/2024 à 20:15:00 **"_s,
                              TLogLine::Session, QString(), QString(), QTime(20, 15), QDate(2024, 6, 3)},
                    ParseCase{"session_two_digit_year", u"** Session démarrée le 03/06/24 à 07:05:09 **"_s,
                              TLogLine::Session, QString(), QString(), QTime(7, 5, 9), QDate(2024, 6, 3)},
                    ParseCase{"session_iso", u"** Session démarrée le 2023-12-31 à 23:59:59 **"_s,
                              TLogLine::Session, QString(), QString(), QTime(23, 59, 59),
                              QDate(2023, 12, 31)},
                    ParseCase{"session_unreadable_date", u"** Session démarrée le demain à midi **"_s,
                              TLogLine::Session, QString(), QString(), QTime(), QDate()},
                    ParseCase{"hour_out_of_range", u"[25:00:00] bob> salut"_s, TLogLine::Other, QString(),
                              u"[25:00:00] bob> salut"_s, QTime(), QDate()},
                    ParseCase{"no_sender_end", u"[10:00:00] bob dit salut"_s, TLogLine::Other, QString(),
                              u"[10:00:00] bob dit salut"_s, QTime(), QDate()},
                    ParseCase{"free_text", u"une note ajoutée à la main"_s, TLogLine::Other, QString(),
                              u"une note ajoutée à la main"_s, QTime(), QDate()},
                    ParseCase{"empty", QString(), TLogLine::Empty, QString(), QString(), QTime(), QDate()}),
    [](const testing::TestParamInfo<ParseCase> &info) { return std::string(info.param.name); });

TEST(LogFormat, WritesWhatItReads)
{
    const QLocale french(QLocale::French, QLocale::France);
    // 29 February 2024 is a leap day, so a day/month swap or a bad date check would show up in the
    // round trip.
    const QDateTime when(QDate(2024, 2, 29), QTime(23, 1, 2));
    EXPECT_EQ(LogFormat::sessionLine(when, french), u"** Session démarrée le 29/02/2024 à 23:01:02 **"_s);
    // Each time field is zero-padded to two digits: 9:8:7 is written 09:08:07.
    EXPECT_EQ(LogFormat::messageLine(QTime(9, 8, 7), u"bob"_s, u"salut"_s), u"[09:08:07] bob> salut"_s);
    // A session line written under another language setting is still dated.
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c(), french}) {
        // Each line is parsed under the same locale that wrote it, so the date format must be
        // readable back in en_US, C and French alike.
        const TLogLine line = LogFormat::parse(LogFormat::sessionLine(when, locale), locale);
        EXPECT_EQ(line.date, when.date()) << locale.name().toStdString();
    }
}

// Each readAll builds a fresh LogReader, so only the TLogPosition carries state between calls; max
// caps the entries one call returns.
class LogReaderTest : public testing::Test
{
protected:
    QString path() const { return m_dir.filePath(u"bob.log"_s); }
    QList<TLogEntry> readAll(TLogPosition &position, int max = 1000)
    {
        LogReader reader(path(), QLocale(QLocale::French, QLocale::France));
        QList<TLogEntry> entries;
        EXPECT_TRUE(reader.read(position, max, entries));
        return entries;
    }
    QTemporaryDir m_dir;
};

// File lines: 1 session on 3 June, 2 to 6 messages, 7 empty, 8 session on 14 July, 9 message, 10
// free text. 23:59:59 followed by 00:00:10 moves to 4 June, while 01:30 followed by 00:45 does
// not. Session and empty lines give no entry, hence 7 entries, and the free line takes its date
// and time from the last dated line.
TEST_F(LogReaderTest, DatesLinesFromSessionLinesAndMidnight)
{
    using historytest::message;
    using historytest::session;
    ASSERT_TRUE(historytest::writeLog(
        path(),
        {session(QDate(2024, 6, 3), QTime(22, 0)), message(QTime(22, 0, 1), u"bob"_s, u"bonsoir"_s),
         message(QTime(23, 59, 59), u"moi"_s, u"minuit approche"_s),
         message(QTime(0, 0, 10), u"bob"_s, u"lendemain"_s), message(QTime(1, 30), u"bob"_s, u"1h30"_s),
         // A clock set back by an hour stays on the same day.
         message(QTime(0, 45), u"bob"_s, u"heure d'hiver"_s), QString(),
         session(QDate(2024, 7, 14), QTime(9, 0)), message(QTime(9, 0, 5), u"bob"_s, u"fête"_s),
         u"ligne libre"_s}));
    TLogPosition position;
    const QList<TLogEntry> entries = readAll(position);
    ASSERT_EQ(entries.size(), 7);
    EXPECT_EQ(entries[0].time(), QDateTime(QDate(2024, 6, 3), QTime(22, 0, 1)));
    EXPECT_EQ(entries[1].time(), QDateTime(QDate(2024, 6, 3), QTime(23, 59, 59)));
    EXPECT_EQ(entries[2].time(), QDateTime(QDate(2024, 6, 4), QTime(0, 0, 10)));
    EXPECT_EQ(entries[3].time(), QDateTime(QDate(2024, 6, 4), QTime(1, 30)));
    EXPECT_EQ(entries[4].time(), QDateTime(QDate(2024, 6, 4), QTime(0, 45)));
    EXPECT_EQ(entries[5].time(), QDateTime(QDate(2024, 7, 14), QTime(9, 0, 5)));
    EXPECT_EQ(entries[5].text, u"fête"_s);
    EXPECT_EQ(entries[6].nick, QString());
    EXPECT_EQ(entries[6].text, u"ligne libre"_s);
    EXPECT_EQ(entries[6].time(), QDateTime(QDate(2024, 7, 14), QTime(9, 0, 5)));
    // Line numbers count every line; offsets point at each line's first byte.
    EXPECT_EQ(entries[0].line, 2);
    EXPECT_EQ(entries[5].line, 9);
    const QByteArray bytes = testsupport::readFile(path());
    for (const TLogEntry &entry : entries)
        EXPECT_EQ(bytes.mid(entry.offset, 1), entry.nick.isEmpty() ? QByteArray("l") : QByteArray("["));
    // After a full read the position sits at the end of the file and has counted all 10 lines.
    EXPECT_EQ(position.offset, bytes.size());
    EXPECT_EQ(position.line, 10);
}

TEST_F(LogReaderTest, ReadsWindows1252AndGoesOnWhereItStopped)
{
    // "été" and "œuvre" as single Windows-1252 bytes, then a line still being written.
    ASSERT_TRUE(testsupport::writeFile(path(), "[10:00:00] Zo\xE9> \xE9t\xE9\r\n[10:00:01] bob> \x9Cuvre\r\n"
                                               "[10:00:02] bob> suite"));
    TLogPosition position;
    QList<TLogEntry> entries = readAll(position, 1);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].nick, u"Zoé"_s);
    EXPECT_EQ(entries[0].text, u"été"_s);
    entries = readAll(position);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].text, u"œuvre"_s);
    // The line count is carried by the position across separate reader objects, so the second line
    // is still numbered 2.
    EXPECT_EQ(entries[0].line, 2);
    // The line without its end is left for later, and read once it is complete.
    const qint64 waiting = position.offset;
    EXPECT_TRUE(readAll(position).isEmpty());
    EXPECT_EQ(position.offset, waiting);
    // The appended text completes the waiting line, which is then read from its original start,
    // not from where the append began.
    ASSERT_TRUE(historytest::appendLog(path(), {u" et fin"_s}));
    entries = readAll(position);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].text, u"suite et fin"_s);
    EXPECT_EQ(entries[0].offset, waiting);
}

// The first line holds 16 header bytes plus five times MaxLineBytes letters; its entry is cut to
// at most MaxLineBytes, the rest up to its line end is skipped, and the next line is still found
// at its exact byte offset.
TEST_F(LogReaderTest, CutsAnOverlongLineAndGoesOn)
{
    QByteArray bytes = "[10:00:00] bob> ";
    bytes += QByteArray(LogReader::MaxLineBytes * 5, 'a');
    bytes += "\r\n[10:00:01] bob> apres\r\n";
    ASSERT_TRUE(testsupport::writeFile(path(), bytes));
    TLogPosition position;
    const QList<TLogEntry> entries = readAll(position);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_LE(entries[0].text.size(), LogReader::MaxLineBytes);
    EXPECT_EQ(entries[1].text, u"apres"_s);
    EXPECT_EQ(entries[1].offset, bytes.indexOf("[10:00:01]"));
    EXPECT_EQ(position.offset, bytes.size());
}

TEST_F(LogReaderTest, WriterTimeDatesALineAfterDaysWithoutSession)
{
    using historytest::message;
    ASSERT_TRUE(historytest::writeLog(path(), {historytest::session(QDate(2024, 6, 3), QTime(22, 0)),
                                               message(QTime(23, 0), u"bob"_s, u"avant"_s),
                                               message(QTime(10, 0), u"bob"_s, u"trois jours plus tard"_s)}));
    TLogPosition position;
    LogReader reader(path(), QLocale(QLocale::French, QLocale::France));
    reader.setDateHint(QDateTime(QDate(2024, 6, 6), QTime(10, 0)));
    QList<TLogEntry> entries;
    ASSERT_TRUE(reader.read(position, 10, entries));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[1].time(), QDateTime(QDate(2024, 6, 6), QTime(10, 0)));
}

} // namespace
