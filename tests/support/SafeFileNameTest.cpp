/*
 * Checks that SafeFileName turns any user-supplied name into a single file name inside a given
 * folder. Each table case goes through fromName with a ".log" extension and is compared with the
 * expected name when one is given. It is then really appended to, under a fresh temporary folder,
 * to prove that exactly one file appears in "logs" and nothing beside it. Unsafe characters become
 * percent escapes, dots are escaped only when no extension follows, and over-long names are cut
 * under MaxNameBytes.
 */
#include "SafeFileName.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct NameCase {
    const char *label;
    QString name;
    QString expected; // the exact file name; empty: only the containment checks
};

// Lets googletest print only the label, so failure messages stay short even for the 5000-character
// names.
void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << c.label;
}

class SafeFileNameTest : public ::testing::TestWithParam<NameCase>
{
};

QString longName(int n, QChar ch)
{
    return QString(n, ch);
}

} // namespace

TEST_P(SafeFileNameTest, LogStaysDirectlyInsideItsFolder)
{
    const NameCase &c = GetParam();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString logs = root.filePath(u"logs"_s);
    ASSERT_TRUE(QDir().mkpath(logs));

    const QString file = SafeFileName::fromName(c.name, u".log"_s);
    if (!c.expected.isEmpty()) {
        EXPECT_EQ(file, c.expected);
    }
    EXPECT_FALSE(file.isEmpty());
    EXPECT_FALSE(file.contains(u'/'));
    EXPECT_NE(file, u"."_s);
    EXPECT_NE(file, u".."_s);
    // The limit applies to the name's bytes in the file system encoding, so each euro sign counts
    // for more than one byte.
    EXPECT_LE(QFile::encodeName(file).size(), SafeFileName::MaxNameBytes);

    // Writing the log creates exactly one plain file in the folder, and nothing beside it.
    const QString path = SafeFileName::pathInFolder(logs, c.name, u".log"_s);
    QFile log(path);
    ASSERT_TRUE(log.open(QIODevice::Append)) << qPrintable(path) << ": " << qPrintable(log.errorString());
    log.write("x\r\n");
    log.close();
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(logs).absolutePath());
    // Listing hidden entries too catches a stray dot file, such as one that could come from
    // "../../.bashrc".
    EXPECT_EQ(QDir(logs).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{file});
    // The root must hold only "logs", so no name may climb out of its folder.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"logs"_s});
}

// Slash, backslash, control characters, delete and byte 0x81 are written as '%' followed by two
// hex digits. Spaces and a literal "%41" pass through unchanged, and an empty name becomes "%".
// With the extension, "." gives "..log", which is neither "." nor "..".
INSTANTIATE_TEST_SUITE_P(
    HostileAndOrdinaryNames, SafeFileNameTest,
    ::testing::Values(
        NameCase{"Ordinary", u"Zorglub"_s, u"Zorglub.log"_s},
        NameCase{"OrdinaryWithAccentsAndSymbols", u"Amélie_[69]-{*}"_s, u"Amélie_[69]-{*}.log"_s},
        NameCase{"SpacesAndPercentKept", u" a b %41 "_s, u" a b %41 .log"_s},
        NameCase{"ParentPath", u"../../.bashrc"_s, u"..%2F..%2F.bashrc.log"_s},
        NameCase{"Slash", u"a/b"_s, u"a%2Fb.log"_s}, NameCase{"Backslash", u"a\\b"_s, u"a%5Cb.log"_s},
        NameCase{"DotDot", u".."_s, u"...log"_s}, NameCase{"Dot", u"."_s, u"..log"_s},
        NameCase{"Empty", QString(), u"%.log"_s}, NameCase{"Nul", u"a"_s + QChar(0) + u"b"_s, u"a%00b.log"_s},
        NameCase{"LineBreaksAndTab", u"a\r\n\tb"_s, u"a%0D%0A%09b.log"_s},
        NameCase{"Delete", u"a\x7f"_s, u"a%7F.log"_s},
        NameCase{"UndefinedCodePageByte", u"a"_s + QChar(0x81), u"a%81.log"_s},
        NameCase{"OnlySlashes", u"///"_s, u"%2F%2F%2F.log"_s},
        NameCase{"AbsolutePath", u"/etc/passwd"_s, u"%2Fetc%2Fpasswd.log"_s},
        // A leading ':' names a Qt resource to QDir and QFile: the log must still be a file of the folder.
        NameCase{"LeadingColonSmiley", u":-)Bob"_s, u":-)Bob.log"_s},
        NameCase{"OverLongAscii", longName(5000, u'a'), QString()},
        NameCase{"OverLongSlashes", longName(3000, u'/'), QString()},
        NameCase{"OverLongEuro", longName(300, QChar(0x20AC)), QString()},
        NameCase{"OverLongDots", longName(400, u'.'), QString()}),
    [](const ::testing::TestParamInfo<NameCase> &info) { return std::string(info.param.label); });

TEST(SafeFileName, WithoutExtensionDotsAreSubstituted)
{
    // Without an extension a bare dot name would be the folder itself or its parent, so each dot
    // becomes "%2E".
    EXPECT_EQ(SafeFileName::fromName(u"."_s), u"%2E"_s);
    EXPECT_EQ(SafeFileName::fromName(u".."_s), u"%2E%2E"_s);
    EXPECT_EQ(SafeFileName::fromName(QString()), u"%"_s);
}

TEST(SafeFileName, LongNamesAreCutButStayApart)
{
    // The two names share 400 'a's and differ only in their last character, so their shortened
    // forms must still differ.
    const QString a = longName(400, u'a') + u"1"_s;
    const QString b = longName(400, u'a') + u"2"_s;
    const QString fa = SafeFileName::fromName(a, u".log"_s);
    const QString fb = SafeFileName::fromName(b, u".log"_s);
    EXPECT_NE(fa, fb);
    EXPECT_TRUE(fa.endsWith(u".log"_s));
    EXPECT_TRUE(fa.startsWith(longName(200, u'a')));
    // The same input always gives the same shortened name.
    EXPECT_EQ(fa, SafeFileName::fromName(a, u".log"_s));
    // A substitute is never cut in the middle.
    const QString slashes = SafeFileName::fromName(longName(400, u'/'), u".log"_s);
    // The part before '~' is the kept prefix; it must consist of whole "%2F" escapes of three
    // characters each.
    const QString kept = slashes.left(slashes.indexOf(u'~'));
    EXPECT_FALSE(kept.isEmpty());
    EXPECT_EQ(kept, u"%2F"_s.repeated(kept.size() / 3));
}
