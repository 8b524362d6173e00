/*
 * Tests when MentionMatcher reports a line as mentioning the user. A table runs texts against one
 * matcher set to the alias demo and to highlight words parsed from a list. The cases cover letter
 * case, whole words, the star and question wildcards, a literal dot, and the limit on characters a
 * view shows. Two more tests cover empty lists, the ignored lone star, match ranges, and word
 * parsing that drops empties and duplicates. They also cover how the sender's nickname and a
 * changed alias count.
 */
#include <MentionMatcher.h>
#include <RenderLimits.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One line and whether it must count as a mention.
struct MentionCase {
    const char *name;
    QString text;
    bool mentioned;
};

class MentionTable : public testing::TestWithParam<MentionCase>
{
};

TEST_P(MentionTable, AliasAndHighlightWords)
{
    MentionMatcher matcher;
    matcher.setAlias(u"demo"_s);
    // Words are separated by ; or , with spaces around them, and the cases below rely on concert,
    // vélo*, c?t and a.b coming out of this list.
    matcher.setWords(MentionMatcher::parseWords(u" concert ; vélo* , c?t ; a.b"_s));
    // The empty sender keeps the sender rule out of these cases.
    EXPECT_EQ(matcher.mentions(GetParam().text, {}), GetParam().mentioned) << GetParam().text.toStdString();
}

// The last three cases sit at the edge of RenderLimits::MaxShownCharacters. An alias ending
// exactly at that count matches, one ending a character past it does not, and a word placed after
// that many spaces does not.
INSTANTIATE_TEST_SUITE_P(Cases, MentionTable,
                         testing::Values(MentionCase{"Alias", u"salut DEMO !"_s, true},
                                         // Written as it is, the nickname counts even inside a word (the room's rule)...
                                         MentionCase{"AliasInsideAWord", u"demonstration"_s, true},
                                         // ...in another case, only as a word of its own.
                                         MentionCase{"AliasInsideAWordOtherCase", u"DEMOnstration"_s, false},
                                         MentionCase{"Word", u"le Concert de ce soir"_s, true},
                                         MentionCase{"WordInsideAWord", u"concertiste"_s, false},
                                         MentionCase{"StarAnyLetters", u"les vélos du quartier"_s, true},
                                         MentionCase{"StarNoLetter", u"mon vélo"_s, true},
                                         MentionCase{"QuestionOneLetter", u"le cat"_s, true},
                                         MentionCase{"QuestionNotTwo", u"le coat"_s, false},
                                         // A dot in a word is a dot, not "any character".
                                         MentionCase{"DotIsLiteral", u"axb"_s, false},
                                         MentionCase{"Dot", u"a.b"_s, true},
                                         MentionCase{"Nothing", u"bonjour à tous"_s, false},
                                         // Only what a view shows of a text is read.
                                         MentionCase{"AliasLastShown",
                                                     QString(RenderLimits::MaxShownCharacters - 4, u'x') + u"demo"_s,
                                                     true},
                                         MentionCase{"AliasPastTheShownPart",
                                                     QString(RenderLimits::MaxShownCharacters - 3, u'x') + u"demo"_s,
                                                     false},
                                         MentionCase{"WordPastTheShownPart",
                                                     QString(RenderLimits::MaxShownCharacters, u' ') + u"concert"_s,
                                                     false}),
                         [](const testing::TestParamInfo<MentionCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(MentionMatcher, RangesAndEmptyLists)
{
    MentionMatcher matcher;
    EXPECT_FALSE(matcher.mentions(u"rien"_s, {}));
    matcher.setWords({u"*"_s}); // a lone star would match every line: ignored
    EXPECT_FALSE(matcher.mentions(u"rien"_s, {}));
    // Brackets in the alias are matched as plain text. Both spellings give a range, the lower-case
    // one because it stands as a word of its own. The first runs from 6 to 12, right after the six
    // characters of "salut ".
    matcher.setAlias(u"Bob[1]"_s);
    const auto ranges = matcher.ranges(u"salut Bob[1] et bob[1]"_s);
    ASSERT_EQ(ranges.size(), 2);
    EXPECT_EQ(ranges[0], qMakePair(6, 12));
    // Empty entries are dropped, and a word repeated in another case is kept once, in its first
    // spelling.
    EXPECT_EQ(MentionMatcher::parseWords(u"a; A ;;b"_s), (QStringList{u"a"_s, u"b"_s}));
}

// The sender's nickname counts (the user's own line coming back), and the nickname changes with the
// identity only.
TEST(MentionMatcher, TheSendersNicknameAndTheIdentitysNickname)
{
    MentionMatcher matcher;
    // With no alias set, even a line whose sender is demo is no mention.
    EXPECT_FALSE(matcher.mentions(u"salut"_s, u"demo"_s)) << "no nickname known yet";
    matcher.setAlias(u"demo"_s);
    EXPECT_TRUE(matcher.mentions(u"salut"_s, u"demo"_s));
    // The sender counts only when equal to the current alias.
    EXPECT_FALSE(matcher.mentions(u"salut"_s, u"alice"_s));
    matcher.setAlias(u"zoe"_s);
    EXPECT_FALSE(matcher.mentions(u"salut demo"_s, u"alice"_s)) << "the former nickname is no mention";
    EXPECT_TRUE(matcher.mentions(u"salut Zoe"_s, u"alice"_s));
}

} // namespace
