/*
 * Tests ChatRenderState, which turns a text's size and colour codes into a style index and steps
 * rainbow and wave effects one character at a time. The expected indexes follow size × 24, plus 12
 * if bold, plus colour. For example, size 02, colour 10 and bold give 48 + 12 + 10 = 70. Effect
 * counters live in the state, so most tests use their own object. One test resets the shared
 * instance behind the free functions ChatStyleIndex and NextStyle. TChatEffect snapshots let a
 * whole run be styled without stepping.
 */
#include "ChatRenderState.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One row: the size and colour codes and bold flag passed in, then the expected index and the
// rainbow and wave flags.
struct IndexCase {
    const char *name;
    QString size;
    QString colour;
    bool bold;
    int index;
    bool rainbow;
    bool wave;
};

// gtest prints a failing parameter with this; only the row name is written.
std::ostream &operator<<(std::ostream &os, const IndexCase &c)
{
    return os << c.name;
}

class ChatStyleIndexCases : public ::testing::TestWithParam<IndexCase>
{
};

TEST_P(ChatStyleIndexCases, GivesBaseStyleAndFlags)
{
    const IndexCase &c = GetParam();
    ChatRenderState state;
    // Flags left by an earlier text are cleared.
    state.styleIndex(u"03"_s, u"11"_s, false);
    EXPECT_EQ(state.styleIndex(c.size, c.colour, c.bold), c.index);
    EXPECT_EQ(state.rainbow(), c.rainbow);
    EXPECT_EQ(state.wave(), c.wave);
}

// Colour 11 sets rainbow with a black base, and size 03 sets wave with a small base. An unknown
// number falls back to normal size or black. A code that is not a plain number (0x, o5, a leading
// blank, an overlong string) gives 24 whatever the other code is. Empty codes count as normal size
// and black, with bold still added.
INSTANTIATE_TEST_SUITE_P(
    Codes, ChatStyleIndexCases,
    ::testing::Values(IndexCase{"small_black", u"00"_s, u"00"_s, false, 0, false, false},
                      IndexCase{"normal_black", u"01"_s, u"00"_s, false, 24, false, false},
                      IndexCase{"normal_blue_bold", u"01"_s, u"01"_s, true, 37, false, false},
                      IndexCase{"large_grey", u"02"_s, u"05"_s, false, 53, false, false},
                      IndexCase{"large_gold_bold", u"02"_s, u"10"_s, true, 70, false, false},
                      IndexCase{"wave_red", u"03"_s, u"02"_s, false, 2, false, true},
                      IndexCase{"rainbow", u"01"_s, u"11"_s, false, 24, true, false},
                      IndexCase{"rainbow_wave", u"03"_s, u"11"_s, false, 0, true, true},
                      IndexCase{"unknown_size_is_normal", u"07"_s, u"03"_s, false, 27, false, false},
                      IndexCase{"unknown_colour_is_black", u"01"_s, u"12"_s, false, 24, false, false},
                      IndexCase{"one_digit_codes", u"2"_s, u"4"_s, false, 52, false, false},
                      IndexCase{"negative_size", u"-1"_s, u"03"_s, false, 27, false, false},
                      IndexCase{"bad_size_falls_back", u"0x"_s, u"05"_s, false, 24, false, false},
                      IndexCase{"bad_colour_falls_back", u"02"_s, u"o5"_s, false, 24, false, false},
                      IndexCase{"blank_is_bad", u" 2"_s, u"05"_s, false, 24, false, false},
                      IndexCase{"empty_codes", QString(), QString(), true, 36, false, false},
                      IndexCase{"overlong_code", u"99999999999999"_s, u"05"_s, false, 24, false, false}),
    [](const ::testing::TestParamInfo<IndexCase> &info) { return std::string(info.param.name); });

// Collects count consecutive nextStyle results for the same base, advancing the state's counters
// each time.
std::vector<int> styles(ChatRenderState &state, int base, int count)
{
    std::vector<int> result;
    for (int i = 0; i < count; ++i)
        result.push_back(state.nextStyle(base));
    return result;
}

TEST(NextStyle, RainbowRunsThroughElevenColours)
{
    ChatRenderState state;
    const int base = state.styleIndex(u"01"_s, u"11"_s, false);
    // The base is 24. The rainbow then steps through colours 1 to 10 and back to 0, eleven colours
    // in a repeating cycle.
    EXPECT_EQ(styles(state, base, 13),
              (std::vector<int>{25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 24, 25, 26}));
}

TEST(NextStyle, WaveCyclesSmallNormalLarge)
{
    ChatRenderState state;
    const int base = state.styleIndex(u"03"_s, u"00"_s, true);
    // Small, bold and black gives 0 + 12 + 0 = 12.
    EXPECT_EQ(base, 12);
    // The first character is small, then each size holds for two characters: 12, 36, 36, 60, 60,
    // 12, 12, 36.
    EXPECT_EQ(styles(state, base, 8), (std::vector<int>{12, 36, 36, 60, 60, 12, 12, 36}));
}

TEST(NextStyle, RainbowAndWaveAtProgramStart)
{
    // The shared state keeps counters across tests, so it is reset to start from the first step.
    ChatRenderState::shared().reset();
    const int base = ChatStyleIndex(u"03"_s, u"11"_s, false);
    // The base is 0, and both effects step together. The first call is small with colour 1, giving
    // 1. The second is normal with colour 2, giving 24 + 2 = 26. The third is normal with colour
    // 3, giving 27.
    EXPECT_EQ(NextStyle(base), 1);
    EXPECT_EQ(NextStyle(base), 26);
    EXPECT_EQ(NextStyle(base), 27);
}

TEST(NextStyle, WaveStepIsNeverResetByOtherTexts)
{
    ChatRenderState state;
    int base = state.styleIndex(u"03"_s, u"00"_s, false);
    state.nextStyle(base);
    state.nextStyle(base); // step 2
    base = state.styleIndex(u"01"_s, u"00"_s, false);
    state.nextStyle(base);
    base = state.styleIndex(u"03"_s, u"00"_s, false);
    // A fresh wave gives small, normal, normal, large. The third wave call still gets normal (24),
    // which shows the plain-text call in between did not move the counter; otherwise large (48)
    // would come.
    EXPECT_EQ(state.nextStyle(base), 24); // step 3
}

TEST(NextStyle, EffectsNeverLeaveTheTextStyles)
{
    ChatRenderState state;
    state.styleIndex(u"03"_s, u"11"_s, false);
    // A caller passing a link style while the effects of an earlier text are still on keeps its style.
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(state.nextStyle(97), 97);
    // A base past the table's styles comes back as 0.
    EXPECT_EQ(state.nextStyle(500), 0);
}

// A run of rainbow or wave text is kept with the steps before it: each character's style follows
// from them exactly as the character-by-character sequence gives it.
TEST(ChatEffect, StyleOfEachCharacterMatchesTheSequence)
{
    struct Case {
        const char *size;
        const char *colour;
        bool bold;
        int skipped; // characters rendered before the run
    };
    for (const Case c :
         {Case{"03", "11", false, 0}, Case{"03", "11", true, 7}, Case{"01", "11", false, 5},
          Case{"03", "02", false, 3}, Case{"00", "11", true, 13}, Case{"02", "04", false, 1}}) {
        ChatRenderState state;
        const int base = state.styleIndex(QString::fromLatin1(c.size), QString::fromLatin1(c.colour), c.bold);
        for (int i = 0; i < c.skipped; ++i)
            state.nextStyle(base);
        // The snapshot is taken after the skipped steps. The stepwise copy then carries on with
        // nextStyle, so styleAt(base, k) must equal its k-th further result.
        const TChatEffect effect = state.effect();
        ChatRenderState stepwise = state;
        for (int k = 0; k < 40; ++k)
            ASSERT_EQ(effect.styleAt(base, k), stepwise.nextStyle(base)) << c.size << c.colour << " at " << k;
        // Advancing by a run's length leaves the steps where the sequence leaves them.
        state.advance(40);
        EXPECT_TRUE(state.effect() == stepwise.effect());
        EXPECT_TRUE(effect.after(40) == stepwise.effect());
    }
}

} // namespace
