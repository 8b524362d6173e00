/*
 * Checks StartupSequence::extractScriptsArchive on a data folder. A leftover AZScripts_temp.zip is
 * unpacked over the Scripts tree and then deleted. An archive that cannot be read is only deleted.
 * With no archive, the call returns false and touches nothing.
 */
#include "StartupSequence.h"
#include "TestSupport.h"
#include "ZipFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(ScriptsArchiveTest, ExtractsIntoTheDataFolderAndDeletesTheArchive)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.filePath(u"data"_s);
    ASSERT_TRUE(testsupport::writeFile(data + u"/Scripts/Accueil/script.ini"_s, "ancien"));
    // The last two entries point outside the data folder, one by climbing with ".." and one by an
    // absolute path. Both must be skipped, while the real script still overwrites the old one and
    // the directory entry creates an empty folder.
    ASSERT_TRUE(zipfixture::writeZip(data + u"/AZScripts_temp.zip"_s,
                                     {{"Scripts/Accueil/script.ini", "[Script]\r\nNom=Accueil\r\n"},
                                      {"Scripts/Jeux/", {}},
                                      {"../evil", "x"},
                                      {"/tmp/orbelia-evil-absolu", "x"}}));
    EXPECT_TRUE(StartupSequence(data).extractScriptsArchive());
    EXPECT_EQ(testsupport::readFile(data + u"/Scripts/Accueil/script.ini"_s), "[Script]\r\nNom=Accueil\r\n");
    EXPECT_TRUE(QDir(data + u"/Scripts/Jeux"_s).exists());
    EXPECT_FALSE(QFile::exists(data + u"/AZScripts_temp.zip"_s));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"evil"_s)));
    EXPECT_FALSE(QFile::exists(u"/tmp/orbelia-evil-absolu"_s));
}

TEST(ScriptsArchiveTest, BrokenArchiveIsDeletedAndNothingElseChanges)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(testsupport::writeFile(dir.filePath(u"AZScripts_temp.zip"_s), "pas une archive"));
    // A corrupt archive still counts as handled, so the call returns true. Deleting the archive
    // leaves the folder empty.
    EXPECT_TRUE(StartupSequence(dir.path()).extractScriptsArchive());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(ScriptsArchiveTest, NoArchiveDoesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(StartupSequence(dir.path()).extractScriptsArchive());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

} // namespace
