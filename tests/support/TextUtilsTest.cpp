/*
 * Checks the TextUtils string helpers. A table drives the three wildcard matchers: WildMatch
 * compares characters exactly, WildMatchNoCase folds case for letters that have a case pair, and
 * WildMatchSets also reads bracket sets. The other tests pin down deleting and replacing every
 * occurrence, padding, the integer parser that does not check its input, and CreateEmptyFile,
 * which must not truncate an existing file.
 */
#include "TestSupport.h"
#include "TextUtils.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace TextUtils;

namespace {

// Selects which of the three matchers a table case runs.
enum Matcher { Exact, NoCase, Sets };

struct MatchCase {
    const char *name;
    Matcher matcher;
    QString text;
    QString pattern;
    bool expected;
};

class WildMatchTable : public ::testing::TestWithParam<MatchCase> {};

TEST_P(WildMatchTable, Matches)
{
    const MatchCase &c = GetParam();
    bool got = false;
    // '*' matches any run including none and '?' exactly one character, and the whole text must be
    // used, so "abcd" fails "a?c". In "restart_after_star", the star must be retried after the
    // first "aX" is not followed by "c".
    switch (c.matcher) {
    case Exact: got = WildMatch(c.text, c.pattern); break;
    case NoCase: got = WildMatchNoCase(c.text, c.pattern); break;
    case Sets: got = WildMatchSets(c.text, c.pattern); break;
    }
    EXPECT_EQ(got, c.expected) << "text " << c.text.toStdString() << " pattern " << c.pattern.toStdString();
}

// É and é built from code points, so the folding cases do not depend on how the source file is
// encoded.
const QString kEAcuteUpper(QChar(0xC9));
const QString kEAcuteLower(QChar(0xE9));

// In a set, items are single characters separated by ',' or ranges written with two or more dots,
// and '!' negates. The number before ':' is how many characters the set consumes, one by default,
// so "[3:0..9]" takes "123" but not "12". A multi-character item, a reversed range, a zero count,
// a missing ']' or a range ending at the delimiter make the pattern match nothing. Case folding
// pairs é/É, œ/Œ and ÿ/Ÿ, but not × with ÷ or ß with ÿ.
INSTANTIATE_TEST_SUITE_P(
    Cases, WildMatchTable,
    ::testing::Values(
        MatchCase{"star_empty", Exact, u""_s, u"*"_s, true},
        MatchCase{"double_star_empty", Exact, u""_s, u"**"_s, true},
        MatchCase{"question_empty", Exact, u""_s, u"?"_s, false},
        MatchCase{"empty_pattern_empty_text", Exact, u""_s, u""_s, true},
        MatchCase{"empty_pattern_text", Exact, u"a"_s, u""_s, false},
        MatchCase{"middle_same_case", Exact, u"xxABCyy"_s, u"*ABC*"_s, true},
        MatchCase{"middle_other_case", Exact, u"xxabcyy"_s, u"*ABC*"_s, false},
        MatchCase{"middle_other_case_nocase", NoCase, u"xxabcyy"_s, u"*ABC*"_s, true},
        MatchCase{"question_one", Exact, u"abc"_s, u"a?c"_s, true},
        MatchCase{"anchored_end", Exact, u"abcd"_s, u"a?c"_s, false},
        MatchCase{"mismatch_before_star", Exact, u"xbc"_s, u"a*"_s, false},
        MatchCase{"restart_after_star", Exact, u"aXbaXc"_s, u"a*Xc"_s, true},
        MatchCase{"star_a_matches_ba", Exact, u"ba"_s, u"*a"_s, true},
        MatchCase{"star_a_matches_aba_later_start", Exact, u"aba"_s, u"*a"_s, true},
        MatchCase{"star_te_question_t", NoCase, u"Contest#0"_s, u"*te?t*"_s, true},
        MatchCase{"eacute_folds", NoCase, kEAcuteUpper + u"t"_s, kEAcuteLower + u"T"_s, true},
        MatchCase{"times_does_not_fold", NoCase, QString(QChar(0xD7)), QString(QChar(0xF7)), false},
        MatchCase{"sharp_s_does_not_fold", NoCase, QString(QChar(0xDF)), QString(QChar(0xFF)), false},
        MatchCase{"oe_folds", NoCase, QString(QChar(0x152)), QString(QChar(0x153)), true},
        MatchCase{"y_diaeresis_folds", NoCase, QString(QChar(0x178)), QString(QChar(0xFF)), true},
        MatchCase{"set_one_digit", Sets, u"7"_s, u"[1:0..9]"_s, true},
        MatchCase{"set_one_digit_two_chars", Sets, u"77"_s, u"[1:0..9]"_s, false},
        MatchCase{"set_one_digit_letter", Sets, u"a"_s, u"[1:0..9]"_s, false},
        MatchCase{"set_count_three", Sets, u"123"_s, u"[3:0..9]"_s, true},
        MatchCase{"set_count_three_short", Sets, u"12"_s, u"[3:0..9]"_s, false},
        MatchCase{"set_default_count", Sets, u"b"_s, u"[a,b,c]"_s, true},
        MatchCase{"set_negated", Sets, u"x"_s, u"[!a..c]"_s, true},
        MatchCase{"set_negated_member", Sets, u"b"_s, u"[!a..c]"_s, false},
        MatchCase{"set_after_star", Sets, u"ab7"_s, u"*[1:0..9]"_s, true},
        MatchCase{"set_many_dots", Sets, u"5"_s, u"[0...9]"_s, true},
        MatchCase{"set_malformed_long_item", Sets, u"a"_s, u"[ab]"_s, false},
        MatchCase{"set_malformed_reversed", Sets, u"5"_s, u"[9..0]"_s, false},
        MatchCase{"set_malformed_zero_count", Sets, u"5"_s, u"[0:0..9]"_s, false},
        MatchCase{"set_malformed_no_close", Sets, u"5"_s, u"[0..9"_s, false},
        MatchCase{"set_malformed_delimiter_end", Sets, u"5"_s, u"[0..]]"_s, false},
        MatchCase{"set_left_at_text_end", Sets, u""_s, u"[1:0..9]"_s, false},
        MatchCase{"brackets_literal_without_sets", Exact, u"[a]"_s, u"[a]"_s, true}),
    [](const ::testing::TestParamInfo<MatchCase> &info) { return std::string(info.param.name); });

} // namespace

TEST(TextUtils, DeleteAllChar)
{
    QString text = u"a>b>c"_s;
    // True means at least one character was removed; a second call on the cleaned text reports
    // false and changes nothing.
    EXPECT_TRUE(DeleteAllChar(text, u'>'));
    EXPECT_EQ(text, u"abc"_s);
    EXPECT_FALSE(DeleteAllChar(text, u'>'));
    EXPECT_EQ(text, u"abc"_s);
}

TEST(TextUtils, DeleteAllTextDoesNotOverlap)
{
    QString text = u"aaaa-aa"_s;
    // Matches are taken left to right without overlap: "aaaa" holds two "aa" and the tail holds a
    // third, leaving "-".
    EXPECT_TRUE(DeleteAllText(text, u"aa"_s));
    EXPECT_EQ(text, u"-"_s);
    QString other = u"abc"_s;
    EXPECT_FALSE(DeleteAllText(other, u"x"_s));
    // An empty search text counts as not found rather than matching everywhere.
    EXPECT_FALSE(DeleteAllText(other, QString()));
    EXPECT_EQ(other, u"abc"_s);
}

TEST(TextUtils, ReplaceAllTextWithAndWithoutRescan)
{
    QString a = u"##0x"_s;
    // "##0x" loses "#0" and becomes "# x", then the second call turns the remaining "#" into a
    // space.
    EXPECT_TRUE(ReplaceAllText(a, u"#0"_s, u" "_s, true));
    EXPECT_TRUE(ReplaceAllText(a, u"#"_s, u" "_s, true));
    EXPECT_EQ(a, u"  x"_s);

    // Without rescan the text formed by a replacement and what follows stays.
    QString b = u"abb"_s;
    EXPECT_TRUE(ReplaceAllText(b, u"ab"_s, u"a"_s, false));
    EXPECT_EQ(b, u"ab"_s);
    QString c = u"abb"_s;
    // With rescan, "ab" at index 0 becomes "a", which forms "ab" again with the next 'b' and is
    // replaced again, leaving "a".
    EXPECT_TRUE(ReplaceAllText(c, u"ab"_s, u"a"_s, true));
    EXPECT_EQ(c, u"a"_s);
    // A replacement holding the searched text ends instead of looping.
    QString d = u"a"_s;
    EXPECT_TRUE(ReplaceAllText(d, u"a"_s, u"aa"_s, true));
    EXPECT_EQ(d, u"aa"_s);
    QString e = u"xyz"_s;
    EXPECT_FALSE(ReplaceAllText(e, u"q"_s, u"r"_s, false));
}

TEST(TextUtils, PadText)
{
    // A positive width pads on the left and a negative one on the right; text already as long as
    // the width is returned unchanged.
    EXPECT_EQ(PadText(u"7"_s, 2, u'0'), u"07"_s);
    EXPECT_EQ(PadText(u"7"_s, -3, u' '), u"7  "_s);
    EXPECT_EQ(PadText(u"123"_s, 2, u'0'), u"123"_s);
    // Zero padding goes after a leading minus sign, while other pad characters go before it.
    EXPECT_EQ(PadText(u"-5"_s, 3, u'0'), u"-05"_s);
    EXPECT_EQ(PadText(u"-5"_s, 3, u'x'), u"x-5"_s);
    EXPECT_EQ(PadText(QString(), 0, u'0'), QString());
}

TEST(TextUtils, TextToIntFast)
{
    EXPECT_EQ(TextToIntFast(u"-12"_s, false), -12);
    // With the hex flag, "1f" reads as 1*16+15 = 31.
    EXPECT_EQ(TextToIntFast(u"1f"_s, true), 31);
    // Characters that are not digits are skipped, so "1x2" reads as 102.
    EXPECT_EQ(TextToIntFast(u"1x2"_s, false), 102);
    EXPECT_EQ(TextToIntFast(QString(), false), 0);
    EXPECT_EQ(TextToIntFast(u"-"_s, false), 0);
    // No overflow check: the value wraps around instead of failing.
    EXPECT_EQ(TextToIntFast(u"4294967297"_s, false), 1);
}

TEST(TextUtils, CreateEmptyFileKeepsExistingContent)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"BANS.qel"_s);
    CreateEmptyFile(path);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(testsupport::readFile(path).isEmpty());
    ASSERT_TRUE(testsupport::writeFile(path, "bob\r\n"));
    // A second call on a file that now holds a line leaves its bytes as they are.
    CreateEmptyFile(path);
    EXPECT_EQ(testsupport::readFile(path), QByteArray("bob\r\n"));
}
