#include "ChatLineCodec.h"
#include "ChatLineFramer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct DecodeCase {
    const char *name;
    QByteArray line;
    bool decoded;
    QString command;
    QStringList params;
};

void PrintTo(const DecodeCase &c, std::ostream *os)
{
    *os << c.name;
}

class DecodeTest : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(DecodeTest, SplitsAndDecodes)
{
    const DecodeCase &c = GetParam();
    const std::optional<ChatLine> line = ChatLineCodec::decode(c.line);
    ASSERT_EQ(line.has_value(), c.decoded);
    if (!c.decoded)
        return;
    EXPECT_EQ(line->command, c.command);
    EXPECT_EQ(line->params, c.params);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DecodeTest,
    ::testing::Values(
        DecodeCase{"CommandAlone", "70", true, u"70"_s, {}},
        DecodeCase{"EmptyMiddleField", "82\ta\t\tb", true, u"82"_s, {u"a"_s, QString(), u"b"_s}},
        DecodeCase{"TrailingTabDropsEmptyLastField", "85\t0\t", true, u"85"_s, {u"0"_s}},
        DecodeCase{"OnlyTab", "19\t", true, u"19"_s, {}},
        DecodeCase{"TwoTrailingTabsKeepOneEmpty", "19\ta\t\t", true, u"19"_s, {u"a"_s, QString()}},
        DecodeCase{"TrailingCarriageReturn", "667\r", true, u"667"_s, {}},
        DecodeCase{"Utf8TwoBytes", "70\tC3\t\xC3\xA9t\xC3\xA9", true, u"70"_s, {u"C3"_s, u"été"_s}},
        DecodeCase{"LoneLeadByteAtEnd", "70\ta\t\xE9", false, {}, {}},
        DecodeCase{"LoneLeadByteInCommand", "7\xE9", false, {}, {}},
        DecodeCase{"TruncatedThreeByteSequence", "72\tid\t\xE2\x82", false, {}, {}},
        DecodeCase{"LoneContinuationByte", "77\t\xA9", true, u"77"_s, {u"©"_s}},
        DecodeCase{"EuroSign", "77\t\xE2\x82\xAC", true, u"77"_s, {u"€"_s}},
        DecodeCase{"OutsideCodePage", "77\t\xE4\xB8\xAD", true, u"77"_s, {u"?"_s}},
        DecodeCase{"BeyondBasicPlane", "77\t\xF0\x9F\x98\x80!", true, u"77"_s, {u"?!"_s}},
        DecodeCase{"LeadByteRightBeforeTab", "77\t\xC3\tb", false, {}, {}},
        DecodeCase{"LeadByteTakesAnyNextByte",
                   "77\t\xC3"
                   "A",
                   true,
                   u"77"_s,
                   {u"Á"_s}},
        DecodeCase{"EmptyLine", "", true, QString(), {}}),
    [](const ::testing::TestParamInfo<DecodeCase> &info) { return std::string(info.param.name); });

TEST(EncodeTest, WritesUtf8AndLineFeed)
{
    EXPECT_EQ(ChatLineCodec::encode(u"70"_s, {u"0100"_s + u"été"_s}),
              QByteArray("70\t0100\xC3\xA9t\xC3\xA9\n"));
    EXPECT_EQ(ChatLineCodec::encodeText(u"85"_s), QByteArray("85\n"));
}

TEST(FramerTest, JoinsChunksAndDropsCarriageReturn)
{
    ChatLineFramer framer(0);
    EXPECT_TRUE(framer.feed(QByteArray("70\ta")).isEmpty());
    const QList<QByteArray> lines = framer.feed(QByteArray("b\r\n\n85\n66"));
    EXPECT_EQ(lines, (QList<QByteArray>{"70\tab", "85"}));
    EXPECT_EQ(framer.pending(), 2);
}

TEST(FramerTest, DropsOverLongLineAndKeepsTheNext)
{
    ChatLineFramer framer(16);
    EXPECT_TRUE(framer.feed(QByteArray(40, 'x')).isEmpty());
    EXPECT_LE(framer.pending(), 16 + 40);
    const QList<QByteArray> lines = framer.feed(QByteArray("yyy\n70\tok\n"));
    EXPECT_EQ(lines, (QList<QByteArray>{"70\tok"}));
    EXPECT_EQ(framer.droppedLines(), 1);
    EXPECT_EQ(framer.pending(), 0);
}

} // namespace
