/*
 * Tests MemoFile, which turns memo file bytes into text and back. decode is checked against a
 * table of byte inputs. write and read are checked in a temporary folder for a round trip, a
 * missing file, the size limit and a path that cannot be created. The table expects UTF-8 only
 * when the whole input is valid UTF-8, with or without a leading byte-order mark, and Windows-1252
 * otherwise. Both CR LF and a lone CR become a line feed.
 */
#include "MemoFile.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

struct DecodeCase {
    const char *name;
    QByteArray bytes;
    QString text;
};

// Lets gtest print the case name instead of dumping the byte array when a case fails.
void PrintTo(const DecodeCase &c, std::ostream *os)
{
    *os << c.name;
}

class MemoDecodeTest : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(MemoDecodeTest, Decodes)
{
    EXPECT_EQ(MemoFile::decode(GetParam().bytes), GetParam().text);
}

// The last argument names each generated test after its case, so a failure reads as
// Files/MemoDecodeTest.Decodes/TruncatedUtf8 rather than by index.
INSTANTIATE_TEST_SUITE_P(
    Files, MemoDecodeTest,
    ::testing::Values(DecodeCase{"Empty", QByteArray(), QString()},
                      DecodeCase{"Ascii", QByteArray("(^_^)\r\n /|\\ \r\n"), u"(^_^)\n /|\\ \n"_s},
                      DecodeCase{"Utf8", QByteArray("caf\xC3\xA9 \xE2\x82\xAC"), u"café €"_s},
                      DecodeCase{"Utf8WithMark", QByteArray("\xEF\xBB\xBF\xC3\xA9t\xC3\xA9"), u"été"_s},
                      DecodeCase{"Windows1252", QByteArray("caf\xE9 \x80 \x96"), u"café € –"_s},
                      // One invalid sequence makes the whole file Windows-1252.
                      DecodeCase{"MixedIsWindows1252", QByteArray("\xC3\xA9 \xE9"), u"Ã© é"_s},
                      DecodeCase{"TruncatedUtf8", QByteArray("ab\xE2\x82"), u"ab\u00E2\u201A"_s},
                      DecodeCase{"OutsideCodePage", QByteArray("\xE2\x98\xBA \xF0\x9F\x98\x80"), u"? ?"_s},
                      DecodeCase{"LoneCr", QByteArray("a\rb"), u"a\nb"_s}),
    [](const ::testing::TestParamInfo<DecodeCase> &info) { return std::string(info.param.name); });

TEST(MemoFile, WritesWindows1252WithCrLfAndReadsBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"dessin.txt"_s);
    QString error;
    ASSERT_TRUE(MemoFile::write(path, {u"été"_s, QString(), u"a\tb"_s}, error)) << error.toStdString();
    // The test expects one byte per accented letter and CR LF after each of the three lines, the
    // empty middle line and the last one included.
    EXPECT_EQ(testsupport::readFile(path), QByteArray("\xE9t\xE9\r\n\r\na\tb\r\n"));
    QString text;
    ASSERT_TRUE(MemoFile::read(path, text, error));
    // read turns each CR LF back into a single line feed, so the text ends with a line feed after
    // the last line.
    EXPECT_EQ(text, u"été\n\na\tb\n"_s);
}

TEST(MemoFile, MissingFileIsAnError)
{
    QTemporaryDir dir;
    QString text = u"kept"_s;
    QString error;
    EXPECT_FALSE(MemoFile::read(dir.filePath(u"absent.txt"_s), text, error));
    EXPECT_FALSE(error.isEmpty());
    // On failure read leaves the output string as it was, so a caller's memo survives a bad path.
    EXPECT_EQ(text, u"kept"_s);
}

TEST(MemoFile, HugeFileIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"gros.txt"_s);
    // kMaxBytes + 1 bytes is the smallest file the test expects read to refuse. The error message
    // must mention the size ("trop grand").
    ASSERT_TRUE(testsupport::writeFile(path, QByteArray(MemoFile::kMaxBytes + 1, 'x')));
    QString text;
    QString error;
    EXPECT_FALSE(MemoFile::read(path, text, error));
    EXPECT_TRUE(error.contains(u"trop grand"_s));
}

TEST(MemoFile, UnwritableFolderIsAnError)
{
    QTemporaryDir dir;
    QString error;
    // A path below a regular file cannot be created, even by root.
    const QString blocker = dir.filePath(u"fichier"_s);
    ASSERT_TRUE(testsupport::writeFile(blocker, "x"));
    EXPECT_FALSE(MemoFile::write(blocker + u"/dessous.txt"_s, {u"a"_s}, error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
