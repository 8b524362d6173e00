/*
 * Checks RenderChatText, which splits a message into styled text runs, pictures and animated
 * smileys appended to a ChatView. Table cases render into a RecordingView and compare its joined
 * items. Other tests cover the rainbow position carried between messages, options taken from
 * TConfig, every prefix of a text dense with codes, the caps on shown characters and pictures, and
 * that MessageBuilder runs expand back to the same pieces as direct rendering.
 * ChatRenderState::shared() persists across calls, so every test resets it before rendering.
 */
#include "ChatRenderState.h"
#include "ChatTextRenderer.h"
#include "ConversationModel.h"
#include "MessageBuilder.h"
#include "RecordingView.h"
#include "RenderLimits.h"
#include "TConfig.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct RenderCase {
    const char *name;
    QString text;
    QString sizeCode;
    QString colourCode;
    bool smileys;
    bool faces;
    QString expected;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
std::ostream &operator<<(std::ostream &os, const RenderCase &c)
{
    return os << c.name;
}

class RenderChatTextCases : public ::testing::TestWithParam<RenderCase>
{
protected:
    // The rainbow position lives in shared state and would otherwise carry over from the previous
    // case.
    void SetUp() override { ChatRenderState::shared().reset(); }
};

TEST_P(RenderChatTextCases, AppendsRunsAndPictures)
{
    const RenderCase &c = GetParam();
    RecordingView view;
    const int base = ChatStyleIndex(c.sizeCode, c.colourCode, false);
    RenderChatText(view, c.text, base, TRenderOptions{c.smileys, c.faces});
    EXPECT_EQ(view.joined(), c.expected);
    // Each render must produce real images and wrap all its appends in exactly one begin/end pair.
    EXPECT_EQ(view.nullPictures, 0);
    EXPECT_EQ(view.begins, 1);
    EXPECT_EQ(view.ends, 1);
}

// Normal size "01" and colour "00" with both options on; these codes give style 24 in the expected
// strings.
RenderCase both(const char *name, const QString &text, const QString &expected)
{
    return RenderCase{name, text, u"01"_s, u"00"_s, true, true, expected};
}

// The expected strings show how much each code consumes: ":NN:" smileys are known from 01 to 45
// only, while ":-)" takes an optional variant digit, then an optional '#' and two hand letters. So
// ":-)5#dcx" yields one face and leaves "x". "#17" and "@120" stay text. Each test is named after
// its case.
INSTANTIATE_TEST_SUITE_P(
    Sequences, RenderChatTextCases,
    ::testing::Values(
        both("empty", QString(), QString()),
        both("plain_text_is_one_run", u"bonjour à tous"_s, u"T24:bonjour à tous"_s),
        both("smiley_code_consumes_four", u":01:x"_s, u"S:ANGEL | T24:x"_s),
        both("smiley_code_45", u":45:"_s, u"S:ZIP"_s),
        both("unknown_smiley_code_is_text", u":46:"_s, u"T24::46:"_s),
        both("short_smile", u":)"_s, u"S:SMILE"_s),
        both("short_wink_inside_text", u"oui;)non"_s, u"T24:oui | S:WINK | T24:non"_s),
        both("short_code_inside_colons", u"::(:"_s, u"S:SAD"_s),
        both("colon_capital_d_is_text", u":D"_s, u"T24::D"_s),
        both("colon_small_d_is_teeth", u":d"_s, u"S:TEETH"_s),
        both("colon_capital_p_is_text", u":P"_s, u"T24::P"_s), both("cry", u":'(x"_s, u"S:CRY | T24:x"_s),
        both("yellow_face", u":-)"_s, u"P:face/0/0/0/0/-1"_s),
        both("face_then_text", u":-)a"_s, u"P:face/0/0/0/0/-1 | T24:a"_s),
        both("face_variant_5_consumes_four", u":-)5x"_s, u"P:face/0/0/0/0/5 | T24:x"_s),
        both("face_left_hand_consumes_five", u":-)#cx"_s, u"P:face/0/0/0/6/-1 | T24:x"_s),
        both("face_variant_two_hands_consumes_seven", u":-)5#dcx"_s, u"P:face/0/0/0/4/5 | T24:x"_s),
        both("face_two_hands_dd", u":-)#ddx"_s, u"P:face/0/0/0/1/-1 | T24:x"_s),
        both("face_hash_alone_is_no_hand", u":-)#x"_s, u"P:face/0/0/0/0/-1 | T24:#x"_s),
        both("three_capital_o_are_text", u"OOO"_s, u"T24:OOO"_s),
        both("two_capital_o_and_paren_are_a_face", u"OO)"_s, u"P:face/4/3/0/0/-1"_s),
        both("special_03", u"#03"_s, u"P:special/3/-1"_s),
        both("special_03_then_text", u"#03x"_s, u"P:special/3/-1 | T24:x"_s),
        both("special_with_variant", u"#025"_s, u"P:special/2/5"_s),
        both("special_17_is_text", u"#17"_s, u"T24:#17"_s),
        both("special_hands_are_consumed_too", u"#03#dz"_s, u"P:special/3/-1 | T24:z"_s),
        both("numbered_119", u"@119"_s, u"P:paid/119"_s),
        both("numbered_120_is_text", u"@120"_s, u"T24:@120"_s),
        both("numbered_short_is_text", u"@11"_s, u"T24:@11"_s), both("one_colon", u":"_s, u"T24::"_s),
        both("truncated_face", u":-"_s, u"T24::-"_s), both("truncated_smiley_code", u":0"_s, u"T24::0"_s),
        both("markup_is_text", u"<b>x</b>"_s, u"T24:<b>x</b>"_s),
        both("line_breaks_become_blanks", u"a\r\nb\tc\u2029"_s, u"T24:a  b c "_s),
        RenderCase{"both_settings_off", u":01: :) :-) #03 @119 :'("_s, u"01"_s, u"00"_s, false, false,
                   u"T24::01: :) :-) #03 @119 :'("_s},
        RenderCase{"smileys_off_faces_on", u":) :-)"_s, u"01"_s, u"00"_s, false, true,
                   u"T24::)  | P:face/0/0/0/0/-1"_s},
        RenderCase{"faces_off_smileys_on", u":) :-)"_s, u"01"_s, u"00"_s, true, false,
                   u"S:SMILE | T24: :-)"_s},
        RenderCase{"rainbow_wave_at_start", u"abc"_s, u"03"_s, u"11"_s, true, true,
                   u"T1:a | T26:b | T27:c"_s},
        RenderCase{"rainbow_skips_pictures", u"a:)b"_s, u"01"_s, u"11"_s, true, true,
                   u"T25:a | S:SMILE | T26:b"_s},
        RenderCase{"large_red", u"ab"_s, u"02"_s, u"02"_s, true, true, u"T50:ab"_s},
        RenderCase{"wave_sizes", u"abcdefg"_s, u"03"_s, u"00"_s, true, true,
                   u"T0:a | T24:bc | T48:de | T0:fg"_s}),
    [](const ::testing::TestParamInfo<RenderCase> &info) { return std::string(info.param.name); });

TEST(RenderChatText, RainbowContinuesAcrossMessagesAndResetsOnPlainText)
{
    ChatRenderState::shared().reset();
    RecordingView view;
    RenderChatText(view, u"ab"_s, ChatStyleIndex(u"01"_s, u"11"_s, false));
    RenderChatText(view, u"c"_s, ChatStyleIndex(u"01"_s, u"11"_s, false));
    RenderChatText(view, u"d"_s, ChatStyleIndex(u"01"_s, u"00"_s, false));
    RenderChatText(view, u"e"_s, ChatStyleIndex(u"01"_s, u"11"_s, false));
    // Colour "11" steps through 25, 26 and 27 across the two messages; colour "00" resets it, so
    // "e" starts again at 25.
    EXPECT_EQ(view.joined(), u"T25:a | T26:b | T27:c | T24:d | T25:e"_s);
}

TEST(RenderChatText, OptionsFollowTheConfiguration)
{
    TConfig config;
    config.AfficheMSN = false;
    config.AfficheORBE = true;
    // Smileys follow AfficheMSN and faces follow AfficheORBE.
    const TRenderOptions options = TRenderOptions::fromConfig(config);
    EXPECT_FALSE(options.smileys);
    EXPECT_TRUE(options.faces);
}

TEST(RenderChatText, HostileTextNeverReadsPastItsEnd)
{
    ChatRenderState::shared().reset();
    // Every prefix of a text full of codes renders without fault and shows every character or picture.
    const QString text = u":-)5#dc#1@11:0:;):'(#0OO)##@"_s;
    // Cutting the text at every length stops each code at every possible point; only the empty
    // prefix shows nothing.
    for (qsizetype len = 0; len <= text.size(); ++len) {
        RecordingView view;
        RenderChatText(view, text.left(len), 24);
        EXPECT_EQ(view.nullPictures, 0);
        EXPECT_EQ(view.items.isEmpty(), len == 0);
    }
}

// What a peer can make one message cost is bounded: the text shown is cut (with a visible mark) and
// picture codes past the limit show as their characters.
TEST(RenderChatText, LongTextIsCutWithAMark)
{
    ChatRenderState::shared().reset();
    RecordingView view;
    const QString text = QString(RenderLimits::MaxShownCharacters + 500000, u'a');
    RenderChatText(view, text, 24);
    // One run of exactly MaxShownCharacters, then a separate run holding the cut mark in the same
    // style.
    ASSERT_EQ(view.items.size(), 2);
    EXPECT_EQ(view.items[0], u"T24:"_s + QString(RenderLimits::MaxShownCharacters, u'a'));
    EXPECT_EQ(view.items[1], u"T24: [\u2026]"_s);
    // A text at the limit is shown whole.
    RecordingView whole;
    RenderChatText(whole, QString(RenderLimits::MaxShownCharacters, u'b'), 24);
    EXPECT_EQ(whole.items.size(), 1);
}

TEST(RenderChatText, PicturesPastTheLimitShowAsText)
{
    ChatRenderState::shared().reset();
    RecordingView view;
    QString text;
    // Three more smileys than allowed: the first MaxPicturesPerMessage become pictures and the
    // rest join one text run, ":):):)".
    for (int i = 0; i < RenderLimits::MaxPicturesPerMessage + 3; ++i)
        text += u":)"_s;
    RenderChatText(view, text, 24);
    EXPECT_EQ(view.items.count(u"S:SMILE"_s), RenderLimits::MaxPicturesPerMessage);
    EXPECT_EQ(view.items.last(), u"T24::):):)"_s);
}

// Rainbow and wave text between two pictures is one run for a view that keeps runs of one
// meaning, and the same characters and styles as before for a view that wants each style.
TEST(RenderChatText, EffectTextIsOneRunBetweenPictures)
{
    ChatRenderState::shared().reset();
    ConversationModel model;
    MessageBuilder builder(model);
    RenderChatText(builder, u"arc en ciel :) encore"_s, ChatStyleIndex(u"03"_s, u"11"_s, false));
    const TChatMessage message = builder.take();
    ASSERT_EQ(message.runs.size(), 3);
    EXPECT_EQ(message.runs[0].kind, TChatRun::Effect);
    // "arc en ciel " is twelve characters, kept as one run despite its changing styles.
    EXPECT_EQ(message.runs[0].length, 12);
    EXPECT_EQ(message.runs[1].kind, TChatRun::Picture);
    EXPECT_EQ(message.runs[2].kind, TChatRun::Effect);
    // The picture adds nothing to the plain text, which leaves two spaces.
    EXPECT_EQ(message.plainText(), u"arc en ciel  encore"_s);

    // Reset again so direct rendering starts the rainbow where the builder's did.
    ChatRenderState::shared().reset();
    RecordingView stepwise;
    RenderChatText(stepwise, u"arc en ciel :) encore"_s, ChatStyleIndex(u"03"_s, u"11"_s, false));
    QStringList fromModel;
    model.pieces(message, [&](const TChatPiece &p) {
        // The only picture in this text is the smile, so every picture piece maps to its item.
        fromModel << (p.isPicture ? u"S:SMILE"_s : u"T%1:%2"_s.arg(p.style).arg(p.text));
    });
    EXPECT_EQ(fromModel, stepwise.items);
}

} // namespace
