#pragma once

#include <QChar>
#include <QColor>
#include <QImage>
#include <QRect>

// Faces composed from the face-part lists, special and numbered pictures. Results are ARGB32
// images in which the transparent colour of the lists (pure blue) has become fully transparent.
//
// ratio: the device pixel ratio of the screen the picture is for. The picture is drawn at the whole
// scale PictureLists::scaleFor(ratio) and carries it as its device pixel ratio, so that its size on
// screen (deviceIndependentSize()) is the same at every ratio and it stays sharp at 150 % and 200 %.
class PictureComposer
{
public:
    // The key colour (pixel (1, 1) of eyes picture 0) and the skin colour (pixel (14, 12) of nose
    // picture 0), sampled once on first use.
    static QRgb keyColor();
    static QRgb skinColor();

    // Crop rectangle of a composed face by nose index (in pixels of the 28 x 25 parts).
    static QRect faceCrop(int noseIndex);

    // A face from list indexes; a null image when an index is out of range. hands: 0 none, 1 "#dd",
    // 2 "#cd", 3 "#cc", 4 "#dc", 5 "#d", 6 "#c". Results are cached for the process.
    static QImage composeFace(int eyes, int nose, int mouth, int hands, int variant, qreal ratio = 1.0);
    static QImage special(int number, int variant, qreal ratio = 1.0);
    static QImage paid(int number, qreal ratio = 1.0);

    // The 24-bit form (pure blue kept) of a face, before transparency, in device pixels of a whole
    // scale; for tests and the picture sheet.
    static QImage composeFaceOpaque(int eyes, int nose, int mouth, int hands, int variant, int scale = 1);
};

// Face from its three characters, hands code 0-6 and variant (-1 for none); a null image when a
// character is not in its list.
QImage ComposeFace(QChar eyes, QChar nose, QChar mouth, int hands, int variant, qreal ratio = 1.0);
// Special picture "#" tens units (00 to 14); a null image for other characters or numbers.
QImage SpecialPicture(QChar tens, QChar units, int variant, qreal ratio = 1.0);
// Numbered picture "@" hundreds tens units (000 to 119); a null image for other characters or numbers.
QImage PaidPicture(QChar hundreds, QChar tens, QChar units, qreal ratio = 1.0);
