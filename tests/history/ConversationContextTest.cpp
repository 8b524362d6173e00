/*
 * Checks ConversationContext::around, which returns the lines of a log surrounding a byte offset
 * and flags the line that holds it. SetUp writes one session line followed by twenty messages and
 * keeps the file's bytes. offsetOfLine derives expected positions from those bytes, so offsets are
 * compared with the file as actually encoded. The cases cover a window in the middle of the log,
 * windows clipped at either end, an offset beyond the file, a missing file and a line larger than
 * MaxBytes.
 */
#include "HistoryFixture.h"
#include "TestSupport.h"

#include <ConversationContext.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ContextTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QStringList lines{historytest::session(QDate(2024, 6, 3), QTime(20, 0))};
        for (int i = 1; i <= 20; ++i)
            lines += historytest::message(QTime(20, 0, i), u"Zoé"_s, u"ligne %1 été"_s.arg(i));
        ASSERT_TRUE(historytest::writeLog(path(), lines));
        // Read back after writing so offsets count the encoded bytes and the CR LF ends that
        // writeLog produced, not the QString characters.
        m_bytes = testsupport::readFile(path());
    }
    QString path() const { return m_dir.filePath(u"Zoé.log"_s); }
    // The byte position of line n (from 1).
    qint64 offsetOfLine(int n) const
    {
        qint64 at = 0;
        for (int i = 1; i < n; ++i)
            at = m_bytes.indexOf('\n', at) + 1;
        return at;
    }
    static QStringList texts(const QList<TContextLine> &lines)
    {
        QStringList all;
        for (const TContextLine &line : lines)
            all += line.text;
        return all;
    }

    QTemporaryDir m_dir;
    QByteArray m_bytes;
};

TEST_F(ContextTest, ShowsTheLinesAroundAndMarksTheFoundOne)
{
    const QList<TContextLine> lines = ConversationContext::around(path(), offsetOfLine(11), 3, 2);
    EXPECT_EQ(texts(lines),
              (QStringList{u"[20:00:07] Zoé> ligne 7 été"_s, u"[20:00:08] Zoé> ligne 8 été"_s,
                           u"[20:00:09] Zoé> ligne 9 été"_s, u"[20:00:10] Zoé> ligne 10 été"_s,
                           u"[20:00:11] Zoé> ligne 11 été"_s, u"[20:00:12] Zoé> ligne 12 été"_s}));
    ASSERT_EQ(lines.size(), 6);
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].target, i == 3);
        EXPECT_EQ(lines[i].offset, offsetOfLine(8 + i));
    }
}

TEST_F(ContextTest, StopsAtTheEdgesOfTheLog)
{
    const QList<TContextLine> first = ConversationContext::around(path(), offsetOfLine(2), 5, 1);
    EXPECT_EQ(texts(first),
              (QStringList{u"** Session démarrée le 03/06/2024 à 20:00:00 **"_s,
                           u"[20:00:01] Zoé> ligne 1 été"_s, u"[20:00:02] Zoé> ligne 2 été"_s}));
    EXPECT_TRUE(first[1].target);
    const QList<TContextLine> last = ConversationContext::around(path(), offsetOfLine(21), 1, 5);
    EXPECT_EQ(texts(last),
              (QStringList{u"[20:00:19] Zoé> ligne 19 été"_s, u"[20:00:20] Zoé> ligne 20 été"_s}));
    // A position past the end (the log changed since) shows its last lines.
    const QList<TContextLine> past = ConversationContext::around(path(), m_bytes.size() + 100, 1, 5);
    EXPECT_EQ(texts(past), QStringList{u"[20:00:20] Zoé> ligne 20 été"_s});
    // A file that cannot be read yields an empty list rather than an error.
    EXPECT_TRUE(ConversationContext::around(m_dir.filePath(u"absent.log"_s), 0, 3, 3).isEmpty());
}

TEST_F(ContextTest, AHugeLineCostsAtMostTheWindow)
{
    // The target line starts at "[10:00:01]" and is then padded with three windows' worth of 'a'
    // before its CR LF.
    QByteArray bytes = "[10:00:00] bob> avant\r\n[10:00:01] bob> ";
    const qint64 target = bytes.indexOf("[10:00:01]");
    bytes += QByteArray(ConversationContext::MaxBytes * 3, 'a') + "\r\n[10:00:02] bob> apres\r\n";
    ASSERT_TRUE(testsupport::writeFile(path(), bytes));
    const QList<TContextLine> lines = ConversationContext::around(path(), target, 2, 2);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].text, u"[10:00:00] bob> avant"_s);
    EXPECT_TRUE(lines[1].target);
    // The oversized target line comes back cut to the window's size, while the short line above it
    // is returned whole.
    EXPECT_LE(lines[1].text.size(), ConversationContext::MaxBytes);
    const qint64 after = bytes.indexOf("[10:00:02]");
    const QList<TContextLine> below = ConversationContext::around(path(), after, 1, 0);
    ASSERT_EQ(below.size(), 1); // the line above is longer than the window: left out
    EXPECT_EQ(below[0].text, u"[10:00:02] bob> apres"_s);
}

} // namespace
