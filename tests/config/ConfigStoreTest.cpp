/*
 * Checks ConfigStore against a config.qel file in a fresh temporary folder: the defaults when the
 * file is missing, how malformed and out-of-range values are read, which keys a save writes and
 * which it leaves as stored, and that the file is found whatever the case of its name. The last
 * test covers SoundChoices, which lists the .wav files of the SONS folder and keeps a sound for
 * each correspondent.
 */
#include "ConfigStore.h"
#include "IniFile.h"
#include "SoundChoices.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ConfigStoreTest : public ::testing::Test
{
protected:
    // If the temporary folder cannot be made, every path the test builds would be meaningless, so
    // the test stops here.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // The default is the file ConfigStore reads inside the folder it is given.
    QString file(const QString &name = u"config.qel"_s) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

// A complete record whose preferences differ from the defaults (Verdana rather than Tahoma, for
// example), saved by tests that only need some filled record.
TConfig fullSave()
{
    TConfig v;
    v.DefColor = 3;
    v.DefTaille = 2;
    v.Police = u"Verdana"_s;
    v.Image = QString();
    v.TimeOccupe = 12;
    v.AdrIDV2 = u"login.example"_s;
    v.PortID = u"8080"_s;
    v.F[0] = u"Salut tout le monde"_s;
    v.RepType = 2;
    v.RepMsgGeneral = u"Je suis absent"_s;
    v.RepPerso = {u"alice"_s, u"bob"_s};
    return v;
}

} // namespace

TEST_F(ConfigStoreTest, NoFileGivesEveryDefault)
{
    ConfigStore store(m_dir.path());
    store.LoadConfig();
    const TConfig &c = store.config();
    EXPECT_FALSE(c.Show);
    EXPECT_EQ(c.DefColor, 0);
    EXPECT_EQ(c.DefTaille, 1);
    EXPECT_EQ(c.TimeOccupe, 31);
    EXPECT_EQ(c.Police, u"Tahoma"_s);
    EXPECT_EQ(c.PortChat, u"6666"_s);
    // The service's hosts default to the local orbelia-server.
    EXPECT_EQ(c.AdrIDV2, u"127.0.0.1"_s);
    EXPECT_EQ(c.PortID, u"18080"_s);
    EXPECT_EQ(c.Hosts.PortEditeur, 18081);
    // Every listed switch defaults to on; DoNothing is the one switch checked here that defaults
    // to off.
    for (bool flag : {c.AfficheFiltre, c.Revenge, c.ListPerm, c.AfficheHeure, c.AfficheLog, c.EnregistreLog,
                      c.EnregistreLogSalons, c.AfficheMSN, c.AfficheORBE, c.NotifPrive, c.NotifMention,
                      c.NotifAmis, c.NotifMail, c.Orthographe})
        EXPECT_TRUE(flag);
    EXPECT_FALSE(c.DoNothing);
    for (const QString &phrase : c.F)
        EXPECT_TRUE(phrase.isEmpty());
    EXPECT_TRUE(c.RepMsgGeneral.isEmpty());
    EXPECT_TRUE(c.RepPerso.isEmpty());
    // Loading alone never creates the file.
    EXPECT_FALSE(QFile::exists(file()));
}

TEST_F(ConfigStoreTest, WidthCutsHexadecimalAndMalformedValues)
{
    // The expectations show each value cut to its width before it is parsed: PortID keeps five
    // characters (12345), ProxyVersion two (4A), and 0x1E reads as hexadecimal 30; DefTaille=abc
    // falls back to the default 1.
    ASSERT_TRUE(testsupport::writeFile(file(), "[Connexion]\r\nPortID=123456\r\nProxyVersion=4AB\r\n"
                                               "[General]\r\nTimeOccupe=0x1E\r\nDefTaille=abc\r\n"));
    ConfigStore store(m_dir.path());
    store.LoadConfig();
    EXPECT_EQ(store.config().PortID, u"12345"_s);
    EXPECT_EQ(store.config().ProxyVersion, u"4A"_s);
    EXPECT_EQ(store.config().TimeOccupe, 30);
    EXPECT_EQ(store.config().DefTaille, 1);

    // A non-number TimeOccupe gives the default 31 rather than the 30 of the previous load, so a
    // reload keeps no stale value.
    ASSERT_TRUE(testsupport::writeFile(file(), "[General]\r\nTimeOccupe=abc\r\n"));
    store.LoadConfig();
    EXPECT_EQ(store.config().TimeOccupe, 31);
}

// The messages a conversation view holds: [General] MaxLignesVue, 5,000 by default, kept within
// bounds that leave the view usable and its memory bounded.
TEST_F(ConfigStoreTest, ViewSizeOfTheConversations)
{
    struct Case {
        QByteArray stored; // empty: no key
        int expected;
    };
    // No key and a non-number give the default 5000, a value within bounds is kept, and 12, -5 and
    // 99999999 are clamped to TConfig's minimum or upper limit.
    for (const Case &c : {Case{"", 5000}, Case{"2000", 2000}, Case{"12", TConfig::MinLignesVue},
                          Case{"99999999", TConfig::MaxLignesVueLimit}, Case{"-5", TConfig::MinLignesVue},
                          Case{"beaucoup", 5000}}) {
        // With no key the file still has a [General] section, so the case tests a missing key
        // rather than a missing file.
        const QByteArray ini = c.stored.isEmpty() ? QByteArray("[General]\r\nDefColor=1\r\n")
                                                  : "[General]\r\nMaxLignesVue=" + c.stored + "\r\n";
        ASSERT_TRUE(testsupport::writeFile(file(), ini));
        ConfigStore store(m_dir.path());
        store.LoadConfig();
        // The stored text is printed with a failure to tell the cases apart.
        EXPECT_EQ(store.config().MaxLignesVue, c.expected) << c.stored.constData();
    }
}

TEST_F(ConfigStoreTest, RepPersoKeepsLineOrderAndIsRenumberedOnSave)
{
    // Keys 0 and 5 leave a gap; the list follows the order of the lines, not the numbers.
    ASSERT_TRUE(testsupport::writeFile(file(), "[RepPerso]\r\n0=alice\r\n5=bob\r\n"));
    ConfigStore store(m_dir.path());
    store.LoadConfig();
    EXPECT_EQ(store.config().RepPerso, (QStringList{u"alice"_s, u"bob"_s}));

    TConfig v = fullSave();
    v.RepPerso = store.config().RepPerso;
    // The save renumbers the keys from 0 in list order, closing the gap.
    ASSERT_TRUE(store.SaveConfig(v));
    const IniFile ini(file());
    EXPECT_EQ(ini.readSectionValues(u"RepPerso"_s), (QStringList{u"0=alice"_s, u"1=bob"_s}));
}

// The save writes the preferences of the record; what the preferences dialog does not edit (the chat
// server, Show, the hosts of [Serveurs]) stays as stored, whatever the record holds. A list item the
// dialog leaves unselected keeps its stored value through Preferences::ToConfig (PreferencesTest).
TEST_F(ConfigStoreTest, SaveWritesThePreferencesAndLeavesTheChatServerUntouched)
{
    // Each section the dialog does not edit gets a stored value that the record then changes, so
    // the checks can tell whether the save wrote it.
    ASSERT_TRUE(testsupport::writeFile(file(), "[Debug]\r\nShow=1\r\n"
                                               "[General]\r\nDefColor=7\r\nDefTaille=3\r\nTimeOccupe=9\r\n"
                                               "[Connexion]\r\nAdrChat=chat.lan\r\nPortChat=7000\r\n"
                                               "[Repondeur]\r\nRepType=1\r\n"
                                               "[Serveurs]\r\nAdrWeb=web.lan\r\nPortEditeur=9000\r\n"));
    ConfigStore store(m_dir.path());
    store.LoadConfig();
    TConfig v = store.config();
    v.AfficheMSN = false;
    v.Police = u"Verdana"_s;
    v.F[0] = u"Salut tout le monde"_s;
    v.Show = false;
    v.AdrChat = u"autre.lan"_s;
    v.PortChat = u"1"_s;
    v.Hosts.AdrWeb = u"autre.lan"_s;
    v.Hosts.PortEditeur = 1;
    ASSERT_TRUE(store.SaveConfig(v));
    const TConfig &c = store.config();
    EXPECT_EQ(c.DefColor, 7);
    EXPECT_EQ(c.DefTaille, 3);
    EXPECT_EQ(c.TimeOccupe, 9);
    EXPECT_EQ(c.RepType, 1);
    EXPECT_FALSE(c.AfficheMSN);
    EXPECT_EQ(c.Police, u"Verdana"_s);
    EXPECT_EQ(c.F[0], u"Salut tout le monde"_s);
    // Show, the chat server and the [Serveurs] hosts come back as stored, although v changed every
    // one of them.
    EXPECT_TRUE(c.Show);
    EXPECT_EQ(c.AdrChat, u"chat.lan"_s);
    EXPECT_EQ(c.PortChat, u"7000"_s);
    EXPECT_EQ(c.Hosts.AdrWeb, u"web.lan"_s);
    EXPECT_EQ(c.Hosts.PortEditeur, 9000);
    const IniFile ini(file());
    // Image is written although the file had no such key.
    EXPECT_TRUE(ini.valueExists(u"General"_s, u"Image"_s));
    // An empty result rather than the fallback shows that F9 is written as a key with an empty
    // value.
    EXPECT_EQ(ini.readString(u"EasyPhrases"_s, u"F9"_s, u"missing"_s), QString());
    // A fresh file: the chat server keys are never written.
    QTemporaryDir other;
    ConfigStore fresh(other.path());
    ASSERT_TRUE(fresh.SaveConfig(fullSave()));
    EXPECT_FALSE(IniFile(other.filePath(u"config.qel"_s)).valueExists(u"Connexion"_s, u"AdrChat"_s));
    EXPECT_FALSE(IniFile(other.filePath(u"config.qel"_s)).valueExists(u"Connexion"_s, u"PortChat"_s));
}

TEST_F(ConfigStoreTest, RoomLogsSwitchIsReadAndSaved)
{
    // Only the rooms' switch is off in the file; EnregistreLog keeps its default, so the two keys
    // are read separately.
    ASSERT_TRUE(testsupport::writeFile(file(), "[General]\r\nEnregistreLogSalons=0\r\n"));
    ConfigStore store(m_dir.path());
    store.LoadConfig();
    EXPECT_FALSE(store.config().EnregistreLogSalons);
    EXPECT_TRUE(store.config().EnregistreLog);
    TConfig v = fullSave();
    v.EnregistreLogSalons = true;
    ASSERT_TRUE(store.SaveConfig(v));
    EXPECT_TRUE(store.config().EnregistreLogSalons);
    // The switch is stored as 1.
    EXPECT_EQ(IniFile(file()).readString(u"General"_s, u"EnregistreLogSalons"_s, u"?"_s), u"1"_s);
}

TEST_F(ConfigStoreTest, SaveNeverTouchesThePresenceMode)
{
    ConfigStore store(m_dir.path());
    // Mode is set on the store's own record, and the record from fullSave never sets it, yet the
    // save keeps 3.
    store.config().Mode = 3;
    ASSERT_TRUE(store.SaveConfig(fullSave()));
    EXPECT_EQ(store.config().Mode, 3);
}

TEST_F(ConfigStoreTest, FileNamesAreFoundWhateverTheirCase)
{
    // Only an upper-case file exists; the store opens it and keeps its real name.
    ASSERT_TRUE(testsupport::writeFile(file(u"CONFIG.QEL"_s), "[General]\r\nPolice=Arial\r\n"));
    ConfigStore store(m_dir.path());
    store.LoadConfig();
    EXPECT_EQ(store.config().Police, u"Arial"_s);
    EXPECT_TRUE(store.fileName().endsWith(u"CONFIG.QEL"_s));
}

TEST_F(ConfigStoreTest, SoundsDefaultsPersonalSoundAndMissingFiles)
{
    // Only .wav files directly inside SONS are listed: the .txt file and the one in the subfolder
    // are left out, and the list sorts A.wav before b.WAV whatever the case of the name or the
    // extension.
    ASSERT_TRUE(testsupport::writeFile(file(u"SONS/b.WAV"_s), "RIFF"));
    ASSERT_TRUE(testsupport::writeFile(file(u"SONS/A.wav"_s), "RIFF"));
    ASSERT_TRUE(testsupport::writeFile(file(u"SONS/notes.txt"_s), "x"));
    ASSERT_TRUE(testsupport::writeFile(file(u"SONS/sub/c.wav"_s), "RIFF"));
    SoundChoices sounds(m_dir.path());
    sounds.load();
    // With nothing configured, both private sounds default to Boink.wav.
    EXPECT_EQ(sounds.Prive(), u"Boink.wav"_s);
    EXPECT_EQ(sounds.TextePrive(), u"Boink.wav"_s);
    EXPECT_EQ(sounds.availableSounds(), (QStringList{u"A.wav"_s, u"b.WAV"_s}));
    EXPECT_EQ(sounds.privateSound(u"alice"_s), u"Boink.wav"_s);
    ASSERT_TRUE(sounds.setPrivateSound(u"alice"_s, u"A.wav"_s));
    // Correspondents are matched without regard to case.
    EXPECT_EQ(sounds.privateSound(u"ALICE"_s), u"A.wav"_s);
    EXPECT_FALSE(sounds.soundPath(u"A.wav"_s).isEmpty());
    // Boink.wav has no file in SONS, so it has no path; a name that climbs out of SONS with ..
    // gets none either.
    EXPECT_TRUE(sounds.soundPath(u"Boink.wav"_s).isEmpty());
    EXPECT_TRUE(sounds.soundPath(u"../config.qel"_s).isEmpty());
}
