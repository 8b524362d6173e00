#include "PictureComposer.h"

#include "ChatColors.h"
#include "PictureLists.h"

#include <QHash>
#include <QPainter>

namespace {

constexpr QRgb kBlue = PictureLists::kBlue;

// Bounds the face cache: hostile texts could ask for every combination of parts.
constexpr int kFaceCacheLimit = 4096;

struct Samples {
    QRgb key = 0;
    QRgb skin = 0;
};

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
    return (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : -1;
}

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
            if ((src[x] | 0xFF000000) != (key | 0xFF000000))
                dst[x] = src[x];
        }
    }
}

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

// Bounding box of the pixels that are not pure blue; empty for an all-blue picture.
QRect opaqueBounds(const QImage &image)
{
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

QImage PictureComposer::composeFaceOpaque(int eyes, int nose, int mouth, int hands, int variant)
{
    if (eyes < 0 || eyes >= PictureLists::kEyesCount || nose < 0 || nose >= PictureLists::kNoseCount ||
        mouth < 0 || mouth >= PictureLists::kMouthCount)
        return {};
    const PictureLists &lists = PictureLists::shared();
    const QRgb key = keyColor();

    QImage base = lists.nose(nose).copy();
    overlay(base, lists.eyes(eyes), key, mouth == 15 ? 1 : 0);
    overlay(base, lists.mouth(mouth), key, 0);
    QImage face = base.copy(faceCrop(nose));

    if (hands >= 1 && hands <= 6) {
        int first = -1;
        int second = -1;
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
        auto croppedHand = [&](int index) {
            const QImage &hand = lists.hand(index);
            return hand.copy(opaqueBounds(hand));
        };
        const QImage left = croppedHand(first);
        const int w1 = left.width();
        QImage combined(face.width() + (second < 0 ? 10 : 20), face.height(), QImage::Format_RGB32);
        // Areas that neither the face nor a hand covers stay transparent.
        combined.fill(kBlue);
        QPainter p(&combined);
        const int handTop = face.height() / 2 - 4;
        p.drawImage(0, handTop, left);
        if (second >= 0)
            p.drawImage(w1 + face.width() + 2, handTop, croppedHand(second));
        p.drawImage(w1 + 1, 0, face);
        p.end();
        face = combined;
    }

    replaceColour(face, skinColor(), VariantColor(variant).rgb());
    return face;
}

QImage PictureComposer::composeFace(int eyes, int nose, int mouth, int hands, int variant)
{
    static QHash<quint32, QImage> cache;
    if (hands < 0 || hands > 6)
        hands = 0;
    if (variant < -4 || variant > 9)
        variant = -1;
    const quint32 key = quint32(eyes & 0xFF) | quint32(nose & 0xFF) << 8 | quint32(mouth & 0xFF) << 16 |
                        quint32(hands) << 24 | quint32(variant + 4) << 27;
    if (const auto it = cache.constFind(key); it != cache.cend())
        return *it;
    const QImage opaque = composeFaceOpaque(eyes, nose, mouth, hands, variant);
    if (opaque.isNull())
        return {};
    const QImage face = blueToTransparent(opaque);
    if (cache.size() >= kFaceCacheLimit)
        cache.clear();
    cache.insert(key, face);
    return face;
}

QImage PictureComposer::special(int number, int variant)
{
    if (number < 0 || number >= PictureLists::kSpecialCount)
        return {};
    static QHash<int, QImage> cache;
    if (variant < -4 || variant > 9)
        variant = -1;
    const int key = number * 16 + (variant + 5);
    if (const auto it = cache.constFind(key); it != cache.cend())
        return *it;
    QImage picture = PictureLists::shared().special(number).copy();
    if (number == 2 || number == 4 || number == 13 || number == 14) {
        int v = variant;
        if (v == -1 && (number == 13 || number == 14))
            v = 1;
        replaceColour(picture, skinColor(), VariantColor(v).rgb());
    }
    QRect bounds = opaqueBounds(picture);
    if (number == 8 || number == 11)
        bounds.setBottom(bounds.bottom() + 1);
    // The extra row may lie outside the picture: copy() fills it, and blue becomes transparent.
    QImage cropped = picture.copy(bounds);
    if (bounds.bottom() >= picture.height()) {
        QPainter p(&cropped);
        p.fillRect(0, picture.height() - bounds.top(), cropped.width(), cropped.height(), QColor(0, 0, 255));
    }
    const QImage result = blueToTransparent(cropped);
    cache.insert(key, result);
    return result;
}

QImage PictureComposer::paid(int number)
{
    if (number < 0 || number >= PictureLists::kPaidCount)
        return {};
    return PictureLists::shared().paid(number);
}

QImage ComposeFace(QChar eyes, QChar nose, QChar mouth, int hands, int variant)
{
    return PictureComposer::composeFace(PictureLists::eyesIndex(eyes), PictureLists::noseIndex(nose),
                                        PictureLists::mouthIndex(mouth), hands, variant);
}

QImage SpecialPicture(QChar tens, QChar units, int variant)
{
    const int t = digit(tens);
    const int u = digit(units);
    if (t < 0 || u < 0)
        return {};
    return PictureComposer::special(10 * t + u, variant);
}

QImage PaidPicture(QChar hundreds, QChar tens, QChar units)
{
    const int h = digit(hundreds);
    const int t = digit(tens);
    const int u = digit(units);
    if (h < 0 || t < 0 || u < 0)
        return {};
    return PictureComposer::paid(100 * h + 10 * t + u);
}
