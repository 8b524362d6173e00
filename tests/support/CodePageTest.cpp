/*
 * Checks the CodePage conversions between Windows-1252 bytes, Unicode text and a chat form of
 * UTF-8. The round-trip tests send every byte value through both directions. A parameterised table
 * drives fromChatUtf8 with valid, truncated and malformed sequences, and compares either the
 * decoded text or the empty optional that marks failure. Decoded characters the code page cannot
 * hold come back as '?', so each expected string stays within Windows-1252. decodeChatUtf8 is also
 * checked for writing into a caller's buffer and for returning -1 on a cut sequence.
 */
#include "CodePage.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

TEST(CodePage, Windows1252RoundTripOfEveryByte)
{
    // Holds bytes 0 through 255 in order, so index i of the decoded text is the character for byte
    // i.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = CodePage::fromWindows1252(all);
    // Encoding back must give the same 256 bytes, so no two bytes may share a character.
    EXPECT_EQ(CodePage::toWindows1252(text), all);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    EXPECT_EQ(text[0xE9], QChar(0xE9));
}

TEST(CodePage, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // U+4E2D has no byte in the code page and becomes '?', while the euro sign maps back to its
    // single byte.
    EXPECT_EQ(CodePage::toWindows1252(u"a\u4E2Db\u20AC"_s), QByteArray("a?b\x80"));
    EXPECT_EQ(CodePage::normalized(u"x\u0101y"_s), u"x?y"_s);
}

struct Utf8Case {
    const char *name;
    QByteArray bytes;
    bool ok;
    QString text;
};

class ChatUtf8Decode : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(ChatUtf8Decode, Decodes)
{
    const Utf8Case &c = GetParam();
    const auto decoded = CodePage::fromChatUtf8(c.bytes);
    // The optional must be empty exactly for the cases marked not ok, and the text is compared
    // only when decoding succeeded.
    ASSERT_EQ(decoded.has_value(), c.ok);
    if (c.ok) {
        EXPECT_EQ(*decoded, c.text);
    }
}

// The lead byte's following byte is not checked to be a continuation byte. For "\xC3" "A", the low
// five bits of 0xC3 (3) are shifted by six and 'A' adds its low six bits (1), giving 3*64+1 =
// 0xC1. A lone byte that cannot start a sequence is read as a code page byte, as 0xA9 gives ©. A
// lead whose sequence runs past the end fails the whole decode.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChatUtf8Decode,
    ::testing::Values(Utf8Case{"ascii", QByteArray("bonjour"), true, u"bonjour"_s},
                      Utf8Case{"e_acute", QByteArray("\xC3\xA9"), true, u"é"_s},
                      Utf8Case{"lone_lead_at_end", QByteArray("caf\xE9"), false, QString()},
                      Utf8Case{"stray_continuation", QByteArray("\xA9"), true, u"©"_s},
                      Utf8Case{"euro_three_bytes", QByteArray("\xE2\x82\xAC"), true, u"€"_s},
                      Utf8Case{"outside_code_page", QByteArray("\xE4\xB8\xAD"), true, u"?"_s},
                      Utf8Case{"four_bytes_emoji", QByteArray("\xF0\x9F\x98\x80!"), true, u"?!"_s},
                      Utf8Case{"truncated_three", QByteArray("a\xE2\x82"), false, QString()},
                      Utf8Case{"lead_without_checked_follower", QByteArray("\xC3" "A"), true,
                               QString(QChar(0xC1))},
                      Utf8Case{"empty", QByteArray(), true, QString()},
                      // ASCII runs before, between and after sequences, at every place in a block of
                      // eight bytes, the way French text mixes them.
                      Utf8Case{"accent_after_seven_ascii", QByteArray("abcdefg\xC3\xA9hijklmnop"), true,
                               u"abcdefgéhijklmnop"_s},
                      Utf8Case{"accent_after_eight_ascii", QByteArray("abcdefgh\xC3\xA7"), true, u"abcdefghç"_s},
                      Utf8Case{"accent_after_one_ascii", QByteArray("a\xC3\xA0" "bcdefghij"), true, u"aàbcdefghij"_s},
                      Utf8Case{"accents_in_a_sentence",
                               QByteArray("salut \xC3\xA7" "a va tr\xC3\xA8s bien, \xC3\xA0 demain \xE2\x82\xAC"),
                               true, u"salut ça va très bien, à demain €"_s},
                      Utf8Case{"sequences_back_to_back", QByteArray("\xC3\xA9\xC3\xA8\xC5\x93\xE2\x82\xACxyz12345"),
                               true, u"éèœ€xyz12345"_s},
                      Utf8Case{"cut_short_after_a_long_run", QByteArray("abcdefghijklmnop\xC3"), false, QString()},
                      Utf8Case{"stray_continuation_in_a_run", QByteArray("abcdefgh\xA9ijklmnop"), true,
                               u"abcdefgh©ijklmnop"_s},
                      Utf8Case{"c1_control_of_the_code_page", QByteArray("abcdefg\xC2\x81"), true,
                               u"abcdefg"_s + QChar(0x81)},
                      Utf8Case{"two_bytes_outside_code_page", QByteArray("abcdefgh\xC4\x81"), true, u"abcdefgh?"_s}),
    [](const ::testing::TestParamInfo<Utf8Case> &info) { return std::string(info.param.name); });

// Decoding into a buffer writes only the characters it reports.
TEST(CodePage, ChatUtf8DecodesIntoABuffer)
{
    const QByteArray bytes("tr\xC3\xA8s bien \xE2\x82\xAC");
    std::vector<char16_t> out(static_cast<size_t>(bytes.size()) + 1, u'#');
    // The buffer has one slot per input byte plus a guard slot, all filled with '#'. The 14 bytes
    // decode to 11 characters because "è" takes two bytes and "€" takes three, so slot 11 must
    // still hold '#'.
    const qsizetype n = CodePage::decodeChatUtf8(bytes.constData(), bytes.size(), out.data());
    ASSERT_EQ(n, 11);
    EXPECT_EQ(QStringView(out.data(), n), u"très bien €");
    EXPECT_EQ(out[static_cast<size_t>(n)], u'#');
    // A three-byte lead followed by only one byte returns -1 rather than a partial count.
    EXPECT_EQ(CodePage::decodeChatUtf8("ab\xE2\x82", 4, out.data()), -1);
}

TEST(CodePage, ChatUtf8EncodesTwoAndThreeByteCharacters)
{
    EXPECT_EQ(CodePage::toChatUtf8(u"é"_s), QByteArray("\xC3\xA9"));
    EXPECT_EQ(CodePage::toChatUtf8(u"€a"_s), QByteArray("\xE2\x82\xAC" "a"));
    // Every byte but 0 is turned into its character, encoded to chat UTF-8 and decoded back, so
    // encoder and decoder agree over the whole code page.
    for (int b = 1; b < 256; ++b) {
        const QString one(CodePage::fromByte(static_cast<unsigned char>(b)));
        EXPECT_EQ(CodePage::fromChatUtf8(CodePage::toChatUtf8(one)), one) << b;
    }
}
