/*
 * Exercises ArchiveExtractor on zip files built by zipfixture::writeZip inside a temporary folder,
 * extracting into root/Skins with the archive kept beside root. Escapes therefore show up as files
 * outside the target when the tree is listed with filesUnder. The tests cover plain extraction and
 * overwriting, refused entries (climbing, absolute, link, protected), entry-count and total-size
 * limits that abort everything, unreadable archives, and the cleaning rules of safeRelativePath.
 */
#include "ArchiveExtractor.h"
#include "TestSupport.h"
#include "ZipFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using zipfixture::Entry;
using zipfixture::writeZip;

// Every file under a folder, relative to it.
QStringList filesUnder(const QString &folder)
{
    // Descends only into real folders. A link to a folder is listed as one name and not followed,
    // so a planted link shows up as "Skins/Bleu" rather than as its target's contents.
    // QDir::System makes broken links appear as well. The result is sorted, so comparisons do not
    // depend on directory order.
    QStringList out;
    QDir dir(folder);
    for (const QFileInfo &info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        if (info.isDir() && !info.isSymLink()) {
            for (const QString &sub : filesUnder(info.filePath()))
                out.append(info.fileName() + u'/' + sub);
        } else {
            out.append(info.fileName());
        }
    }
    out.sort();
    return out;
}

class ArchiveExtractorTest : public ::testing::Test
{
protected:
    // The target root/Skins is not created here, so the tests also cover extraction into a folder
    // that does not exist yet.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_target = m_dir.filePath(u"root/Skins"_s);
        m_zip = m_dir.filePath(u"skins.zip"_s);
    }
    // A path inside root but outside the target folder, used to place link targets that extraction
    // must not reach.
    QString outside(const QString &name) const { return m_dir.filePath(u"root/"_s + name); }

    QTemporaryDir m_dir;
    QString m_target;
    QString m_zip;
};

// The existing "old" file must be replaced. Folder entries, including the empty "Vide/", must
// become real folders. The CRLF content must come back byte for byte.
TEST_F(ArchiveExtractorTest, ExtractsFoldersAndFilesAndOverwrites)
{
    ASSERT_TRUE(testsupport::writeFile(m_target + u"/Bleu/skin.ini"_s, "old"));
    ASSERT_TRUE(writeZip(m_zip, {{"Bleu/", {}},
                                 {"Bleu/skin.ini", "[Skin]\r\nName=Bleu\r\n"},
                                 {"Bleu/images/fond.png", "PNG"},
                                 {"Vide/", {}}}));
    const auto result = ArchiveExtractor(m_zip).extractAll(m_target);
    EXPECT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_TRUE(result.refused.isEmpty());
    EXPECT_EQ(testsupport::readFile(m_target + u"/Bleu/skin.ini"_s), "[Skin]\r\nName=Bleu\r\n");
    EXPECT_EQ(testsupport::readFile(m_target + u"/Bleu/images/fond.png"_s), "PNG");
    EXPECT_TRUE(QFileInfo(m_target + u"/Vide"_s).isDir());
}

TEST_F(ArchiveExtractorTest, ClimbingAndAbsoluteEntriesWriteNothingOutsideTheFolder)
{
    const QString absolute = m_dir.filePath(u"absolu.txt"_s);
    // Six hostile names (a leading climb, a climb in the middle, a backslash climb, the absolute
    // temporary path, a backslash-rooted name and a drive letter) are each refused, yet the run
    // stays ok and only the plain entry is written.
    ASSERT_TRUE(writeZip(m_zip, {{"../evil", "x"},
                                 {"Bleu/../../evil2", "x"},
                                 {"..\\evil3", "x"},
                                 {QFile::encodeName(absolute), "x"},
                                 {"\\evil4", "x"},
                                 {"C:/evil5", "x"},
                                 {"Bleu/skin.ini", "ok"}}));
    const auto result = ArchiveExtractor(m_zip).extractAll(m_target);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.refused.size(), 6);
    EXPECT_EQ(result.extracted, QStringList{u"Bleu/skin.ini"_s});
    EXPECT_FALSE(QFile::exists(absolute));
    // Only the target folder exists beside the archive's root.
    EXPECT_EQ(filesUnder(m_dir.filePath(u"root"_s)), QStringList{u"Skins/Bleu/skin.ini"_s});
    // Listing the whole temporary folder proves that nothing landed beside the archive either.
    EXPECT_EQ(filesUnder(m_dir.path()), (QStringList{u"root/Skins/Bleu/skin.ini"_s, u"skins.zip"_s}));
}

TEST_F(ArchiveExtractorTest, SymbolicLinkEntriesAreRefused)
{
    // The third field marks the first entry as a link. After it is refused, "lien/fichier" gets an
    // ordinary folder named lien.
    ASSERT_TRUE(writeZip(m_zip, {{"lien", "/etc/passwd", true}, {"lien/fichier", "x"}}));
    const auto result = ArchiveExtractor(m_zip).extractAll(m_target);
    ASSERT_EQ(result.refused.size(), 1);
    EXPECT_EQ(result.refused[0].entry, u"lien"_s);
    EXPECT_FALSE(QFileInfo(m_target + u"/lien"_s).isSymLink());
    EXPECT_EQ(testsupport::readFile(m_target + u"/lien/fichier"_s), "x");
}

TEST_F(ArchiveExtractorTest, ExistingLinkInTheFolderIsNotFollowed)
{
    const QString elsewhere = outside(u"ailleurs"_s);
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QDir().mkpath(m_target));
    // A folder link and a link to a file that does not exist are planted in the target. If
    // cible.txt still does not exist afterwards, the dangling link was not written through.
    ASSERT_TRUE(QFile::link(elsewhere, m_target + u"/Bleu"_s));
    ASSERT_TRUE(QFile::link(outside(u"cible.txt"_s), m_target + u"/fichier.txt"_s));
    ASSERT_TRUE(writeZip(m_zip, {{"Bleu/skin.ini", "x"}, {"fichier.txt", "x"}}));
    const auto result = ArchiveExtractor(m_zip).extractAll(m_target);
    EXPECT_EQ(result.refused.size(), 2);
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
    EXPECT_FALSE(QFile::exists(outside(u"cible.txt"_s)));
}

TEST_F(ArchiveExtractorTest, NoFolderIsMadeThroughAnExistingLink)
{
    // The folders of an entry are made one by one inside the folder: a link already there must not
    // lead them elsewhere, even when the entry itself is then refused.
    const QString elsewhere = outside(u"ailleurs"_s);
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QDir().mkpath(m_target));
    ASSERT_TRUE(QFile::link(elsewhere, m_target + u"/Bleu"_s));
    ASSERT_TRUE(
        writeZip(m_zip, {{"Bleu/images/fond.png", "x"}, {"Bleu/vide/", {}}, {"Vert/images/a.png", "y"}}));
    const auto result = ArchiveExtractor(m_zip).extractAll(m_target);
    EXPECT_EQ(result.refused.size(), 2);
    EXPECT_EQ(result.extracted, QStringList{u"Vert/images/a.png"_s});
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
    // Both Bleu entries are refused, the folder-only one included, and Vert is extracted normally.
    // Bleu is listed as one name because filesUnder does not follow the link.
    EXPECT_EQ(filesUnder(m_dir.filePath(u"root"_s)),
              (QStringList{u"Skins/Bleu"_s, u"Skins/Vert/images/a.png"_s}));
}

TEST_F(ArchiveExtractorTest, ProtectedFileIsNotOverwritten)
{
    const QString program = m_target + u"/orbelia"_s;
    ASSERT_TRUE(testsupport::writeFile(program, "programme"));
    ASSERT_TRUE(writeZip(m_zip, {{"orbelia", "remplacé"}, {"./Scripts/script.ini", "ok"}}));
    ArchiveExtractor extractor(m_zip);
    // Protected files are given as full paths. The entry "./Scripts/script.ini" is cleaned and
    // still extracted beside the refused one.
    extractor.setProtectedFiles({program});
    const auto result = extractor.extractAll(m_target);
    ASSERT_EQ(result.refused.size(), 1);
    EXPECT_EQ(result.refused[0].entry, u"orbelia"_s);
    EXPECT_EQ(testsupport::readFile(program), "programme");
    EXPECT_EQ(testsupport::readFile(m_target + u"/Scripts/script.ini"_s), "ok");
}

TEST_F(ArchiveExtractorTest, TooManyEntriesExtractNothing)
{
    ASSERT_TRUE(writeZip(m_zip, {{"a", "1"}, {"b", "2"}, {"c", "3"}}));
    ArchiveExtractor extractor(m_zip);
    extractor.setMaxEntries(2);
    const auto result = extractor.extractAll(m_target);
    EXPECT_FALSE(result.ok());
    // Three entries against a limit of 2 fail the whole run before anything is written. opened
    // stays true, which separates this from an unreadable archive.
    EXPECT_TRUE(result.opened);
    EXPECT_TRUE(filesUnder(m_target).isEmpty());
}

TEST_F(ArchiveExtractorTest, OversizedArchiveExtractsNothing)
{
    // A megabyte of zeros compresses to a few kilobytes: the limit is on the extracted size.
    ASSERT_TRUE(writeZip(m_zip, {{"petit", "1"}, {"bombe", QByteArray(1024 * 1024, '\0')}}));
    ArchiveExtractor extractor(m_zip);
    // A 1 MiB entry against a 64 KiB limit makes even the small entry stay unwritten.
    extractor.setMaxTotalBytes(64 * 1024);
    const auto result = extractor.extractAll(m_target);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(filesUnder(m_target).isEmpty());
}

struct BrokenCase {
    const char *name;
    // A default QByteArray is null and writes no file, while QByteArray("") is non-null and writes
    // an empty one.
    QByteArray bytes; // null: the file does not exist
};

// Gives gtest the case name to print instead of the raw bytes.
void PrintTo(const BrokenCase &c, std::ostream *os)
{
    *os << c.name;
}

class BrokenArchiveTest : public ::testing::TestWithParam<BrokenCase>
{
};

TEST_P(BrokenArchiveTest, ReportsAnErrorAndWritesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString zip = dir.filePath(u"skins.zip"_s);
    if (!GetParam().bytes.isNull()) {
        ASSERT_TRUE(testsupport::writeFile(zip, GetParam().bytes));
    }
    const auto result = ArchiveExtractor(zip).extractAll(dir.filePath(u"Skins"_s));
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(result.extracted.isEmpty());
}

// A real two-entry archive cut in half. The zip format's central directory sits at the end, so it
// is lost. The temporary folder is removed on return and only the bytes remain.
QByteArray truncatedArchive()
{
    QTemporaryDir dir;
    const QString zip = dir.filePath(u"t.zip"_s);
    writeZip(zip, {{"Bleu/skin.ini", QByteArray(4000, 'a')}, {"Bleu/style.qss", "QWidget {}"}});
    const QByteArray bytes = testsupport::readFile(zip);
    return bytes.left(bytes.size() / 2);
}

// The last argument names each instance after its case, for example
// Archives/BrokenArchiveTest.ReportsAnErrorAndWritesNothing/Html.
INSTANTIATE_TEST_SUITE_P(Archives, BrokenArchiveTest,
                         ::testing::Values(BrokenCase{"Missing", QByteArray()},
                                           BrokenCase{"Empty", QByteArray("")},
                                           BrokenCase{"Html", QByteArray("<html>Erreur 404</html>")},
                                           BrokenCase{"Truncated", truncatedArchive()}),
                         [](const auto &info) { return std::string(info.param.name); });

struct NameCase {
    const char *name;
    QString entry;
    QString expected; // empty: refused
};

void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << c.name;
}

class EntryNameTest : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(EntryNameTest, CleansOrRefuses)
{
    QString reason;
    EXPECT_EQ(ArchiveExtractor::safeRelativePath(GetParam().entry, &reason), GetParam().expected);
    // A reason must be filled exactly when the name is refused and must stay empty when it is
    // accepted.
    EXPECT_EQ(reason.isEmpty(), !GetParam().expected.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Names, EntryNameTest,
    ::testing::Values(
        NameCase{"Plain", u"Bleu/skin.ini"_s, u"Bleu/skin.ini"_s}, NameCase{"Folder", u"Bleu/"_s, u"Bleu"_s},
        NameCase{"Backslashes", u"Bleu\\images\\a.png"_s, u"Bleu/images/a.png"_s},
        NameCase{"DotsAndDoubleSlashes", u"./Bleu//./a"_s, u"Bleu/a"_s},
        NameCase{"DotDotInsideName", u"Bleu/a..b"_s, u"Bleu/a..b"_s}, NameCase{"Empty", QString(), QString()},
        NameCase{"OnlyDot", u"./"_s, QString()}, NameCase{"Climb", u"../evil"_s, QString()},
        NameCase{"ClimbInside", u"a/../b"_s, QString()},
        NameCase{"BackslashClimb", u"a\\..\\..\\b"_s, QString()},
        NameCase{"Absolute", u"/etc/passwd"_s, QString()},
        NameCase{"AbsoluteBackslash", u"\\evil"_s, QString()}, NameCase{"Drive", u"c:evil"_s, QString()},
        NameCase{"ControlCharacter", u"a\nb"_s, QString()},
        NameCase{"Nul", QString(QChar(u'a')) + QChar(0) + u"b"_s, QString()}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
