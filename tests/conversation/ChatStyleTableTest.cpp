/*
 * Tests the chat style table, colour names, swatches, skin variant colours and smiley picture
 * names. A default ChatStyleTable holds 99 built-in styles in fixed slots. Each style has a
 * QTextCharFormat that carries its index, which styleOf reads back. linkVariant and plainVariant
 * add derived styles at run time and return the same slot on later calls. The colour, swatch and
 * smiley lookups are free functions, checked against tables of values.
 */
#include "ChatStyleTable.h"
#include "ChatColors.h"
#include "SmileyPictures.h"
#include "TestSupport.h"

#include <QFont>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One row: the slot index, then the expected name, point size, weight, colour and link flag of
// that slot.
struct StyleCase {
    int index;
    const char *name;
    int pointSize;
    bool bold;
    QColor color;
    bool link;
};

// Labels a failing row by its index and name.
std::ostream &operator<<(std::ostream &os, const StyleCase &c)
{
    return os << c.index << ' ' << c.name;
}

class StyleTableCases : public ::testing::TestWithParam<StyleCase>
{
};

TEST_P(StyleTableCases, HasNameSizeWeightColourAndLinkFlag)
{
    const StyleCase &c = GetParam();
    // A fresh table for each row, so styles that other tests added never shift the slots.
    const ChatStyleTable table; // the built-in styles, untouched by run-time additions
    ASSERT_TRUE(table.isValid(c.index));
    const TChatStyle &s = table.style(c.index);
    EXPECT_EQ(s.name, QString::fromUtf8(c.name));
    EXPECT_EQ(s.pointSize, c.pointSize);
    EXPECT_EQ(s.bold, c.bold);
    EXPECT_EQ(s.color, c.color);
    EXPECT_EQ(s.link, c.link);
    // Looking up the name must lead back to the same slot.
    EXPECT_EQ(table.indexOf(s.name), c.index);

    const QTextCharFormat &f = table.format(c.index);
    // The format records its own index, so text taken from a document can be traced back to its
    // style.
    EXPECT_EQ(ChatStyleTable::styleOf(f), c.index);
    EXPECT_EQ(f.foreground().color(), c.color);
    EXPECT_EQ(f.fontPointSize(), c.pointSize);
    EXPECT_EQ(f.fontWeight(), c.bold ? QFont::Bold : QFont::Normal);
    EXPECT_EQ(f.isAnchor(), c.link);
}

const QColor kBlue(0, 0, 255);
const QColor kOr(155, 155, 20);

// The rows show the layout. Slots 0–23 are 8 points, 24–47 are 10 points and 48–71 are 12 points.
// In each block of 24 the second twelve are bold. Slots 72–95 are links, plain up to 83 and bold
// from 84. Then come 96, 97 and 98. The rainbow slots 11 and 59 store black.
INSTANTIATE_TEST_SUITE_P(
    Styles, StyleTableCases,
    ::testing::Values(StyleCase{0, "M_N_Noir", 8, false, Qt::black, false},
                      StyleCase{1, "M_N_Bleau", 8, false, kBlue, false},
                      StyleCase{5, "M_N_Gris", 8, false, QColor(100, 100, 100), false},
                      StyleCase{7, "M_N_Bordeau", 8, false, QColor(125, 0, 0), false},
                      StyleCase{8, "M_N_Vert", 8, false, QColor(20, 115, 0), false},
                      StyleCase{11, "M_N_Arc-en-ciel", 8, false, Qt::black, false},
                      StyleCase{24, "P_N_Noir", 10, false, Qt::black, false},
                      StyleCase{25, "P_N_Bleau", 10, false, kBlue, false},
                      StyleCase{30, "P_N_Bleu-Nuit", 10, false, QColor(26, 26, 140), false},
                      StyleCase{32, "P_N_Vert", 10, false, QColor(20, 115, 0), false},
                      StyleCase{38, "P_G_Rouge", 10, true, QColor(255, 0, 0), false},
                      StyleCase{46, "P_G_Or", 10, true, kOr, false},
                      StyleCase{53, "H_N_Gris", 12, false, QColor(100, 100, 100), false},
                      StyleCase{59, "H_N_Arc-en-ciel", 12, false, Qt::black, false},
                      StyleCase{63, "H_G_Rose", 12, true, QColor(255, 0, 200), false},
                      StyleCase{72, "Hyper_N_M_Bleu", 8, false, kBlue, true},
                      StyleCase{76, "Hyper_N_P_Rose", 10, false, QColor(255, 0, 200), true},
                      StyleCase{78, "Hyper_N_M_Vert", 8, false, kOr, true},
                      StyleCase{80, "Hyper_N_H_Vert", 12, false, kOr, true},
                      StyleCase{83, "Hyper_N_H_Gris", 12, false, QColor(100, 100, 100), true},
                      StyleCase{84, "Hyper_G_M_Bleu", 8, true, kBlue, true},
                      StyleCase{91, "Hyper_G_P_Vert", 10, true, kOr, true},
                      StyleCase{95, "Hyper_G_H_Gris", 12, true, QColor(100, 100, 100), true},
                      StyleCase{96, "mini", 8, false, Qt::black, false},
                      StyleCase{97, "Lien", 10, false, QColor(0, 0, 128), true},
                      StyleCase{98, "Hyper_N_P_Rouge", 10, false, QColor(255, 0, 0), true}));

TEST(StyleTable, HoldsNinetyNineStylesAndTwoParagraphStyles)
{
    const ChatStyleTable table;
    // Ninety-nine character styles, and two paragraph styles of which the second centres its text.
    EXPECT_EQ(table.count(), 99);
    EXPECT_EQ(table.paragraphStyleName(0), u"Paragraph Style"_s);
    EXPECT_EQ(table.paragraphStyleName(1), u"Centered"_s);
    EXPECT_EQ(table.paragraphFormat(1).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST(StyleTable, FontsHoverColoursAndUnderline)
{
    const ChatStyleTable table;
    for (int i = 0; i < table.count(); ++i) {
        const TChatStyle &s = table.style(i);
        // Every style uses Tahoma except kLien, which uses Arial and is the only underlined one.
        // Only names starting with Hyper_ have a hover background; the others hold an invalid
        // QColor.
        EXPECT_EQ(s.fontName, i == ChatStyleTable::kLien ? u"Arial"_s : u"Tahoma"_s) << i;
        EXPECT_EQ(s.underline, i == ChatStyleTable::kLien) << i;
        const bool hyper = s.name.startsWith(u"Hyper_"_s);
        EXPECT_EQ(s.hoverBackground, hyper ? QColor(230, 230, 255) : QColor()) << i;
    }
    EXPECT_EQ(table.format(ChatStyleTable::kLien).fontFamilies().toStringList(), QStringList{u"Arial"_s});
    EXPECT_TRUE(table.format(ChatStyleTable::kLien).fontUnderline());
    // The "Vert" links use the colour of "Or", not the green of the text styles.
    EXPECT_NE(table.style(78).color, table.style(8).color);
}

TEST(StyleTable, VariantsAreReusedNotAppendedAgain)
{
    ChatStyleTable table;
    // The first call appends a link copy of slot 24. A second call returns the same slot without
    // growing the table.
    const int link = table.linkVariant(24);
    const int count = table.count();
    EXPECT_EQ(table.linkVariant(24), link);
    EXPECT_EQ(table.count(), count);
    const TChatStyle &s = table.style(link);
    EXPECT_TRUE(s.link);
    EXPECT_TRUE(s.underline);
    EXPECT_TRUE(s.handCursor);
    EXPECT_EQ(s.color, kBlue);
    EXPECT_EQ(s.pointSize, 10);

    // The plain copy of a link style keeps its look without the link; it comes back to the link.
    const int plain = table.plainVariant(link);
    EXPECT_FALSE(table.style(plain).link);
    EXPECT_EQ(table.style(plain).color, kBlue);
    EXPECT_EQ(table.linkVariant(plain), link);

    // A link variant identical to a built-in style reuses it.
    EXPECT_EQ(table.linkVariant(table.plainVariant(ChatStyleTable::kLien)), table.linkVariant(97));
}

TEST(StyleTable, InvalidIndexesFallBackToStyleZero)
{
    const ChatStyleTable table;
    // A negative index or one past the table gives the format of style 0. A format not made by the
    // table gives -1.
    EXPECT_EQ(ChatStyleTable::styleOf(table.format(-3)), 0);
    EXPECT_EQ(ChatStyleTable::styleOf(table.format(5000)), 0);
    EXPECT_EQ(ChatStyleTable::styleOf(QTextCharFormat()), -1);
}

struct NameCase {
    QString name;
    QColor color;
};

class ColorFromNameCases : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(ColorFromNameCases, GivesTheColour)
{
    EXPECT_EQ(ColorFromName(GetParam().name), GetParam().color) << GetParam().name.toStdString();
}

// Names match only as spelt: "bleu" and "Bleu-Nuit" give black, like an empty name. "Arc en ciel"
// gives an invalid QColor, since the rainbow has no single colour.
INSTANTIATE_TEST_SUITE_P(
    Names, ColorFromNameCases,
    ::testing::Values(NameCase{u"Bleu"_s, kBlue}, NameCase{u"Rouge"_s, QColor(255, 0, 0)},
                      NameCase{u"Rose"_s, QColor(255, 0, 200)}, NameCase{u"Orange"_s, QColor(255, 157, 0)},
                      NameCase{u"Gris"_s, QColor(100, 100, 100)},
                      NameCase{u"Bleu-nuit"_s, QColor(26, 26, 140)},
                      NameCase{u"Bordeau"_s, QColor(125, 0, 0)}, NameCase{u"Vert"_s, QColor(20, 115, 0)},
                      NameCase{u"Mauve"_s, QColor(110, 38, 95)}, NameCase{u"Or"_s, kOr},
                      NameCase{u"Arc en ciel"_s, QColor()}, NameCase{u"Noir"_s, Qt::black},
                      NameCase{u"bleu"_s, Qt::black}, NameCase{u"Bleu-Nuit"_s, Qt::black},
                      NameCase{QString(), Qt::black}));

TEST(ChatColors, ComboNamesInCodeOrder)
{
    const QStringList expected = {u"Noir"_s,   u"Bleu"_s,  u"Rouge"_s,     u"Rose"_s,
                                  u"Orange"_s, u"Gris"_s,  u"Bleu-nuit"_s, u"Bordeau"_s,
                                  u"Vert"_s,   u"Mauve"_s, u"Or"_s,        u"Arc en ciel"_s};
    // Names are indexed by colour code. Code 12, one past the twelve expected names, gives an
    // empty string.
    for (int code = 0; code < ChatColors::kColorCount; ++code)
        EXPECT_EQ(ChatColors::comboColorName(code), expected[code]);
    EXPECT_TRUE(ChatColors::comboColorName(12).isEmpty());
}

TEST(ChatColors, Swatches)
{
    const QImage gold = ChatColors::swatch(u"Or"_s);
    // A 15 × 15 image with a black pixel at the left edge and the named colour in the middle. The
    // rainbow swatch is transparent in the middle.
    EXPECT_EQ(gold.size(), QSize(15, 15));
    EXPECT_EQ(gold.pixelColor(0, 7), QColor(Qt::black));
    EXPECT_EQ(gold.pixelColor(7, 7), kOr);
    EXPECT_EQ(ChatColors::swatch(u"Arc en ciel"_s).pixelColor(7, 7).alpha(), 0);
}

TEST(VariantColor, SkinColoursByVariant)
{
    // Variants -5 and 10, outside the range -4 to 9, give the same colour as -1.
    const std::pair<int, QColor> cases[] = {
        {-4, QColor(255, 0, 0)},     {-3, QColor(255, 160, 160)}, {-2, QColor(160, 160, 160)},
        {-1, QColor(255, 255, 128)}, {0, QColor(0, 192, 255)},    {1, QColor(255, 32, 32)},
        {2, QColor(255, 64, 192)},   {3, QColor(255, 192, 64)},   {4, QColor(192, 192, 192)},
        {5, QColor(192, 192, 255)},  {6, QColor(192, 255, 64)},   {7, QColor(64, 255, 64)},
        {8, QColor(255, 160, 255)},  {9, QColor(255, 255, 255)},  {10, QColor(255, 255, 128)},
        {-5, QColor(255, 255, 128)},
    };
    for (const auto &[variant, colour] : cases)
        EXPECT_EQ(VariantColor(variant), colour) << variant;
}

struct SmileyCase {
    QString code;
    QString name;
};

class SmileyNameCases : public ::testing::TestWithParam<SmileyCase>
{
};

TEST_P(SmileyNameCases, MapsCodeToPicture)
{
    EXPECT_EQ(SmileyPictureName(GetParam().code), GetParam().name) << GetParam().code.toStdString();
}

// Two-digit codes and text codes name pictures, and some text codes share a picture with a number.
// Text codes match only in the case given, so ":d" works but ":D" does not. "00", "46", one- or
// three-digit codes and the empty code give no name.
INSTANTIATE_TEST_SUITE_P(Codes, SmileyNameCases,
                         ::testing::Values(SmileyCase{u"01"_s, u"ANGEL"_s}, SmileyCase{u"03"_s, u"BAT"_s},
                                           SmileyCase{u":["_s, u"BAT"_s}, SmileyCase{u"10"_s, u"CONFUSED"_s},
                                           SmileyCase{u":s"_s, u"CONFUSED"_s}, SmileyCase{u"11"_s, u"CRY"_s},
                                           SmileyCase{u"31"_s, u"SAD"_s}, SmileyCase{u":("_s, u"SAD"_s},
                                           SmileyCase{u"36"_s, u"SMILE"_s}, SmileyCase{u":)"_s, u"SMILE"_s},
                                           SmileyCase{u":d"_s, u"TEETH"_s}, SmileyCase{u":p"_s, u"TONGUE"_s},
                                           SmileyCase{u":@"_s, u"VANGRY"_s}, SmileyCase{u":|"_s, u"WHAT"_s},
                                           SmileyCase{u";)"_s, u"WINK"_s}, SmileyCase{u"45"_s, u"ZIP"_s},
                                           SmileyCase{u":D"_s, QString()}, SmileyCase{u":P"_s, QString()},
                                           SmileyCase{u":S"_s, QString()}, SmileyCase{u"00"_s, QString()},
                                           SmileyCase{u"46"_s, QString()}, SmileyCase{u"1"_s, QString()},
                                           SmileyCase{u"011"_s, QString()},
                                           SmileyCase{QString(), QString()}));

} // namespace
