/*
 * Builds the shown chat pictures from PictureLists. A face starts from the nose picture, which
 * holds the head; the eyes and mouth are copied over it except where they show the key colour. The
 * face is then cropped by nose, optionally framed by hands and recoloured from skin to a variant
 * colour. Specials are cropped to their drawn bounds and some are recoloured, while numbered
 * pictures come straight from the lists. Faces and specials turn pure blue into transparency,
 * carry their whole scale as device pixel ratio and go through per-process caches keyed on every
 * input.
 */
#include "PictureComposer.h"

#include "ChatColors.h"
#include "PictureLists.h"

#include <QHash>
#include <QPainter>

#include <algorithm>

namespace {

constexpr QRgb kBlue = PictureLists::kBlue;

// Bounds the face cache: hostile texts could ask for every combination of parts.
constexpr int kFaceCacheLimit = 4096;

struct Samples {
    QRgb key = 0;
    QRgb skin = 0;
};

// Sampled from the scale-1 lists on first call: eyes 0 draws only two dots, leaving (1, 1) blue,
// and nose 0 leaves (14, 12) inside the skin-coloured head. A key of 0 means not yet sampled;
// pixel() of an RGB32 image carries full alpha, so a sampled key is never 0.
Samples &samples()
{
    static Samples s;
    if (s.key == 0) {
        const PictureLists &lists = PictureLists::shared();
        s.key = lists.eyes(0).pixel(1, 1);
        s.skin = lists.nose(0).pixel(14, 12);
    }
    return s;
}

int digit(QChar c)
{
    // ASCII digits only: '7' gives 7, and any other character gives -1.
    return (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : -1;
}

// Copies every part pixel whose colour, alpha ignored, differs from the key onto base, moved up
// shiftUp rows. Rows landing outside base are skipped. Both images are read as 32-bit pixels, as
// the RGB32 pictures of the lists are.
void overlay(QImage &base, const QImage &part, QRgb key, int shiftUp)
{
    for (int y = 0; y < part.height(); ++y) {
        const int ty = y - shiftUp;
        if (ty < 0 || ty >= base.height())
            continue;
        const QRgb *src = reinterpret_cast<const QRgb *>(part.constScanLine(y));
        QRgb *dst = reinterpret_cast<QRgb *>(base.scanLine(ty));
        const int width = qMin(part.width(), base.width());
        for (int x = 0; x < width; ++x) {
            // OR-ing in full alpha compares colours only, so an RGB32 pixel and a key of the same
            // colour always match.
            if ((src[x] | 0xFF000000) != (key | 0xFF000000))
                dst[x] = src[x];
        }
    }
}

// Exact colour match with alpha ignored, and the new colour is written opaque; ink outlines and
// every other colour stay as they are.
void replaceColour(QImage &image, QRgb from, QRgb to)
{
    from |= 0xFF000000;
    to |= 0xFF000000;
    for (int y = 0; y < image.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] | 0xFF000000) == from)
                line[x] = to;
        }
    }
}

// Multiplies position and size: the scale-1 rectangle (7, 5, 15 x 15) at scale 2 becomes (14, 10,
// 30 x 30) in device pixels.
QRect scaled(const QRect &r, int scale)
{
    return QRect(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale);
}

// Bounding box of the pixels that are not pure blue; empty for an all-blue picture.
QRect opaqueBounds(const QImage &image)
{
    // QRect's | with a null rectangle returns the other operand, so the first non-blue pixel
    // starts the box and each later one widens it.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] | 0xFF000000) != kBlue)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

QImage blueToTransparent(const QImage &opaque)
{
    // Transparent here is 0: zero alpha and zero colour.
    QImage image = opaque.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] | 0xFF000000) == kBlue)
                line[x] = 0;
        }
    }
    return image;
}

} // namespace

QRgb PictureComposer::keyColor()
{
    return samples().key;
}

QRgb PictureComposer::skinColor()
{
    return samples().skin;
}

// The table's right and bottom are exclusive, hence the -1 for QRect's inclusive corner: nose 0,
// {7, 5, 22, 20}, gives x 7, y 5 and 15 x 15. An unknown index uses the nose 0 crop.
QRect PictureComposer::faceCrop(int noseIndex)
{
    // left, top, right, bottom
    static const int crops[11][4] = {
        {7, 5, 22, 20}, {7, 4, 22, 20}, {7, 5, 22, 20}, {7, 5, 22, 20}, {3, 4, 22, 23}, {3, 1, 26, 23},
        {5, 0, 28, 22}, {7, 0, 22, 19}, {2, 1, 22, 22}, {4, 5, 25, 20}, {7, 2, 22, 22},
    };
    if (noseIndex < 0 || noseIndex >= PictureLists::kNoseCount)
        noseIndex = 0;
    const int *c = crops[noseIndex];
    return QRect(QPoint(c[0], c[1]), QPoint(c[2] - 1, c[3] - 1));
}

QImage PictureComposer::composeFaceOpaque(int eyes, int nose, int mouth, int hands, int variant, int scale)
{
    // Hands and variant are not checked here: hands outside 1..6 draw none, and the variant goes
    // as it is to VariantColor.
    if (eyes < 0 || eyes >= PictureLists::kEyesCount || nose < 0 || nose >= PictureLists::kNoseCount ||
        mouth < 0 || mouth >= PictureLists::kMouthCount)
        return {};
    // The scale is clamped to the lists' range, so a scale of 0 draws at scale 1.
    scale = std::clamp(scale, 1, PictureLists::kMaxScale);
    const PictureLists &lists = PictureLists::shared(scale);
    const QRgb key = keyColor();

    // Every place and size is that of scale 1, times the scale: the picture keeps its size on screen.
    QImage base = lists.nose(nose).copy();
    // The money mouth (15) reaches down to row 19, so the eyes are overlaid one unit pixel higher,
    // which is scale device rows.
    overlay(base, lists.eyes(eyes), key, mouth == 15 ? scale : 0);
    overlay(base, lists.mouth(mouth), key, 0);
    // The crop depends on the nose because some noses draw hair, ears, hats or a beard beyond the
    // head.
    QImage face = base.copy(scaled(faceCrop(nose), scale));

    if (hands >= 1 && hands <= 6) {
        int first = -1;
        int second = -1;
        // first is the hand left of the face and second the one to its right; codes 5 and 6 have
        // only one. Hands 0 and 3 are the open ones, 1 and 2 point a finger up.
        switch (hands) {
        case 1:
            first = 0, second = 3;
            break;
        case 2:
            first = 1, second = 3;
            break;
        case 3:
            first = 1, second = 2;
            break;
        case 4:
            first = 0, second = 2;
            break;
        case 5:
            first = 0;
            break;
        default:
            first = 1;
            break;
        }
        const PictureLists &unit = PictureLists::shared(1);
        // Bounds come from the scale-1 hand and are then scaled, so the crop covers the same unit
        // pixels at every scale.
        auto croppedHand = [&](int index) {
            return lists.hand(index).copy(scaled(opaqueBounds(unit.hand(index)), scale));
        };
        const QImage left = croppedHand(first);
        const int w1 = left.width();
        const int faceWidth = face.width();
        // faceHeight is in unit pixels, so the hand row is reckoned at scale 1: a 15-row face
        // gives 15 / 2 - 4 = 3, that is 3 x scale device rows from the top.
        const int faceHeight = face.height() / scale;
        // Ten unit pixels of width are added per hand, and the height stays the face's, so the
        // painter clips any hand part below it.
        QImage combined(faceWidth + (second < 0 ? 10 : 20) * scale, face.height(), QImage::Format_RGB32);
        // Areas that neither the face nor a hand covers stay transparent.
        combined.fill(kBlue);
        QPainter p(&combined);
        const int handTop = (faceHeight / 2 - 4) * scale;
        p.drawImage(0, handTop, left);
        // The face sits one unit pixel right of the left hand, and the right hand one unit pixel
        // after the face's end.
        if (second >= 0)
            p.drawImage(w1 + faceWidth + 2 * scale, handTop, croppedHand(second));
        p.drawImage(w1 + scale, 0, face);
        p.end();
        face = combined;
    }

    // Recolouring after the hands are placed turns their skin to the variant colour as well.
    replaceColour(face, skinColor(), VariantColor(variant).rgb());
    return face;
}

QImage PictureComposer::composeFace(int eyes, int nose, int mouth, int hands, int variant, qreal ratio)
{
    static QHash<quint64, QImage> cache;
    // Out-of-range hands mean none and out-of-range variants mean -1 before the key is built, so
    // such calls share entries with their clamped forms.
    if (hands < 0 || hands > 6)
        hands = 0;
    if (variant < -4 || variant > 9)
        variant = -1;
    const int scale = PictureLists::scaleFor(ratio);
    // Eyes in bits 0-7, nose 8-15, mouth 16-23, hands 0..6 in bits 24-26, variant + 4 (0..13) in
    // bits 27-30, scale from bit 32. An unknown index, -1, masks to 255 and never matches a valid
    // one. Example: all parts 0, no hands, variant -1 and scale 2 give 3 << 27 | 2 << 32.
    const quint64 key = quint64(eyes & 0xFF) | quint64(nose & 0xFF) << 8 | quint64(mouth & 0xFF) << 16 |
                        quint64(hands) << 24 | quint64(variant + 4) << 27 | quint64(scale) << 32;
    if (const auto it = cache.constFind(key); it != cache.cend())
        return *it;
    const QImage opaque = composeFaceOpaque(eyes, nose, mouth, hands, variant, scale);
    // A null result (an index out of range) is not cached.
    if (opaque.isNull())
        return {};
    QImage face = blueToTransparent(opaque);
    face.setDevicePixelRatio(scale);
    // Reaching the limit empties the whole cache, which then refills as faces are asked for again.
    if (cache.size() >= kFaceCacheLimit)
        cache.clear();
    cache.insert(key, face);
    return face;
}

QImage PictureComposer::special(int number, int variant, qreal ratio)
{
    if (number < 0 || number >= PictureLists::kSpecialCount)
        return {};
    static QHash<int, QImage> cache;
    if (variant < -4 || variant > 9)
        variant = -1;
    const int scale = PictureLists::scaleFor(ratio);
    // variant + 5 is 1..14 and fits in 16: number 2, variant -1 and scale 2 give (32 + 4) x 8 + 2
    // = 290.
    const int key = (number * 16 + (variant + 5)) * 8 + scale;
    if (const auto it = cache.constFind(key); it != cache.cend())
        return *it;
    int v = variant;
    // With no variant, faces 13 and 14 take variant 1; the cache key still records -1.
    if (v == -1 && (number == 13 || number == 14))
        v = 1;
    // These four are the big faces drawn in skin colour, and they are the only specials
    // recoloured.
    const bool recoloured = number == 2 || number == 4 || number == 13 || number == 14;
    auto recolour = [&](const QImage &source) {
        QImage picture = source.copy();
        if (recoloured)
            replaceColour(picture, skinColor(), VariantColor(v).rgb());
        return picture;
    };
    // The crop is that of scale 1, times the scale.
    QRect bounds = opaqueBounds(recolour(PictureLists::shared(1).special(number)));
    // Specials 8 and 11 keep one more row below their drawn bounds.
    if (number == 8 || number == 11)
        bounds.setBottom(bounds.bottom() + 1);
    const QImage picture = recolour(PictureLists::shared(scale).special(number));
    const QRect deviceBounds = scaled(bounds, scale);
    // The extra row may lie outside the picture: copy() fills it, and blue becomes transparent.
    QImage cropped = picture.copy(deviceBounds);
    // This runs only when that extra row falls below the picture: the rows from the picture's
    // bottom onward are painted blue so that they turn transparent. Example: a crop starting at
    // device row 40 of a 60-row picture is filled from its row 20 down.
    if (deviceBounds.bottom() >= picture.height()) {
        QPainter p(&cropped);
        p.fillRect(0, picture.height() - deviceBounds.top(), cropped.width(), cropped.height(),
                   QColor(0, 0, 255));
    }
    QImage result = blueToTransparent(cropped);
    result.setDevicePixelRatio(scale);
    // This cache has no limit; its keys are bounded by the count of specials, 14 variants and the
    // scales.
    cache.insert(key, result);
    return result;
}

QImage PictureComposer::paid(int number, qreal ratio)
{
    if (number < 0 || number >= PictureLists::kPaidCount)
        return {};
    // Numbered pictures are not cached here, because the lists already hold them per scale, and
    // they get no transparency step; only the device pixel ratio is set.
    QImage picture = PictureLists::shared(PictureLists::scaleFor(ratio)).paid(number);
    picture.setDevicePixelRatio(PictureLists::scaleFor(ratio));
    return picture;
}

QImage ComposeFace(QChar eyes, QChar nose, QChar mouth, int hands, int variant, qreal ratio)
{
    // A character outside its list gives index -1, which composeFace turns into a null image.
    return PictureComposer::composeFace(PictureLists::eyesIndex(eyes), PictureLists::noseIndex(nose),
                                        PictureLists::mouthIndex(mouth), hands, variant, ratio);
}

QImage SpecialPicture(QChar tens, QChar units, int variant, qreal ratio)
{
    // Two ASCII digits give 00..99, and special() rejects numbers from kSpecialCount up: '1' '4'
    // gives 14.
    const int t = digit(tens);
    const int u = digit(units);
    if (t < 0 || u < 0)
        return {};
    return PictureComposer::special(10 * t + u, variant, ratio);
}

QImage PaidPicture(QChar hundreds, QChar tens, QChar units, qreal ratio)
{
    // '1' '1' '9' gives 119; paid() rejects numbers outside its count.
    const int h = digit(hundreds);
    const int t = digit(tens);
    const int u = digit(units);
    if (h < 0 || t < 0 || u < 0)
        return {};
    return PictureComposer::paid(100 * h + 10 * t + u, ratio);
}
