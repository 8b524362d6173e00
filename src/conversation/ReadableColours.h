#pragma once

#include <QColor>

// Colours that stay readable on a skin's background: the contrast ratio of two colours (the usual
// accessibility measure, 1 to 21) and a colour's lightness moved, keeping its hue and saturation,
// until it reaches a ratio against a background.
class ReadableColours
{
public:
    // The bar for ordinary text.
    static constexpr double MinimumContrast = 4.5;

    static double luminance(const QColor &colour);
    static double contrast(const QColor &a, const QColor &b);
    // The colour itself when it already reads on the background; otherwise the nearest lightness
    // (lighter on a dark background, darker on a light one) that does, same hue.
    static QColor readableOn(const QColor &colour, const QColor &background, double ratio = MinimumContrast);
    // Whether a background is dark (light text reads better on it than dark text).
    static bool isDark(const QColor &background);
};
