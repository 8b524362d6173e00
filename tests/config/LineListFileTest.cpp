/*
 * Tests LineListFile, a list of one text entry per line stored in Windows-1252 with CRLF line
 * ends. A parameterised suite feeds raw byte files through load() and compares the entries. The
 * fixture tests then cover saving, refusing entries that could not survive a round trip, matching
 * with or without case, removal, lookup in the data folder, and refused writes. Each test works in
 * its own QTemporaryDir. The static error handler is set only around the call under test.
 */
#include "LineListFile.h"
#include "DataFolder.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One parse scenario: the raw file bytes and the entries load() must produce. The label also
// becomes the test name.
struct ParseCase {
    const char *label;
    QByteArray bytes;
    QStringList entries;
};

// Lets gtest print only the label for a failing case, rather than a dump of the struct's bytes.
void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << c.label;
}

class LineListParseTest : public ::testing::TestWithParam<ParseCase>
{
};

class LineListFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const QString &name = u"BANS.qel"_s) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_P(LineListParseTest, ReadsEntries)
{
    const ParseCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The name uses mixed case, but the test opens it directly by that same path, so case lookup
    // plays no part here.
    const QString file = dir.filePath(u"AntiSpam.QEL"_s);
    ASSERT_TRUE(testsupport::writeFile(file, c.bytes));
    LineListFile list(file);
    ASSERT_TRUE(list.load());
    EXPECT_EQ(list.entries(), c.entries);
}

// The name generator turns each label into the test name, so labels must be unique and contain
// only identifier characters.
INSTANTIATE_TEST_SUITE_P(
    Files, LineListParseTest,
    ::testing::Values(ParseCase{"Empty", QByteArray(), {}},
                      ParseCase{"CrLf", "bob\r\nAlice\r\n", {u"bob"_s, u"Alice"_s}},
                      ParseCase{"NoFinalLineEnd", "bob\r\nAlice", {u"bob"_s, u"Alice"_s}},
                      ParseCase{"LfOnly", "bob\nAlice\n", {u"bob"_s, u"Alice"_s}},
                      ParseCase{"LoneCr", "bob\rAlice\r", {u"bob"_s, u"Alice"_s}},
                      ParseCase{"EmptyAndBlankLinesDropped",
                                "\r\n\r\nbob\r\n  \r\n\t\r\n\r\nAlice\r\n\r\n",
                                {u"bob"_s, u"Alice"_s}},
                      ParseCase{"InnerBlanksKept", " *casino* \r\n", {u" *casino* "_s}},
                      ParseCase{"Windows1252", "\xC9lo\xEFse\r\n\x80uro\r\n", {u"Éloïse"_s, u"€uro"_s}},
                      ParseCase{"TruncatedCr", "bob\r", {u"bob"_s}}),
    [](const ::testing::TestParamInfo<ParseCase> &info) { return std::string(info.param.label); });

TEST_F(LineListFileTest, MissingFileIsAnEmptyList)
{
    LineListFile list(path());
    // An absent file counts as a successful load of an empty list, with no error text.
    EXPECT_TRUE(list.load());
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(list.lastError().isEmpty());
}

TEST_F(LineListFileTest, SavesCrLfWindows1252AndReadsBack)
{
    LineListFile list(path());
    ASSERT_TRUE(list.add(u"Éloïse"_s));
    ASSERT_TRUE(list.add(u"*casino*"_s));
    ASSERT_TRUE(list.add(u"日本"_s)); // outside the code page
    ASSERT_TRUE(list.save());
    EXPECT_EQ(testsupport::readFile(path()), QByteArray("\xC9lo\xEFse\r\n*casino*\r\n??\r\n"));
    LineListFile again(path());
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.entries(), (QStringList{u"Éloïse"_s, u"*casino*"_s, u"??"_s}));
}

TEST_F(LineListFileTest, EmptyListSavesAnEmptyFile)
{
    LineListFile list(path());
    ASSERT_TRUE(list.save());
    // Saving an empty list still creates the file, with zero bytes.
    EXPECT_TRUE(QFile::exists(path()));
    EXPECT_EQ(testsupport::readFile(path()), QByteArray());
}

TEST_F(LineListFileTest, EntriesThatWouldBreakTheFileAreRefused)
{
    LineListFile list(path());
    // Empty or all-blank entries, and entries holding a line break, are refused: on reload they
    // would be dropped or split into several lines.
    EXPECT_FALSE(list.add(QString()));
    EXPECT_FALSE(list.add(u"   "_s));
    EXPECT_FALSE(list.add(u"bob\r\nalice"_s));
    EXPECT_FALSE(list.add(u"bob\n"_s));
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(LineListFileTest, ContainsExactlyOrWithoutCase)
{
    LineListFile list(path());
    ASSERT_TRUE(list.add(u"Élodie"_s));
    EXPECT_TRUE(list.contains(u"Élodie"_s, Qt::CaseSensitive));
    EXPECT_FALSE(list.contains(u"élodie"_s, Qt::CaseSensitive));
    // Without case, É and é compare equal, but É and E do not, since accents are not stripped. A
    // prefix such as "Élodi" is not a match.
    EXPECT_TRUE(list.contains(u"éLODIE"_s, Qt::CaseInsensitive));
    EXPECT_FALSE(list.contains(u"Elodie"_s, Qt::CaseInsensitive));
    EXPECT_FALSE(list.contains(u"Élodi"_s, Qt::CaseInsensitive));
    // addUnique refuses when an equal entry exists under the given case rule. With case it sees
    // "ÉLODIE" as new, which brings the count to 2.
    EXPECT_FALSE(list.addUnique(u"ÉLODIE"_s, Qt::CaseInsensitive));
    EXPECT_TRUE(list.addUnique(u"ÉLODIE"_s, Qt::CaseSensitive));
    EXPECT_EQ(list.count(), 2);
}

TEST_F(LineListFileTest, RemoveTakesEveryMatchAndLeavesOthers)
{
    LineListFile list(path());
    for (const QString &e : {u"bob"_s, u"Alice"_s, u"BOB"_s, u"bobby"_s})
        ASSERT_TRUE(list.add(e));
    // Matching is on whole entries, so "bobby" is never removed. "BOB" differs in case here, so
    // only "bob" goes.
    EXPECT_EQ(list.remove(u"bob"_s, Qt::CaseSensitive), 1);
    EXPECT_EQ(list.entries(), (QStringList{u"Alice"_s, u"BOB"_s, u"bobby"_s}));
    EXPECT_EQ(list.remove(u"Bob"_s, Qt::CaseInsensitive), 1);
    // The return value is the number of entries removed; 0 means none matched.
    EXPECT_EQ(list.remove(u"nobody"_s, Qt::CaseInsensitive), 0);
    EXPECT_EQ(list.entries(), (QStringList{u"Alice"_s, u"bobby"_s}));
}

TEST_F(LineListFileTest, RemovingAnAbsentEntryLeavesTheFileUnchanged)
{
    ASSERT_TRUE(testsupport::writeFile(path(), "bob\r\n\r\nalice\r\n"));
    LineListFile list(path());
    ASSERT_TRUE(list.load());
    EXPECT_EQ(list.remove(u"carol"_s, Qt::CaseInsensitive), 0);
    // With nothing removed, the file is not rewritten, so even the blank line that load() skipped
    // remains.
    EXPECT_EQ(testsupport::readFile(path()), QByteArray("bob\r\n\r\nalice\r\n"));
}

TEST_F(LineListFileTest, FoundInTheDataFolderWithoutRegardToCase)
{
    ASSERT_TRUE(testsupport::writeFile(path(u"antispam.qel"_s), "*viagra*\r\n"));
    const QString before = DataFolder::path();
    DataFolder::setPath(m_dir.path());
    // The data folder is set back right after this call, and the list keeps working. That shows
    // the file is resolved when the list is built.
    LineListFile list = LineListFile::inDataFolder(u"AntiSpam.QEL"_s);
    DataFolder::setPath(before);
    ASSERT_TRUE(list.load());
    EXPECT_EQ(list.entries(), QStringList{u"*viagra*"_s});
    ASSERT_TRUE(list.add(u"*casino*"_s));
    ASSERT_TRUE(list.save());
    // The save goes to the existing lower-case file, and no file with the requested spelling is
    // created.
    EXPECT_EQ(testsupport::readFile(path(u"antispam.qel"_s)), QByteArray("*viagra*\r\n*casino*\r\n"));
    EXPECT_FALSE(QFile::exists(path(u"AntiSpam.QEL"_s)));
}

TEST_F(LineListFileTest, RefusedWriteNamesTheFileAndKeepsTheList)
{
    // The folder of the file is a plain file: no one, root included, can write there.
    ASSERT_TRUE(testsupport::writeFile(path(u"notafolder"_s), "x"));
    const QString file = path(u"notafolder"_s) + u"/BANS.qel"_s;
    QString reported;
    LineListFile::setErrorHandler([&](const QString &f, const QString &) { reported = f; });
    LineListFile list(file);
    ASSERT_TRUE(list.add(u"bob"_s));
    const bool saved = list.save();
    LineListFile::setErrorHandler(nullptr);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(list.lastError().contains(file));
    // The message is in French and starts with this phrase.
    EXPECT_TRUE(list.lastError().startsWith(u"Impossible d'écrire"_s));
    EXPECT_EQ(reported, file);
    // The in-memory entries survive a failed save.
    EXPECT_EQ(list.entries(), QStringList{u"bob"_s});
}

TEST_F(LineListFileTest, SaveReplacesTheWholeFileAndLeavesNoTemporary)
{
    ASSERT_TRUE(testsupport::writeFile(path(), "old\r\n"));
    LineListFile list(path());
    ASSERT_TRUE(list.load());
    ASSERT_TRUE(list.add(u"new"_s));
    ASSERT_TRUE(list.save());
    EXPECT_EQ(testsupport::readFile(path()), QByteArray("old\r\nnew\r\n"));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"BANS.qel"_s});
}
