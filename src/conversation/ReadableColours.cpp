/*
 * Computes the relative luminance and contrast ratio of colours. readableOn moves a colour's HSL
 * lightness in steps of 0.005 until it reaches the requested contrast: toward white on a dark
 * background, toward black on a light one.
 */
#include "ReadableColours.h"

#include <cmath>

namespace {

double channel(double c)
{
    // Undoes the sRGB gamma of one channel in 0..1, as the relative-luminance formula requires.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double ReadableColours::luminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

double ReadableColours::contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 offsets keep the ratio finite for black: white on black gives 1.05 / 0.05 = 21, and
    // two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool ReadableColours::isDark(const QColor &background)
{
    return contrast(background, Qt::white) > contrast(background, Qt::black);
}

QColor ReadableColours::readableOn(const QColor &colour, const QColor &background, double ratio)
{
    if (!colour.isValid() || !background.isValid() || contrast(colour, background) >= ratio)
        return colour;
    const QColor hsl = colour.toHsl();
    const float hue = hsl.hslHueF();
    const float saturation = hsl.hslSaturationF();
    const bool lighter = isDark(background);
    float lightness = hsl.lightnessF();
    // Small steps keep the colour as close to the original as the ratio allows.
    for (int step = 0; step < 200; ++step) {
        lightness = lighter ? std::min(1.0F, lightness + 0.005F) : std::max(0.0F, lightness - 0.005F);
        QColor candidate = QColor::fromHslF(hue, saturation, lightness, hsl.alphaF()).toRgb();
        // Stops at the first step that reaches the ratio, or at lightness 0 or 1, where no further
        // step can help. 200 steps of 0.005 span the whole 0..1 range.
        if (contrast(candidate, background) >= ratio || lightness <= 0.0F || lightness >= 1.0F)
            return candidate;
    }
    return lighter ? QColor(Qt::white) : QColor(Qt::black);
}
