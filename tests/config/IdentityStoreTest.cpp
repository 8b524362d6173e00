/*
 * Checks IdentityStore on an ID.qel file in a temporary folder, where each alias has a section
 * holding its identity and a password is either enciphered in hexadecimal under password= or
 * marked with trousseau=1. Parameterized suites cover the length of the enciphered password, which
 * key wins when both are present, and how a sex text maps to a list index. The last tests cover
 * the HTML item of the identity list and reading the alias back out of it.
 */
#include "IdentityStore.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

class IdentityStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Each call builds a new store over the same folder, so a later store() reads what an earlier
    // one wrote to the file.
    IdentityStore store() const { return IdentityStore(m_dir.path(), PasswordCipher()); }
    // The raw bytes, used to check what the file holds rather than what load returns.
    QByteArray file() const { return testsupport::readFile(m_dir.filePath(u"ID.qel"_s)); }

    static TSavedIdentity sample(const QString &alias)
    {
        TSavedIdentity id;
        id.Alias = alias;
        id.Pseudo = u"compte"_s;
        id.Age = u"27"_s;
        id.Sexe = u"Femme"_s;
        id.Ville = u"Nîmes"_s;
        id.Salon = u"Amitiés"_s;
        id.Status = u"là"_s;
        // Amis set to false and the accented texts differ from the defaults, so a round trip that
        // dropped them or their accents would fail.
        id.Amis = false;
        return id;
    }

    QTemporaryDir m_dir;
};

TEST_F(IdentityStoreTest, MissingFileIsAnEmptyList)
{
    EXPECT_TRUE(store().aliases().isEmpty());
    const TSavedIdentity id = store().load(u"personne"_s);
    // An unknown alias loads the defaults: Inconnu, en ligne, friends on, and no password.
    EXPECT_EQ(id.Sexe, u"Inconnu"_s);
    EXPECT_EQ(id.Status, u"en ligne"_s);
    EXPECT_TRUE(id.Amis);
    EXPECT_FALSE(id.HasPassword);
}

TEST_F(IdentityStoreTest, SaveLoadDeleteRoundTrip)
{
    IdentityStore s = store();
    ASSERT_TRUE(s.save(sample(u"Lili"_s), true, u"secret"_s));
    ASSERT_TRUE(s.save(sample(u"Bob"_s), false, QString()));
    // Aliases come back in the order they were saved, not sorted.
    EXPECT_EQ(s.aliases(), (QStringList{u"Lili"_s, u"Bob"_s}));

    const TSavedIdentity back = s.load(u"Lili"_s);
    EXPECT_EQ(back.Pseudo, u"compte"_s);
    EXPECT_EQ(back.Age, u"27"_s);
    EXPECT_EQ(back.Sexe, u"Femme"_s);
    EXPECT_EQ(back.Ville, u"Nîmes"_s);
    EXPECT_EQ(back.Salon, u"Amitiés"_s);
    EXPECT_EQ(back.Status, u"là"_s);
    EXPECT_FALSE(back.Amis);
    ASSERT_TRUE(back.HasPassword);
    QString plain;
    // load only reports that a password exists; deciphering it is a separate call.
    ASSERT_TRUE(s.password(back, plain));
    EXPECT_EQ(plain, u"secret"_s);

    ASSERT_TRUE(s.remove(u"Lili"_s));
    EXPECT_EQ(s.aliases(), QStringList{u"Bob"_s});
    EXPECT_FALSE(s.contains(u"Lili"_s));
}

TEST_F(IdentityStoreTest, SavingTheSameAliasTwiceKeepsOneSection)
{
    IdentityStore s = store();
    ASSERT_TRUE(s.save(sample(u"Lili"_s), false, QString()));
    TSavedIdentity second = sample(u"Lili"_s);
    second.Ville = u"Brest"_s;
    // The second save replaces the values of the existing section instead of adding another
    // [Lili].
    ASSERT_TRUE(s.save(second, false, QString()));
    EXPECT_EQ(s.aliases(), QStringList{u"Lili"_s});
    EXPECT_EQ(s.load(u"Lili"_s).Ville, u"Brest"_s);
}

TEST_F(IdentityStoreTest, SavingWithoutThePasswordRemovesTheStoredOne)
{
    IdentityStore s = store();
    ASSERT_TRUE(s.save(sample(u"Lili"_s), true, u"secret"_s));
    ASSERT_TRUE(s.load(u"Lili"_s).HasPassword);
    // The second argument decides whether the password is kept: false removes it even though the
    // password text is passed.
    ASSERT_TRUE(s.save(sample(u"Lili"_s), false, u"secret"_s));
    EXPECT_FALSE(s.load(u"Lili"_s).HasPassword);
    EXPECT_FALSE(file().contains("password"));
}

// name labels the instance in test output; digits is the expected length of the hexadecimal text.
struct PasswordSize {
    const char *name;
    QString password;
    int digits;
};

class StoredPasswordSize : public IdentityStoreTest, public ::testing::WithParamInterface<PasswordSize>
{
};

TEST_P(StoredPasswordSize, IsWholeBlocksOfHexadecimal)
{
    IdentityStore s = store();
    ASSERT_TRUE(s.save(sample(u"Lili"_s), true, GetParam().password));
    const QString hex = s.load(u"Lili"_s).PasswordHex;
    EXPECT_EQ(hex.size(), GetParam().digits);
    // The stored line is exactly password=, the hexadecimal text and CRLF.
    EXPECT_TRUE(file().contains(QByteArray(QByteArray("password=") + hex.toLatin1() + QByteArray("\r\n"))));
}

// Seven characters give 16 digits and eight give 32: adding one character adds a whole block of 16
// digits, not two.
INSTANTIATE_TEST_SUITE_P(Sizes, StoredPasswordSize,
                         ::testing::Values(PasswordSize{"seven", u"1234567"_s, 16},
                                           PasswordSize{"eight", u"12345678"_s, 32}),
                         [](const auto &info) { return std::string(info.param.name); });

// Where the saved password is, from the keys of a section: the enciphered key wins over the marker
// of the keyring (an older program saved a password since the marker was written).
struct PlaceCase {
    const char *name;
    QByteArray section;
    bool hasPassword;
    bool inKeyring;
};

// Prints only the case's name when a parameterized test fails, instead of its raw fields.
void PrintTo(const PlaceCase &c, std::ostream *os)
{
    *os << c.name;
}

class PasswordPlace : public IdentityStoreTest, public ::testing::WithParamInterface<PlaceCase>
{
};

TEST_P(PasswordPlace, ReadFromTheSection)
{
    // Each section has pseudo and only the keys of its case; password=00 is not a whole block, yet
    // its presence alone counts as a saved password.
    ASSERT_TRUE(testsupport::writeFile(m_dir.filePath(u"ID.qel"_s),
                                       "[Lili]\r\npseudo=compte\r\n" + GetParam().section));
    const TSavedIdentity id = store().load(u"Lili"_s);
    EXPECT_EQ(id.HasPassword, GetParam().hasPassword);
    EXPECT_EQ(id.PasswordInKeyring, GetParam().inKeyring);
}

// trousseau=0 means no password; when password= is also present, the keyring marker is ignored.
INSTANTIATE_TEST_SUITE_P(
    Keys, PasswordPlace,
    ::testing::Values(PlaceCase{"None", "", false, false}, PlaceCase{"Marker", "trousseau=1\r\n", true, true},
                      PlaceCase{"MarkerOff", "trousseau=0\r\n", false, false},
                      PlaceCase{"Enciphered", "password=00\r\n", true, false},
                      PlaceCase{"BothEncipheredWins", "password=00\r\ntrousseau=1\r\n", true, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(IdentityStoreTest, SavingWithoutAKeyringDropsTheMarker)
{
    // The store has no keyring, so saving a password enciphers it into the file and drops the
    // marker; saving without one then clears the password completely.
    ASSERT_TRUE(
        testsupport::writeFile(m_dir.filePath(u"ID.qel"_s), "[Lili]\r\npseudo=compte\r\ntrousseau=1\r\n"));
    IdentityStore s = store();
    TSavedIdentity id = s.load(u"Lili"_s);
    ASSERT_TRUE(s.save(id, true, u"pw"_s));
    EXPECT_FALSE(s.load(u"Lili"_s).PasswordInKeyring);
    EXPECT_FALSE(file().contains("trousseau"));
    ASSERT_TRUE(s.save(id, false, QString()));
    EXPECT_FALSE(s.load(u"Lili"_s).HasPassword);
}

TEST_F(IdentityStoreTest, DamagedPasswordIsRefusedWithAMessage)
{
    // Five hexadecimal digits cannot make whole bytes, so this password cannot be deciphered.
    ASSERT_TRUE(
        testsupport::writeFile(m_dir.filePath(u"ID.qel"_s), "[Lili]\r\npseudo=compte\r\npassword=12345\r\n"));
    const TSavedIdentity id = store().load(u"Lili"_s);
    // plain starts non-empty to show that a failure clears it.
    QString plain = u"x"_s;
    QString error;
    EXPECT_FALSE(store().password(id, plain, &error));
    EXPECT_TRUE(plain.isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

struct SexCase {
    const char *name;
    QString text;
    int index;
};

class SexChoice : public ::testing::TestWithParam<SexCase>
{
};

TEST_P(SexChoice, SelectsTheMatchingItem)
{
    EXPECT_EQ(IdentityStore::sexIndex(GetParam().text), GetParam().index);
}

// Only the exact texts Homme, Femme and Inconnu select 0, 1 and 2; lower case, any other text or
// an empty text select 2.
INSTANTIATE_TEST_SUITE_P(Texts, SexChoice,
                         ::testing::Values(SexCase{"homme", u"Homme"_s, 0}, SexCase{"femme", u"Femme"_s, 1},
                                           SexCase{"inconnu", u"Inconnu"_s, 2},
                                           SexCase{"unknown", u"Robot"_s, 2},
                                           SexCase{"lower_case", u"femme"_s, 2},
                                           SexCase{"empty", QString(), 2}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(IdentityItem, EscapesEveryValueAndGivesTheAliasBack)
{
    TSavedIdentity id;
    // Each field carries markup, none of which may appear unescaped in the item.
    id.Alias = u"<i>Lili & co</i>"_s;
    id.Pseudo = u"<script>"_s;
    id.Ville = u"\"Paris\""_s;
    const QString html = IdentityStore::itemHtml(id);
    EXPECT_FALSE(html.contains(u"<script>"_s));
    EXPECT_FALSE(html.contains(u"<i>"_s));
    // The colour and the labels are checked as literal text of the item.
    EXPECT_TRUE(html.contains(u"#0080C0"_s));
    EXPECT_TRUE(html.contains(u"pseudo: "_s));
    EXPECT_TRUE(html.contains(u" - sexe : "_s));
    // Reading the alias back undoes the escaping and gives the original text, markup included.
    EXPECT_EQ(IdentityStore::aliasFromItem(html), id.Alias);
}

TEST(IdentityItem, AliasOfMalformedItemsIsEmpty)
{
    EXPECT_TRUE(IdentityStore::aliasFromItem(QString()).isEmpty());
    EXPECT_TRUE(IdentityStore::aliasFromItem(u"<b>sans fin"_s).isEmpty());
    // The alias is the text of the first bold element whatever comes before it, and empty when
    // that element is never closed.
    EXPECT_EQ(IdentityStore::aliasFromItem(u"x<b>Nom</b>"_s), u"Nom"_s);
}

} // namespace
