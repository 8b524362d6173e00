/*
 * Drives SmileyCodeBuilder through table-driven button sequences. Each case checks the texts its
 * inserts return, the code left afterwards and the hands value. run turns each short step string
 * into one builder call and calls preview after every step, so any change preview makes to the
 * code is part of every case. Separate tests check that face, special and paid codes give non-null
 * previews, that preview rewrites a code left half a face, and that every eye, nose and mouth
 * character the builder lists can be composed into a picture.
 */
#include "SmileyCodeBuilder.h"
#include "PictureComposer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// One button per step: "e;" eyes, "n-" nose, "m)" mouth, "s02" special, "p042" paid, "v5" colour
// (v-1 for none), "lc"/"ld" left hands, "rc"/"rd" right hands, "add" inserts.
struct Case {
    // Also used as the generated test's name, so it must hold only letters, digits and
    // underscores, which gtest requires of parameter names.
    const char *name;
    std::vector<const char *> steps;
    std::vector<const char *> inserted; // every text inserted, in order
    const char *codeAfter;              // the code once every step is done
    // Expected hands() value. The table shows 0 with no hands, 6 after "lc", 5 after "ld", 3 after
    // "lc rc", 2 after "lc rd", 1 after "ld rd" and 4 after "ld rc".
    int handsAfter;
};

// gtest calls this to print a Case in failure messages; printing only the name keeps the output
// short.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

// The first character of a step picks the call and arg is the rest. So "s02" becomes special(2),
// "p119" becomes paid(119) and "v-1" becomes setVariant(-1). Eyes, nose and mouth use only arg's
// first character. Only "add" contributes to the returned list, in step order.
QStringList run(SmileyCodeBuilder &b, const std::vector<const char *> &steps)
{
    QStringList inserted;
    for (const char *raw : steps) {
        const QString step = QString::fromUtf8(raw);
        const QString arg = step.mid(1);
        if (step == u"add"_s)
            inserted << b.insertText();
        else if (step == u"lc"_s)
            b.leftC();
        else if (step == u"ld"_s)
            b.leftD();
        else if (step == u"rc"_s)
            b.rightC();
        else if (step == u"rd"_s)
            b.rightD();
        else if (step.startsWith(u'e'))
            b.eyes(arg.at(0));
        else if (step.startsWith(u'n'))
            b.nose(arg.at(0));
        else if (step.startsWith(u'm'))
            b.mouth(arg.at(0));
        else if (step.startsWith(u's'))
            b.special(arg.toInt());
        else if (step.startsWith(u'p'))
            b.paid(arg.toInt());
        else if (step.startsWith(u'v'))
            b.setVariant(arg.toInt());
        else
            ADD_FAILURE() << "unknown step " << raw;
        // The picker redraws its preview after every button.
        b.preview();
    }
    return inserted;
}

class SmileyCodeBuilderTest : public ::testing::TestWithParam<Case>
{
};

// Each case gets a fresh builder, so no state leaks from one case into the next.
TEST_P(SmileyCodeBuilderTest, Inserts)
{
    const Case &c = GetParam();
    SmileyCodeBuilder b;
    const QStringList inserted = run(b, c.steps);
    QStringList expected;
    for (const char *text : c.inserted)
        expected << QString::fromUtf8(text);
    EXPECT_EQ(inserted, expected);
    // The code after an insert can differ from what was inserted. In EyesColourLeftDRightC the
    // insert is ";-)5#dc" but code() stays ";-)", so the variant digit and hand suffix are added
    // only by insertText.
    EXPECT_EQ(b.code(), QString::fromUtf8(c.codeAfter));
    EXPECT_EQ(b.hands(), c.handsAfter);
}

// The table expects the variant to be appended after specials 2 and 14 ("#023", "#147") but
// dropped after 0, 1, 3, 5 and 12. It expects paid codes to ignore both variant and hands, and any
// eyes, nose or mouth step after a special or paid code to restart from a face. The final lambda
// names each generated test after Case::name.
INSTANTIATE_TEST_SUITE_P(
    Rules, SmileyCodeBuilderTest,
    ::testing::Values(
        Case{"Initial", {"add"}, {":-)"}, ":-)", 0},
        Case{"EyesColourLeftDRightC", {"e;", "v5", "ld", "rc", "add"}, {";-)5#dc"}, ";-)", 4},
        Case{"SpecialWithVariantCarriesIt", {"s2", "v3", "add"}, {"#023"}, "#02", 0},
        Case{"FixedColourSpecialDropsVariant", {"s5", "v3", "add"}, {"#05"}, "#05", 0},
        Case{"EveryFixedColourSpecial",
             {"v7", "s0", "add", "s1", "add", "s3", "add", "s12", "add", "s14", "add"},
             {"#00", "#01", "#03", "#12", "#147"},
             "#14",
             0},
        Case{"SpecialResetsHands", {"lc", "s4", "add", "e:", "add"}, {"#04", ":-)"}, ":-)", 0},
        Case{"HandsKeptBetweenFaces", {"lc", "add", "m(", "add"}, {":-)#c", ":-(#c"}, ":-(", 6},
        Case{"PaidIgnoresVariantAndHands", {"v4", "lc", "rd", "p42", "add"}, {"@042"}, "@042", 0},
        Case{"PaidHighest", {"p119", "add"}, {"@119"}, "@119", 0},
        Case{"NoseAfterSpecial", {"s12", "no", "add"}, {":o)"}, ":o)", 0},
        Case{"MouthAfterSpecial", {"s13", "mD", "add"}, {":-D"}, ":-D", 0},
        Case{"NoseAfterPaid", {"p42", "n=", "add"}, {":=)"}, ":=)", 0},
        Case{"EyesAfterSpecialBecomeFace", {"s12", "e8", "add"}, {"8-)"}, "8-)", 0},
        Case{"RightCWithoutLeftHandNothing", {"rc", "rd", "add"}, {":-)"}, ":-)", 0},
        Case{"LeftCToggles", {"lc", "lc", "add"}, {":-)"}, ":-)", 0},
        Case{"LeftCOverLeftD", {"ld", "lc", "add"}, {":-)#c"}, ":-)", 6},
        Case{"LeftDOverLeftC", {"lc", "ld", "add"}, {":-)#d"}, ":-)", 5},
        Case{"TwoHandsLeftAlone", {"lc", "rc", "lc", "ld", "add"}, {":-)#cc"}, ":-)", 3},
        Case{"RightCBackToOneHand", {"lc", "rc", "rc", "add"}, {":-)#c"}, ":-)", 6},
        Case{"RightDFromLeftC", {"lc", "rd", "add"}, {":-)#cd"}, ":-)", 2},
        Case{"RightDFromLeftD", {"ld", "rd", "add"}, {":-)#dd"}, ":-)", 1},
        Case{"RightDBack", {"ld", "rd", "rd", "add"}, {":-)#d"}, ":-)", 5},
        Case{"RightDLeavesCC", {"lc", "rc", "rd", "add"}, {":-)#cc"}, ":-)", 3},
        Case{"RightCLeavesDD", {"ld", "rd", "rc", "add"}, {":-)#dd"}, ":-)", 1},
        Case{"VariantNone", {"v6", "v-1", "add"}, {":-)"}, ":-)", 0},
        Case{"VariantZero", {"v0", "add"}, {":-)0"}, ":-)", 0},
        Case{"OutOfRangeIgnored",
             {"v10", "v-2", "s15", "p120", "s-1", "eX", "nZ", "mA", "add"},
             {":-)"},
             ":-)",
             0},
        Case{"BackslashAndBarMouths", {"e|", "m\\", "add", "m|", "add"}, {"|-\\", "|-|"}, "|-|", 0}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(SmileyCodeBuilder, PreviewOfEachKind)
{
    SmileyCodeBuilder b;
    // The default ":-)" face previews without being opaque; only the paid picture below is
    // expected to be opaque and to lack an alpha channel.
    EXPECT_FALSE(b.preview().isNull());
    EXPECT_FALSE(b.previewOpaque());
    b.special(14);
    EXPECT_FALSE(b.preview().isNull());
    b.paid(0);
    const QImage paid = b.preview();
    ASSERT_FALSE(paid.isNull());
    EXPECT_TRUE(b.previewOpaque());
    EXPECT_FALSE(paid.hasAlphaChannel());
}

TEST(SmileyCodeBuilder, PreviewMendsDigitsLeftInAFace)
{
    SmileyCodeBuilder b;
    b.special(12);
    // eyes replaces only the first character, so the special's digits stay and the code reads
    // ";12" until preview runs.
    b.eyes(u';');
    EXPECT_EQ(b.code(), u";12"_s);
    // Calling preview is what rewrites the mixed code into the full face ";-)".
    EXPECT_FALSE(b.preview().isNull());
    EXPECT_EQ(b.code(), u";-)"_s);
}

// These counts of 15, 11 and 17 match the button counts SmileyWindowTest expects for the Yeux, Nez
// and Bouche groups.
TEST(SmileyCodeBuilder, EveryButtonCharacterDrawsAFace)
{
    for (QChar c : SmileyCodeBuilder::eyesCharacters())
        EXPECT_FALSE(ComposeFace(c, u'-', u')', 0, -1).isNull()) << QString(c).toStdString();
    for (QChar c : SmileyCodeBuilder::noseCharacters())
        EXPECT_FALSE(ComposeFace(u':', c, u')', 0, -1).isNull()) << QString(c).toStdString();
    for (QChar c : SmileyCodeBuilder::mouthCharacters())
        EXPECT_FALSE(ComposeFace(u':', u'-', c, 0, -1).isNull()) << QString(c).toStdString();
    EXPECT_EQ(SmileyCodeBuilder::eyesCharacters().size(), 15);
    EXPECT_EQ(SmileyCodeBuilder::noseCharacters().size(), 11);
    EXPECT_EQ(SmileyCodeBuilder::mouthCharacters().size(), 17);
}

} // namespace
