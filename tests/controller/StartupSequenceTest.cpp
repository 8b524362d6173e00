/*
 * Tests the startup steps against a temporary folder: creating the working folders and empty list
 * files, installing the default sounds, and scanning skins. Each fixture test builds a
 * StartupSequence on its own fresh folder, so a call sees only what that test wrote before it. The
 * expectations show three rules. Existing entries are found whatever their case. Default sounds go
 * only into a folder with no wav file. The skin menu is the folders found, placed between two
 * fixed items at the front and one at the end. The wave header and chooseSkin tests need no
 * folder.
 */
#include "StartupSequence.h"
#include "DefaultSounds.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

class StartupSequenceTest : public ::testing::Test
{
protected:
    // With an invalid temporary folder every path below would point nowhere, so the test stops
    // here.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

TEST_F(StartupSequenceTest, FirstRunCreatesFoldersAndEmptyListFiles)
{
    // On a fresh folder every entry is new, so each folder must exist afterwards and each list
    // file must exist with zero bytes.
    const StartupSequence s(m_dir.path());
    s.createFolders();
    s.createListFiles();
    for (const QString &folder : {u"logs"_s, u"Skins"_s, u"Downloads"_s, u"Scripts"_s})
        EXPECT_TRUE(QFileInfo(path(folder)).isDir()) << folder.toStdString();
    for (const QString &file : {u"BANS.QEL"_s, u"RECRAPIDE.QEL"_s, u"NOTIFY.QEL"_s, u"AntiSpam.QEL"_s}) {
        EXPECT_TRUE(QFileInfo(path(file)).isFile()) << file.toStdString();
        EXPECT_EQ(QFileInfo(path(file)).size(), 0);
    }
}

TEST_F(StartupSequenceTest, ExistingEntriesAreLeftAlone)
{
    // The list file is written in lower case and the log folder in upper case, unlike the
    // spellings the startup steps create.
    ASSERT_TRUE(testsupport::writeFile(path(u"bans.qel"_s), "Troll\r\n"));
    ASSERT_TRUE(testsupport::writeFile(path(u"LOGS/ancien.log"_s), "x"));
    const StartupSequence s(m_dir.path());
    s.createFolders();
    s.createListFiles();
    // Spelt in another case, they are the same entries.
    EXPECT_EQ(testsupport::readFile(path(u"bans.qel"_s)), QByteArray("Troll\r\n"));
    EXPECT_FALSE(QFileInfo::exists(path(u"BANS.QEL"_s)));
    EXPECT_FALSE(QFileInfo::exists(path(u"logs"_s)));
    EXPECT_TRUE(QFileInfo::exists(path(u"LOGS/ancien.log"_s)));
}

TEST_F(StartupSequenceTest, SoundsAreInstalledOnlyIntoAFolderWithoutWav)
{
    // Before installing, the sound list is empty. The install returns how many files it wrote,
    // which must equal the number of built-in sounds.
    const StartupSequence s(m_dir.path());
    EXPECT_TRUE(s.soundList().isEmpty());
    EXPECT_EQ(s.installDefaultSounds(), static_cast<int>(DefaultSounds::all().size()));
    const QStringList sounds = s.soundList();
    EXPECT_TRUE(sounds.contains(u"Boink.wav"_s));
    // The listed names come back in alphabetical order.
    EXPECT_EQ(sounds,
              (QStringList{u"Bip.wav"_s, u"Boink.wav"_s, u"Carillon.wav"_s, u"Ding.wav"_s, u"Pop.wav"_s}));
    // A second run writes nothing.
    EXPECT_EQ(s.installDefaultSounds(), 0);
}

TEST_F(StartupSequenceTest, UsersOwnSoundsAreKept)
{
    // The user's file ends in upper-case .WAV, yet it still counts as a wav. The folder is taken
    // as already set up, and nothing is added.
    ASSERT_TRUE(testsupport::writeFile(path(u"sons/Perso.WAV"_s), "RIFF"));
    const StartupSequence s(m_dir.path());
    EXPECT_EQ(s.installDefaultSounds(), 0);
    EXPECT_EQ(s.soundList(), QStringList{u"Perso.WAV"_s});
}

TEST(DefaultSoundsTest, EveryFileIsAWellFormedPcmWave)
{
    // The offsets are those of the 44-byte PCM wave header. The size at 4 counts every byte after
    // the first 8. The format code is at 20 and the sample rate at 24. The "data" tag is at 36,
    // and the length at 40 counts every byte after the header.
    for (const DefaultSounds::Sound &sound : DefaultSounds::all()) {
        const QByteArray wav = DefaultSounds::wav(sound.kind);
        ASSERT_GT(wav.size(), 44) << sound.fileName.toStdString();
        EXPECT_EQ(wav.left(4), QByteArray("RIFF"));
        EXPECT_EQ(wav.mid(8, 8), QByteArray("WAVEfmt "));
        EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 4), static_cast<quint32>(wav.size() - 8));
        EXPECT_EQ(qFromLittleEndian<quint16>(wav.constData() + 20), 1); // PCM
        EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 24),
                  static_cast<quint32>(DefaultSounds::SampleRate));
        EXPECT_EQ(wav.mid(36, 4), QByteArray("data"));
        EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 40), static_cast<quint32>(wav.size() - 44));
    }
}

TEST_F(StartupSequenceTest, SkinsScanListsEveryFolderAtAnyDepth)
{
    // Creates Skins/Blue and Skins/Blue/images. The scan goes down into Blue, so both folders are
    // found.
    ASSERT_TRUE(QDir().mkpath(path(u"Skins/Blue/images"_s)));
    ASSERT_TRUE(testsupport::writeFile(path(u"Skins/Blue/skin.ini"_s), "[Skin]\r\n"));
    const StartupSequence s(m_dir.path());
    const QStringList folders = s.scanSkins();
    ASSERT_EQ(folders.size(), 2);
    // Captions are the fixed "Sans" and "MacPC", then each found folder by its last name, then
    // "Nuit". With two folders that makes five items.
    const QStringList captions = StartupSequence::skinCaptions(folders);
    EXPECT_EQ(captions, (QStringList{u"Sans"_s, u"MacPC"_s, u"Blue"_s, u"images"_s, u"Nuit"_s}));
    // "images" is looked for directly inside Skins, not inside Blue.
    EXPECT_EQ(s.skinFile(captions, 3), QDir(m_dir.path()).filePath(u"Skins/images/skin.ini"_s));
    // A folder caption maps to Skins/<caption>/skin.ini. The fixed items at 0, 1 and 4 and the
    // index 5 past the end all give an empty path.
    EXPECT_EQ(s.skinFile(captions, 2), QDir(m_dir.path()).filePath(u"Skins/Blue/skin.ini"_s));
    EXPECT_TRUE(s.skinFile(captions, 0).isEmpty());
    EXPECT_TRUE(s.skinFile(captions, 1).isEmpty());
    EXPECT_TRUE(s.skinFile(captions, 4).isEmpty()) << "the built-in dark skin has no file";
    EXPECT_TRUE(StartupSequence::isDarkSkin(captions, 4));
    EXPECT_TRUE(s.skinFile(captions, 5).isEmpty());
}

TEST_F(StartupSequenceTest, MissingSkinsFolderGivesTheTwoFixedItems)
{
    // Without a Skins folder the scan is empty, and the menu keeps only its three fixed items.
    const StartupSequence s(m_dir.path());
    EXPECT_TRUE(s.scanSkins().isEmpty());
    EXPECT_EQ(StartupSequence::skinCaptions({}), (QStringList{u"Sans"_s, u"MacPC"_s, u"Nuit"_s}));
}

TEST(SkinChoiceTest, StoredIndexOutsideTheMenuFallsBackToTheBuiltInSkin)
{
    // chooseSkin(stored, folderCount) keeps an index from 0 to folderCount + 2, the last being the
    // dark skin. Any other index becomes 1. With two folders, 4 is kept, while 5 and -5 fall back
    // to 1.
    EXPECT_EQ(StartupSequence::chooseSkin(1, 0), 1);
    EXPECT_EQ(StartupSequence::chooseSkin(0, 0), 0);
    EXPECT_EQ(StartupSequence::chooseSkin(2, 0), 2) << "the built-in dark skin";
    EXPECT_EQ(StartupSequence::chooseSkin(3, 0), 1);
    EXPECT_EQ(StartupSequence::chooseSkin(3, 2), 3);
    EXPECT_EQ(StartupSequence::chooseSkin(4, 2), 4) << "the built-in dark skin";
    EXPECT_EQ(StartupSequence::chooseSkin(5, 2), 1);
    EXPECT_EQ(StartupSequence::chooseSkin(-5, 2), 1);
}

} // namespace
