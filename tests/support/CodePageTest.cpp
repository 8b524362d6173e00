#include "CodePage.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(CodePage, Windows1252RoundTripOfEveryByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = CodePage::fromWindows1252(all);
    EXPECT_EQ(CodePage::toWindows1252(text), all);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    EXPECT_EQ(text[0xE9], QChar(0xE9));
}

TEST(CodePage, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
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
    ASSERT_EQ(decoded.has_value(), c.ok);
    if (c.ok) {
        EXPECT_EQ(*decoded, c.text);
    }
}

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
                      Utf8Case{"empty", QByteArray(), true, QString()}),
    [](const ::testing::TestParamInfo<Utf8Case> &info) { return std::string(info.param.name); });

TEST(CodePage, ChatUtf8EncodesTwoAndThreeByteCharacters)
{
    EXPECT_EQ(CodePage::toChatUtf8(u"é"_s), QByteArray("\xC3\xA9"));
    EXPECT_EQ(CodePage::toChatUtf8(u"€a"_s), QByteArray("\xE2\x82\xAC" "a"));
    for (int b = 1; b < 256; ++b) {
        const QString one(CodePage::fromByte(static_cast<unsigned char>(b)));
        EXPECT_EQ(CodePage::fromChatUtf8(CodePage::toChatUtf8(one)), one) << b;
    }
}
