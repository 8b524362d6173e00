/*
 * Tests the reading and writing of chat lines. ChatLineCodec decodes a line of bytes into a
 * command and its parameters, ChatLineView cuts the same line in place and decodes a field only
 * when asked, and ChatLineFramer turns chunks of a stream into lines. One table of lines runs
 * through both the codec and the view. Random lines are checked against referenceDecode, which
 * splits at tabs, drops one trailing carriage return and an empty last field, decodes each field
 * alone, and refuses the line if any field fails.
 */
#include "ChatLineCodec.h"
#include "ChatLineFramer.h"
#include "ChatLineView.h"
#include "CodePage.h"
#include "TestSupport.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One table row: the raw bytes, whether the line is accepted, and the command and parameters
// expected when it is.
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

// The views of a line cut it exactly as the decoder does, and give the same texts on demand.
TEST_P(DecodeTest, ViewCutsTheSameWay)
{
    const DecodeCase &c = GetParam();
    // A deep copy, so the pointer checks below compare against a buffer holding exactly this line.
    const QByteArray bytes(c.line.constData(), c.line.size()); // alone in its buffer
    ChatLineView view;
    ASSERT_EQ(view.parse(bytes.constData(), bytes.size()), c.decoded);
    if (!c.decoded) {
        EXPECT_EQ(view.paramCount(), 0);
        EXPECT_TRUE(view.command().isEmpty());
        return;
    }
    EXPECT_EQ(view.command().toString(), c.command);
    EXPECT_EQ(view.params().toStringList(), c.params);
    ASSERT_EQ(view.paramCount(), c.params.size());
    for (qsizetype i = 0; i < c.params.size(); ++i) {
        EXPECT_EQ(view.param(i).toString(), c.params.at(i)) << "p" << i;
        // Each field is a view of the line's own bytes.
        const QByteArrayView field = view.param(i).bytes();
        // An empty field may point anywhere; a non-empty one must lie inside the line's own bytes.
        EXPECT_TRUE(field.isEmpty() || (field.data() >= bytes.constData() &&
                                        field.data() + field.size() <= bytes.constData() + bytes.size()));
    }
    // Indexes past the last parameter or below zero give an empty field.
    EXPECT_TRUE(view.param(c.params.size()).isEmpty());
    EXPECT_TRUE(view.param(-1).isEmpty());
}

// Only a single empty last field is dropped, so two trailing tabs keep one empty parameter and a
// lone tab leaves none. A lead byte at the end, or right before a tab, refuses the whole line, yet
// it takes any other next byte: C3 then A gives Á. A stray continuation byte reads as the
// character of its own value, and characters outside the code page, even beyond the basic plane,
// read as a question mark.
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

struct CodeCase {
    const char *name;
    QByteArray line;
    int code;
};

void PrintTo(const CodeCase &c, std::ostream *os)
{
    *os << c.name;
}

class CommandCodeTest : public ::testing::TestWithParam<CodeCase>
{
};

TEST_P(CommandCodeTest, IsTheNumberOfAPlainDecimalCommand)
{
    ChatLineView view;
    ASSERT_TRUE(view.parse(GetParam().line));
    EXPECT_EQ(view.code(), GetParam().code);
}

// Leading zeros are accepted, but signs, spaces, letters, an empty command, accents and ten digits
// give -1; nine digits is the longest accepted. The carriage return is dropped first, and
// over-long encodings of digits count as digits, so C0 B8 C0 B5 reads as 85.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandCodeTest,
    ::testing::Values(CodeCase{"Zero", "0\t1", 0}, CodeCase{"Ping", "667", 667},
                      CodeCase{"LeadingZero", "070\tx", 70}, CodeCase{"Empty", "\tx", -1},
                      CodeCase{"Letters", "7a", -1}, CodeCase{"Negative", "-1", -1},
                      CodeCase{"Plus", "+70", -1}, CodeCase{"Space", " 70", -1},
                      CodeCase{"NineDigits", "999999999", 999999999}, CodeCase{"TenDigits", "1000000000", -1},
                      CodeCase{"CarriageReturn", "85\r", 85},
                      CodeCase{"OverlongDigits", "\xC0\xB8\xC0\xB5", 85},
                      CodeCase{"Accented", "7\xC3\xA9", -1}),
    [](const ::testing::TestParamInfo<CodeCase> &info) { return std::string(info.param.name); });

struct FieldCase {
    const char *name;
    QByteArray bytes;
    qsizetype width;
    QString text;
    QString cut;
    int number;
    bool isNumber;
};

void PrintTo(const FieldCase &c, std::ostream *os)
{
    *os << c.name;
}

class FieldTest : public ::testing::TestWithParam<FieldCase>
{
};

TEST_P(FieldTest, ReadsAsTextCutTextAndNumber)
{
    const FieldCase &c = GetParam();
    const QByteArray line = "77\t" + c.bytes;
    ChatLineView view;
    ASSERT_TRUE(view.parse(line));
    const ChatField field = view.param(0);
    EXPECT_EQ(field.toString(), c.text);
    // The width counts decoded characters, not bytes, so été fits in 3 though it takes five bytes.
    EXPECT_EQ(field.toString(c.width), c.cut);
    bool ok = false;
    // Text that is not a number gives 0 with ok set false.
    EXPECT_EQ(field.toInt(&ok), c.number);
    EXPECT_EQ(ok, c.isNumber);
    EXPECT_TRUE(field.is(QLatin1StringView(c.text.toLatin1())));
}

// Over-long forms are decoded before the number is read, so C0 B7 is 7 both as text and as a
// number.
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldTest,
    ::testing::Values(FieldCase{"ShortNumber", "64", 5, u"64"_s, u"64"_s, 64, true},
                      FieldCase{"Negative", "-1", 1, u"-1"_s, u"-"_s, -1, true},
                      FieldCase{"LongNumber", "123456", 5, u"123456"_s, u"12345"_s, 123456, true},
                      FieldCase{"NotANumber", "vingt", 3, u"vingt"_s, u"vin"_s, 0, false},
                      FieldCase{"Accented", "N\xC3\xAEmes", 2, u"Nîmes"_s, u"Nî"_s, 0, false},
                      FieldCase{"AccentedLongerThanItsBytes", "\xC3\xA9t\xC3\xA9", 3, u"été"_s, u"été"_s, 0,
                                false},
                      FieldCase{"OverlongDigit", "\xC0\xB7", 5, u"7"_s, u"7"_s, 7, true},
                      FieldCase{"OutsideCodePage", "\xE4\xB8\xAD", 5, u"?"_s, u"?"_s, 0, false}),
    [](const ::testing::TestParamInfo<FieldCase> &info) { return std::string(info.param.name); });

TEST(FieldTest, ComparesAsDecodedText)
{
    ChatLineView view;
    // The trailing tab is dropped, leaving three parameters, and fields compare by their decoded
    // text.
    ASSERT_TRUE(view.parse(QByteArrayView("85\t0\t\xC0\xB0\t-1\t")));
    EXPECT_TRUE(view.param(0) == "0"_L1);
    EXPECT_TRUE(view.param(1) == "0"_L1); // over-long zero
    EXPECT_TRUE(view.param(2) == "-1"_L1);
    EXPECT_TRUE(view.param(2) != "-"_L1);
    EXPECT_TRUE(view.param(3) == ""_L1); // beyond the end
    // A default ChatFields answers at() with an empty field, and mid() past the end is empty.
    EXPECT_TRUE(ChatFields().at(0).isEmpty());
    EXPECT_TRUE(view.params().mid(5).isEmpty());
    EXPECT_EQ(view.params().mid(1).size(), 2);
}

// The rules written plainly: split at each tab, drop an empty last field, decode each field alone.
std::optional<ChatLine> referenceDecode(QByteArray line)
{
    // Only one carriage return, at the very end, is removed before splitting.
    if (line.endsWith('\r'))
        line.chop(1);
    QList<QByteArray> fields = line.split('\t');
    // A lone empty field is kept, so an empty line still decodes, with an empty command.
    if (fields.size() > 1 && fields.last().isEmpty())
        fields.removeLast();
    ChatLine out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const std::optional<QString> text = CodePage::fromChatUtf8(fields.at(i));
        if (!text)
            return std::nullopt;
        if (i == 0)
            out.command = *text;
        else
            out.params.append(*text);
    }
    return out;
}

// Lines of bytes that matter to the cut and the lenient decoding (tabs, the eight-byte steps, lead
// and continuation bytes at every place), compared with the plain rules.
TEST(ViewTest, AgreesWithThePlainRulesOnRandomLines)
{
    // Tab is listed twice, so it is drawn twice as often as any other byte.
    const char alphabet[] = {'\t',   '\t',   'a',    '0',    '\r',   '\x08', '\x80', '\xA9', '\xBF',
                             '\xC3', '\xDF', '\xE2', '\xEF', '\xF0', '\xF8', '\xFC', '\xFF'};
    // A fixed seed draws the same lines on every run, so a failure reported by its hex can be
    // repeated.
    QRandomGenerator gen(1984);
    int refused = 0;
    for (int n = 0; n < 20000; ++n) {
        QByteArray line;
        const int length = gen.bounded(40);
        for (int i = 0; i < length; ++i)
            line.append(alphabet[gen.bounded(int(sizeof(alphabet)))]);
        const QByteArray alone(line.constData(), line.size());
        const std::optional<ChatLine> expected = referenceDecode(alone);
        ChatLineView view;
        ASSERT_EQ(view.parse(alone), expected.has_value()) << alone.toHex().constData();
        const std::optional<ChatLine> decoded = ChatLineCodec::decode(alone);
        ASSERT_EQ(decoded.has_value(), expected.has_value()) << alone.toHex().constData();
        if (!expected) {
            ++refused;
            continue;
        }
        ASSERT_EQ(view.command().toString(), expected->command) << alone.toHex().constData();
        ASSERT_EQ(view.params().toStringList(), expected->params) << alone.toHex().constData();
        ASSERT_EQ(decoded->command, expected->command) << alone.toHex().constData();
        ASSERT_EQ(decoded->params, expected->params) << alone.toHex().constData();
    }
    // Both kinds of line were met.
    EXPECT_GT(refused, 1000);
    EXPECT_LT(refused, 19000);
}

TEST(EncodeTest, WritesUtf8AndLineFeed)
{
    // Each parameter follows a tab, text is written as UTF-8 (é as C3 A9), and the line ends with
    // a line feed alone.
    EXPECT_EQ(ChatLineCodec::encode(u"70"_s, {u"0100"_s + u"été"_s}),
              QByteArray("70\t0100\xC3\xA9t\xC3\xA9\n"));
    EXPECT_EQ(ChatLineCodec::encodeText(u"85"_s), QByteArray("85\n"));
}

TEST(FramerTest, JoinsChunksAndDropsCarriageReturn)
{
    // The first chunk has no line feed, so it is held and joined with the next. The carriage
    // return is dropped, the empty line between the two feeds yields nothing, and the unfinished
    // 66 stays pending as two bytes.
    ChatLineFramer framer(0);
    EXPECT_TRUE(framer.feed(QByteArray("70\ta")).isEmpty());
    const QList<QByteArray> lines = framer.feed(QByteArray("b\r\n\n85\n66"));
    EXPECT_EQ(lines, (QList<QByteArray>{"70\tab", "85"}));
    EXPECT_EQ(framer.pending(), 2);
}

TEST(FramerTest, DropsOverLongLineAndKeepsTheNext)
{
    // With a limit of 16, pending stays within the limit plus the forty-byte chunk. When the line
    // feed comes, the whole over-long line, yyy included, is dropped and counted, and the next
    // line is read normally.
    ChatLineFramer framer(16);
    EXPECT_TRUE(framer.feed(QByteArray(40, 'x')).isEmpty());
    EXPECT_LE(framer.pending(), 16 + 40);
    const QList<QByteArray> lines = framer.feed(QByteArray("yyy\n70\tok\n"));
    EXPECT_EQ(lines, (QList<QByteArray>{"70\tok"}));
    EXPECT_EQ(framer.droppedLines(), 1);
    EXPECT_EQ(framer.pending(), 0);
}

} // namespace
