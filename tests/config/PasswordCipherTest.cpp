/*
 * Tests PasswordCipher, a Blowfish cipher that turns passwords into uppercase hexadecimal text.
 * Published test vectors check the block cipher once each 32-bit half is byte-reversed into the
 * order the cipher stores. Round trips check how text is padded to whole 8-byte blocks. Malformed
 * or foreign input must be rejected with a French message and an empty result. The key comes from
 * the "CleID" setting in "[Connexion]" of config.qel, with a compiled default.
 */
#include "PasswordCipher.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Published Blowfish vectors (key, plain text, cipher text), written most significant byte first.
struct Vector {
    const char *name;
    const char *key;
    const char *plain;
    const char *cipher;
};

// Each string is hex digits, turned into bytes with QByteArray::fromHex before use.
const Vector kVectors[] = {
    {"zeros", "0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"ones", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"mixed", "3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"counting", "0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"fedcba", "FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
};

// The cipher reads each 32-bit half least significant byte first.
QByteArray swapHalves(QByteArray data)
{
    // Only whole groups of four bytes are reversed, and any shorter tail is left as is. For
    // example bytes 00 01 02 03 become 03 02 01 00.
    for (qsizetype i = 0; i + 4 <= data.size(); i += 4) {
        std::swap(data[i], data[i + 3]);
        std::swap(data[i + 1], data[i + 2]);
    }
    return data;
}

class BlowfishVectors : public ::testing::TestWithParam<Vector>
{
};

TEST_P(BlowfishVectors, MatchesPublishedValuesInTheSavedByteOrder)
{
    const Vector &v = GetParam();
    const PasswordCipher cipher(QByteArray::fromHex(v.key));
    const QByteArray plain = swapHalves(QByteArray::fromHex(v.plain));
    const QByteArray expected = swapHalves(QByteArray::fromHex(v.cipher));
    // Both sides are compared as uppercase hex, so a failure shows readable digits.
    EXPECT_EQ(cipher.encipherBlocks(plain).toHex().toUpper(), expected.toHex().toUpper());
    // Deciphering the expected blocks must give the plain blocks back, which checks the inverse as
    // well.
    EXPECT_EQ(cipher.decipherBlocks(expected), plain);
}

INSTANTIATE_TEST_SUITE_P(Published, BlowfishVectors, ::testing::ValuesIn(kVectors),
                         [](const auto &info) { return std::string(info.param.name); });

struct LengthCase {
    const char *name;
    QString password;
    int hexDigits;
};

class CipherLengths : public ::testing::TestWithParam<LengthCase>
{
};

TEST_P(CipherLengths, PadsToWholeBlocksAndRoundTrips)
{
    const LengthCase &c = GetParam();
    const PasswordCipher cipher;
    const QString hex = cipher.encipher(c.password);
    // An 8-byte block of ciphertext is 16 hex digits. Empty and 7-character passwords give one
    // block, 8 or 9 characters give two, and 16 give three. Padding therefore always adds at least
    // one byte.
    EXPECT_EQ(hex.size(), c.hexDigits);
    EXPECT_EQ(hex, hex.toUpper());
    QString back;
    QString error;
    ASSERT_TRUE(cipher.decipher(hex, back, &error)) << error.toStdString();
    EXPECT_EQ(back, c.password);
    EXPECT_TRUE(error.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Passwords, CipherLengths,
                         ::testing::Values(LengthCase{"empty", QString(), 16},
                                           LengthCase{"seven", u"abcdefg"_s, 16},
                                           LengthCase{"eight", u"abcdefgh"_s, 32},
                                           LengthCase{"nine", u"abcdefghi"_s, 32},
                                           LengthCase{"accents", u"éèçàù€"_s, 16},
                                           LengthCase{"sixteen", u"0123456789abcdef"_s, 48}),
                         [](const auto &info) { return std::string(info.param.name); });

struct BadCase {
    const char *name;
    QString hex;
    const char *fragment;
};

class CipherRejects : public ::testing::TestWithParam<BadCase>
{
};

TEST_P(CipherRejects, GivesAFrenchMessageAndNoPassword)
{
    const BadCase &c = GetParam();
    const PasswordCipher cipher;
    // A non-empty starting value checks that a failed decipher clears the output instead of
    // leaving it alone.
    QString back = u"previous"_s;
    QString error;
    EXPECT_FALSE(cipher.decipher(c.hex, back, &error));
    EXPECT_TRUE(back.isEmpty());
    // The fragments hold accented text, so they are decoded as UTF-8 before the search.
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.fragment))) << error.toStdString();
}

// A block of valid hexadecimal enciphered with another key: its padding does not check out.
QString otherKeyText()
{
    // The helper runs while the parameter list is built. Its single valid block is then rejected
    // only at the padding check, as the padding comes out wrong under the default key.
    return PasswordCipher(QByteArray("another key")).encipher(u"secret"_s);
}

INSTANTIATE_TEST_SUITE_P(Malformed, CipherRejects,
                         ::testing::Values(BadCase{"empty", QString(), "multiple de 8 octets"},
                                           BadCase{"odd_digits", u"ABC"_s, "multiple de 8 octets"},
                                           BadCase{"one_byte_short", u"00112233445566"_s,
                                                   "multiple de 8 octets"},
                                           BadCase{"not_hex", u"ZZ112233445566778"_s, "hexadécimaux"},
                                           BadCase{"blank_inside", u"0011223344 566778"_s, "hexadécimaux"},
                                           BadCase{"other_key", otherKeyText(), "autre clé"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PasswordCipherKey, ComesFromTheSettingWithTheCompiledDefault)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Without config.qel the compiled default key is used.
    EXPECT_EQ(PasswordCipher::keyFromSettings(dir.path()), PasswordCipher::defaultKey());

    ASSERT_TRUE(testsupport::writeFile(dir.filePath(u"config.qel"_s), "[Connexion]\r\nCleID=MaCleAMoi\r\n"));
    EXPECT_EQ(PasswordCipher::keyFromSettings(dir.path()), QByteArray("MaCleAMoi"));

    // Blowfish takes 8 to 56 bytes of key; anything else keeps the default.
    ASSERT_TRUE(testsupport::writeFile(dir.filePath(u"config.qel"_s), "[Connexion]\r\nCleID=court\r\n"));
    // "court" is 5 bytes, below the 8-byte minimum, so the setting is ignored.
    EXPECT_EQ(PasswordCipher::keyFromSettings(dir.path()), PasswordCipher::defaultKey());
}

TEST(PasswordCipherKey, ADifferentKeyCannotReadTheText)
{
    const QString hex = PasswordCipher().encipher(u"motdepasse"_s);
    QString back;
    // "12345678" is a key of acceptable length, but deciphering under it must fail rather than
    // give wrong text.
    EXPECT_FALSE(PasswordCipher(QByteArray("12345678")).decipher(hex, back));
    EXPECT_TRUE(PasswordCipher().decipher(hex, back));
    EXPECT_EQ(back, u"motdepasse"_s);
}

} // namespace
