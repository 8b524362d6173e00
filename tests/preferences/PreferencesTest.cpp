/*
 * Tests the preferences layer that turns stored configuration into dialog values and back. Pure
 * helpers (proxy version mapping, delay label, preview sizes, personal list, list index) are
 * called directly. PreferencesSaveTest writes a config.qel into a temporary folder, loads it
 * through ConfigStore and SoundChoices, builds TPreferences with FromConfig and saves them with
 * Save. The save checks then read the file again from disk and often the store's in-memory
 * configuration too, so after Save the written file and the store's copy must agree.
 */
#include "Preferences.h"
#include "ConfigStore.h"
#include "IniFile.h"
#include "SoundChoices.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One round trip of the proxy version: the stored text, the list index it must select, and the
// text saved back from that index's item name.
struct ProxyCase {
    const char *name;
    QString stored;
    int index;
    QString saved;
};

void PrintTo(const ProxyCase &c, std::ostream *os)
{
    *os << c.name;
}

class ProxyVersionTest : public ::testing::TestWithParam<ProxyCase>
{
};

// Goes from stored text to index, from index to item name through proxyVersionNames, and from name
// back to stored text. The "4a" case shows the match is case-sensitive, so anything other than
// exactly "4" or "4A", empty included, lands on index 2 and is saved as "5".
TEST_P(ProxyVersionTest, StoredValueSelectsAnItemAndComesBack)
{
    const ProxyCase &c = GetParam();
    const int index = Preferences::proxyVersionIndex(c.stored);
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(Preferences::proxyVersionValue(Preferences::proxyVersionNames().value(index)), c.saved);
}

// The last argument names each generated test after the case's name field, so a failure reports
// "Empty" or "Garbage" instead of a number.
INSTANTIATE_TEST_SUITE_P(
    Values, ProxyVersionTest,
    ::testing::Values(ProxyCase{"Empty", QString(), 2, u"5"_s}, ProxyCase{"Four", u"4"_s, 0, u"4"_s},
                      ProxyCase{"FourA", u"4A"_s, 1, u"4A"_s}, ProxyCase{"Five", u"5"_s, 2, u"5"_s},
                      ProxyCase{"LowerCaseA", u"4a"_s, 2, u"5"_s}, ProxyCase{"Garbage", u"x"_s, 2, u"5"_s}),
    [](const auto &info) { return std::string(info.param.name); });

// Delay 31 gives the "never" label; any other value is printed with " minutes" appended, even 1,
// so there is no singular form.
TEST(Preferences, BusyDelayLabel)
{
    EXPECT_EQ(Preferences::busyDelayLabel(31), u"Jamais"_s);
    EXPECT_EQ(Preferences::busyDelayLabel(26), u"26 minutes"_s);
    EXPECT_EQ(Preferences::busyDelayLabel(1), u"1 minutes"_s);
}

TEST(Preferences, PreviewSizes)
{
    // Only the three known names change the size (8, 10, 12); an unknown or empty name gets the
    // middle size, 10.
    EXPECT_EQ(Preferences::previewPointSize(u"Murmurer"_s), 8);
    EXPECT_EQ(Preferences::previewPointSize(u"Parler"_s), 10);
    EXPECT_EQ(Preferences::previewPointSize(u"Hurler"_s), 12);
    EXPECT_EQ(Preferences::previewPointSize(u"Vague"_s), 10);
    EXPECT_EQ(Preferences::previewPointSize(QString()), 10);
}

TEST(Preferences, PersonalListTakesNoBlanksAndNoTwins)
{
    QStringList list;
    // addPersonal returns whether it appended. Text that is empty once blanks are set aside is
    // refused, and so is an exact duplicate. The duplicate check compares the text as typed, so "
    // Bob" is kept beside "bob".
    EXPECT_FALSE(Preferences::addPersonal(list, u"   "_s));
    EXPECT_FALSE(Preferences::addPersonal(list, QString()));
    EXPECT_TRUE(Preferences::addPersonal(list, u"bob"_s));
    EXPECT_FALSE(Preferences::addPersonal(list, u"bob"_s));
    EXPECT_TRUE(Preferences::addPersonal(list, u" Bob"_s)); // another text: kept as typed
    EXPECT_EQ(list, (QStringList{u"bob"_s, u" Bob"_s}));
}

TEST(Preferences, ListIndexOutsideTheListSelectsNothing)
{
    // With 12 items, 11 is the last valid index; 12 and any negative index map to -1, which the
    // save tests below treat as nothing selected.
    EXPECT_EQ(Preferences::listIndex(11, 12), 11);
    EXPECT_EQ(Preferences::listIndex(12, 12), -1);
    EXPECT_EQ(Preferences::listIndex(-3, 12), -1);
}

// m_store and m_sounds take m_dir's path in their initialisers, which works only because m_dir is
// declared, and therefore constructed, before them.
class PreferencesSaveTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    void write(const QByteArray &config)
    {
        // A failed ASSERT here ends only this helper, not the calling test, though the failure is
        // still reported as fatal.
        ASSERT_TRUE(testsupport::writeFile(m_dir.filePath(u"config.qel"_s), config));
    }
    // Reads config.qel and then the sound choices from the same folder before converting, so every
    // load reflects whatever write or Save put on disk last.
    TPreferences load()
    {
        m_store.LoadConfig();
        m_sounds.load();
        return Preferences::FromConfig(m_store.config(), m_sounds);
    }
    // Opens a new reader on each call, so it always sees the file as the last Save left it.
    IniFile config() const { return IniFile(m_dir.filePath(u"config.qel"_s)); }

    QTemporaryDir m_dir;
    ConfigStore m_store{m_dir.path()};
    SoundChoices m_sounds{m_dir.path()};
};

// An empty ProxyVersion selects index 2, and Save writes "5" both to the file and to the store's
// configuration.
TEST_F(PreferencesSaveTest, EmptyProxyVersionIsStoredAsFive)
{
    write("[Connexion]\r\nProxyVersion=\r\n");
    const TPreferences values = load();
    EXPECT_EQ(values.ProxyVersion, 2);
    ASSERT_TRUE(Preferences::Save(values, m_store, m_sounds));
    EXPECT_EQ(config().readString(u"Connexion"_s, u"ProxyVersion"_s, u"?"_s), u"5"_s);
    EXPECT_EQ(m_store.config().ProxyVersion, u"5"_s);
}

TEST_F(PreferencesSaveTest, ImageIsWrittenEmptyAndTheChatServerNever)
{
    // Image=fond.bmp is read in, yet after Save the key exists with an empty value. The chat
    // server keys come back unchanged, and a case-insensitive filter for AdrChat finds exactly one
    // line, so Save added no second copy under another spelling.
    write("[General]\r\nImage=fond.bmp\r\n[Connexion]\r\nAdrChat=chat.example\r\nPortChat=7777\r\n");
    ASSERT_TRUE(Preferences::Save(load(), m_store, m_sounds));
    const IniFile ini = config();
    EXPECT_TRUE(ini.valueExists(u"General"_s, u"Image"_s));
    EXPECT_EQ(ini.readString(u"General"_s, u"Image"_s, u"?"_s), QString());
    EXPECT_EQ(ini.readString(u"Connexion"_s, u"AdrChat"_s, QString()), u"chat.example"_s);
    EXPECT_EQ(ini.readString(u"Connexion"_s, u"PortChat"_s, QString()), u"7777"_s);
    EXPECT_EQ(ini.readSection(u"Connexion"_s).filter(u"AdrChat"_s, Qt::CaseInsensitive).size(), 1);
}

// Ties a switch's key in [General] to its member in TPreferences and its member in TConfig, so one
// test body runs for every switch through member pointers.
struct DesktopSwitchCase {
    const char *key;
    bool TPreferences::*field;
    bool TConfig::*stored;
};

void PrintTo(const DesktopSwitchCase &c, std::ostream *os)
{
    *os << c.key;
}

// The switch table; each test instance also loops over all of it to count the switches that are
// off.
const DesktopSwitchCase kSwitches[] = {
    {"NotifPrive", &TPreferences::NotifPrive, &TConfig::NotifPrive},
    {"NotifMention", &TPreferences::NotifMention, &TConfig::NotifMention},
    {"NotifAmis", &TPreferences::NotifAmis, &TConfig::NotifAmis},
    {"NotifMail", &TPreferences::NotifMail, &TConfig::NotifMail},
    {"Orthographe", &TPreferences::Orthographe, &TConfig::Orthographe},
};

class DesktopSwitchTest : public PreferencesSaveTest, public ::testing::WithParamInterface<DesktopSwitchCase>
{
};

// Each desktop switch is on when config.qel does not name it, reads a stored 0, and is written back
// under its own key of [General] without touching the other switches.
TEST_P(DesktopSwitchTest, DefaultsOnReadsAndWritesItsOwnKey)
{
    const DesktopSwitchCase &c = GetParam();
    const QString key = QString::fromLatin1(c.key);
    TPreferences values = load();
    // No config.qel has been written in this test, so both copies must start on by default.
    EXPECT_TRUE(values.*c.field);
    EXPECT_TRUE(m_store.config().*c.stored);

    values.*c.field = false;
    ASSERT_TRUE(Preferences::Save(values, m_store, m_sounds));
    EXPECT_EQ(config().readString(u"General"_s, key, u"?"_s), u"0"_s);
    EXPECT_FALSE(m_store.config().*c.stored);
    // Counts the switches that are off in the store after only this one was saved as off; exactly
    // one means Save left the others on.
    int off = 0;
    for (const DesktopSwitchCase &other : kSwitches)
        off += m_store.config().*other.stored ? 0 : 1;
    EXPECT_EQ(off, 1);

    // The file now holds only this key set to 0, so that value alone must turn the switch off on
    // load.
    write("[General]\r\n" + QByteArray(c.key) + "=0\r\n");
    EXPECT_FALSE(load().*c.field);
}

INSTANTIATE_TEST_SUITE_P(Keys, DesktopSwitchTest, ::testing::ValuesIn(kSwitches),
                         [](const auto &info) { return std::string(info.param.key); });

// DoNothing=1 loads as the DoNothing choice of Connected. Saving it writes ListPerm as 0 even
// though the file held 1, and DoNothing stays 1.
TEST_F(PreferencesSaveTest, DoNothingStoresListPermZero)
{
    write("[General]\r\nDoNothing=1\r\nListPerm=1\r\n");
    const TPreferences values = load();
    EXPECT_EQ(values.Connected, TPreferences::DoNothing);
    ASSERT_TRUE(Preferences::Save(values, m_store, m_sounds));
    EXPECT_EQ(config().readString(u"General"_s, u"ListPerm"_s, u"?"_s), u"0"_s);
    EXPECT_EQ(config().readString(u"General"_s, u"DoNothing"_s, u"?"_s), u"1"_s);
}

TEST_F(PreferencesSaveTest, OutOfRangeIndexesAreSavedUnchanged)
{
    // 15, -2 and 9 fall outside their lists, so each loads as -1 (nothing selected), and Save must
    // write the original text back rather than -1.
    write("[General]\r\nDefColor=15\r\nDefTaille=-2\r\n[Repondeur]\r\nRepType=9\r\n");
    const TPreferences values = load();
    EXPECT_EQ(values.DefColor, -1);
    EXPECT_EQ(values.DefTaille, -1);
    EXPECT_EQ(values.RepType, -1);
    ASSERT_TRUE(Preferences::Save(values, m_store, m_sounds));
    const IniFile ini = config();
    EXPECT_EQ(ini.readString(u"General"_s, u"DefColor"_s, QString()), u"15"_s);
    EXPECT_EQ(ini.readString(u"General"_s, u"DefTaille"_s, QString()), u"-2"_s);
    EXPECT_EQ(ini.readString(u"Repondeur"_s, u"RepType"_s, QString()), u"9"_s);
}

// A list with nothing selected keeps the stored item, whatever the stored item is; a selected item
// is written.
TEST_F(PreferencesSaveTest, NothingSelectedKeepsTheStoredItem)
{
    // One list setting: its section and key in the file, member pointers on both sides, and a
    // valid item different from the one the file holds.
    struct Case {
        const char *section;
        const char *key;
        int TPreferences::*field;
        qint32 TConfig::*stored;
        int other; // another item of the list
    };
    const Case cases[] = {
        {"General", "DefColor", &TPreferences::DefColor, &TConfig::DefColor, 2},
        {"General", "DefTaille", &TPreferences::DefTaille, &TConfig::DefTaille, 0},
        {"Repondeur", "RepType", &TPreferences::RepType, &TConfig::RepType, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        // The file is rewritten on each pass so every case starts from the same stored values, not
        // from what the previous case saved.
        write("[General]\r\nDefColor=7\r\nDefTaille=3\r\n[Repondeur]\r\nRepType=1\r\n");
        TPreferences values = load();
        const int shown = values.*c.field;
        EXPECT_NE(shown, -1);
        values.*c.field = -1;
        ASSERT_TRUE(Preferences::Save(values, m_store, m_sounds));
        const QString section = QString::fromLatin1(c.section);
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(config().readString(section, key, QString()), QString::number(shown));
        EXPECT_EQ(m_store.config().*c.stored, shown);
        // ToConfig on its own also keeps the stored item when the dialog value is -1, not only
        // Save.
        EXPECT_EQ(Preferences::ToConfig(values, m_store.config()).*c.stored, shown);

        // Selecting a real item afterwards must overwrite both the file and the store.
        values.*c.field = c.other;
        ASSERT_TRUE(Preferences::Save(values, m_store, m_sounds));
        EXPECT_EQ(config().readString(section, key, QString()), QString::number(c.other));
        EXPECT_EQ(m_store.config().*c.stored, c.other);
    }
}

TEST_F(PreferencesSaveTest, LongTextsAreCutAndSoundsWrittenFirst)
{
    TPreferences values = load();
    // 300 characters each; the first F entry and the proxy address must both come back cut to 255.
    values.F[0] = QString(300, u'a');
    values.ProxyHTTPAdr = QString(300, u'b');
    // Five sound names. The fifth must be saved as TextePrive in sons.qel, and the second must be
    // what Salon reports afterwards, which shows Save also updates m_sounds itself.
    values.Sounds = {u"a.wav"_s, u"b.wav"_s, u"c.wav"_s, u"d.wav"_s, u"absent.wav"_s};
    values.RepPerso = {u"alice"_s, u"bob"_s};
    ASSERT_TRUE(Preferences::Save(values, m_store, m_sounds));
    EXPECT_EQ(m_store.config().F[0].size(), 255);
    EXPECT_EQ(config().readString(u"Connexion"_s, u"ProxyHTTPAdr"_s, QString()).size(), 255);
    const IniFile sons(m_dir.filePath(u"sons.qel"_s));
    EXPECT_EQ(sons.readString(u"General"_s, u"TextePrive"_s, QString()), u"absent.wav"_s);
    EXPECT_EQ(m_sounds.Salon(), u"b.wav"_s); // the in-memory choices follow
    EXPECT_EQ(m_store.config().RepPerso, (QStringList{u"alice"_s, u"bob"_s}));
}

} // namespace
