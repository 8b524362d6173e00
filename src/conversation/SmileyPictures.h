#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// The 45 smiley pictures (ANGEL ... ZIP), named by their codes ("01" to "45" and the short forms
// ":)", ";)" ...). They are drawn once per process from the colour emoji font; a drawn face stands
// in when the font is missing or no graphical application runs.
class SmileyPictures
{
public:
    static constexpr int kSize = 20;

    // Every picture name, in the order of the codes "01" to "45".
    static const QStringList &names();
    // The emoji shown for a picture name (empty for an unknown name).
    static QString emojiFor(const QString &name);
    // The picture of a name, kSize x kSize on screen, ARGB32; null for an unknown name. ratio: the
    // device pixel ratio it is for: the emoji is rendered at the size the screen needs (kSize times
    // the whole scale of the ratio, carried as the image's device pixel ratio).
    static QImage picture(const QString &name, qreal ratio = 1.0);
    // The drawn stand-in of a name (used when the emoji font cannot draw it).
    static QImage fallbackPicture(const QString &name, qreal ratio = 1.0);
    // Whether the colour emoji font can be used in this process.
    static bool emojiFontAvailable();
};

// Picture name of a smiley code, exact and case-sensitive; empty when the code is not a smiley.
QString SmileyPictureName(const QString &code);
