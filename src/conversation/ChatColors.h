#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// The twelve colour codes of styled chat text ("00" to "11") and the colours derived from names and
// face variants.
namespace ChatColors {

constexpr int kColorCount = 12; // codes 0 to 10 are colours, 11 is the rainbow
constexpr int kRainbowCode = 11;

// Name of a colour code inside style names ("Noir", "Bleau", ... "Arc-en-ciel"); empty when out of range.
QString styleColorName(int code);
// Text of a colour code in the colour combos ("Noir", "Bleu", ... "Arc en ciel"); empty when out of range.
QString comboColorName(int code);
// Colour of a code 0 to 10 (black for the rainbow and out-of-range codes).
QColor codeColor(int code);

// The swatch of a colour combo entry: a 15-pixel square with a black frame, filled with the colour
// of the name (left empty for "Arc en ciel").
QImage swatch(const QString &comboName);

} // namespace ChatColors

// Colour of a combo colour name, exact and case-sensitive. "Arc en ciel" gives an invalid QColor (no
// colour: the swatch shows no fill); any other unknown name, "Noir" included, gives black.
QColor ColorFromName(const QString &name);

// Skin colour of a face by variant number: -4 to 9; -1 and any other value give the default yellow.
QColor VariantColor(int variant);
