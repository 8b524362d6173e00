/*
 * A fixed table maps each chat colour code (its array index, 0 to 11) to a spelling used in style
 * names, a spelling shown in colour combos and an RGB value. The ChatColors functions read it by
 * code with a range check, falling back to empty text or black. ColorFromName searches the combo
 * spellings instead, and swatch paints a framed square from that search. VariantColor is a
 * separate switch from face variant numbers to fixed colours.
 */
#include "ChatColors.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// One row per colour code; the row order is the code numbering, so reordering rows renumbers every
// code.
struct ColorEntry {
    const char16_t *styleName;
    const char16_t *comboName;
    QRgb rgb;
};

// Style names keep the historical spellings "Bleau" and "Bordeau".
const std::array<ColorEntry, ChatColors::kColorCount> kColors{{
    {u"Noir", u"Noir", qRgb(0, 0, 0)},
    {u"Bleau", u"Bleu", qRgb(0, 0, 255)},
    {u"Rouge", u"Rouge", qRgb(255, 0, 0)},
    {u"Rose", u"Rose", qRgb(255, 0, 200)},
    {u"Orange", u"Orange", qRgb(255, 157, 0)},
    {u"Gris", u"Gris", qRgb(100, 100, 100)},
    {u"Bleu-Nuit", u"Bleu-nuit", qRgb(26, 26, 140)},
    {u"Bordeau", u"Bordeau", qRgb(125, 0, 0)},
    {u"Vert", u"Vert", qRgb(20, 115, 0)},
    {u"Mauve", u"Mauve", qRgb(110, 38, 95)},
    {u"Or", u"Or", qRgb(155, 155, 20)},
    {u"Arc-en-ciel", u"Arc en ciel", qRgb(0, 0, 0)},
}};

} // namespace

namespace ChatColors {

QString styleColorName(int code)
{
    // Out-of-range codes such as -1 or 12 would index past the array; they give an empty string
    // instead.
    if (code < 0 || code >= kColorCount)
        return {};
    return QString::fromUtf16(kColors[code].styleName);
}

QString comboColorName(int code)
{
    if (code < 0 || code >= kColorCount)
        return {};
    return QString::fromUtf16(kColors[code].comboName);
}

QColor codeColor(int code)
{
    // Code 11 is in range and returns its row's black, so rainbow and out-of-range codes look the
    // same here.
    if (code < 0 || code >= kColorCount)
        return QColor(Qt::black);
    return QColor::fromRgb(kColors[code].rgb);
}

QImage swatch(const QString &comboName)
{
    QImage image(15, 15, QImage::Format_ARGB32);
    // The transparent fill is what remains inside the frame when the name gives no valid colour.
    image.fill(Qt::transparent);
    const QColor colour = ColorFromName(comboName);
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 15; ++x) {
            // Pixels 0 and 14 on each side form the black frame; the 13x13 interior is painted
            // only with a valid colour, so "Arc en ciel" leaves it transparent.
            if (x == 0 || y == 0 || x == 14 || y == 14)
                image.setPixelColor(x, y, Qt::black);
            else if (colour.isValid())
                image.setPixelColor(x, y, colour);
        }
    }
    return image;
}

} // namespace ChatColors

QColor ColorFromName(const QString &name)
{
    // Checked before the loop because the rainbow's table colour is black, while callers need an
    // invalid colour to mean "no colour".
    if (name == u"Arc en ciel"_s)
        return QColor();
    // "Noir" is not looked up: it falls through to black like any unknown name.
    for (int code = 1; code < ChatColors::kRainbowCode; ++code) {
        // Only codes 1 to 10 are searched, by combo spelling: "Bleu" gives (0, 0, 255), but the
        // style spelling "Bleau" matches nothing and gives black.
        if (name == ChatColors::comboColorName(code))
            return ChatColors::codeColor(code);
    }
    return QColor(Qt::black);
}

QColor VariantColor(int variant)
{
    switch (variant) {
    case -4:
        return QColor(255, 0, 0);
    case -3:
        return QColor(255, 160, 160);
    case -2:
        return QColor(160, 160, 160);
    case 0:
        return QColor(0, 192, 255);
    case 1:
        return QColor(255, 32, 32);
    case 2:
        return QColor(255, 64, 192);
    case 3:
        return QColor(255, 192, 64);
    case 4:
        return QColor(192, 192, 192);
    case 5:
        return QColor(192, 192, 255);
    case 6:
        return QColor(192, 255, 64);
    case 7:
        return QColor(64, 255, 64);
    case 8:
        return QColor(255, 160, 255);
    case 9:
        return QColor(255, 255, 255);
    default:
        return QColor(255, 255, 128);
    }
}
