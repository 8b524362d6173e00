/*
 * Draws, with QPainter and no antialiasing, every picture the composer uses: face parts on 28 x 25
 * canvases, 10 x 22 hands, 30 x 30 specials and 32 x 20 numbered badges. Each is an opaque RGB32
 * canvas, and where it has no drawing the background keeps the key colour, pure blue, except on
 * the badges, which fill their own colour. A PictureLists instance draws all its lists once for
 * one whole scale; shared() keeps one instance per scale for the process, and scaleFor() turns a
 * device pixel ratio into that scale. Pen keeps every coordinate in scale-1 pixels at any scale.
 * The character lookups give indexes in the order of the drawing switches.
 */
#include "PictureLists.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const QColor kBlue(0, 0, 255);
const QColor kSkin(255, 255, 128);
const QColor kInk(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kRed(220, 30, 30);
const QColor kBrown(120, 70, 30);
const QColor kNoseColour(200, 120, 70);
const QColor kGold(240, 200, 30);
const QColor kTear(90, 170, 250);
const QColor kPink(250, 150, 190);
const QColor kGreen(40, 150, 40);

// Pictures are pixel drawings without antialiasing, so that the key and skin colours stay exact.
QImage canvas(int width, int height, const QColor &background, int scale)
{
    // RGB32 has no alpha, so the exact key and skin colours survive drawing and later comparisons;
    // the size is in unit pixels times the scale, so 28 x 25 at scale 2 is 56 x 50.
    QImage image(width * scale, height * scale, QImage::Format_RGB32);
    image.fill(background);
    return image;
}

// Draws in the pixels of the pictures at scale 1; at a larger scale every pixel becomes a square of
// scale x scale device pixels and shapes are drawn again at that resolution (finer curves, the same
// colours: still without antialiasing). Strokes are moved half a pixel so that, as at scale 1, a
// line through (x, y) covers the pixel square right and below the point.
class Pen
{
public:
    Pen(QImage &image, int scale)
        : m_p(&image)
        , m_scale(scale)
    {
        // The painter's transform multiplies every later coordinate by scale, so callers always
        // give scale-1 pixels; at scale 1 no transform is set and integer calls draw plain pixels.
        m_p.setRenderHint(QPainter::Antialiasing, false);
        if (scale > 1)
            m_p.scale(scale, scale);
    }
    QPainter &p() { return m_p; }
    void line(int x1, int y1, int x2, int y2, const QColor &c = kInk)
    {
        // At scale 1 the integer call marks the line's pixels directly. At larger scales both ends
        // move to pixel centres through at(), and the width-1 pen, widened by the transform to
        // scale device pixels, covers whole unit pixels.
        m_p.setPen(c);
        if (m_scale == 1)
            m_p.drawLine(x1, y1, x2, y2);
        else
            m_p.drawLine(at(x1, y1), at(x2, y2));
    }
    void dot(int x, int y, const QColor &c = kInk)
    {
        // drawPoint would mark one device pixel at larger scales, so a filled unit square stands
        // for the pixel: at scale 3 a dot at (10, 9) fills device pixels 30..32 by 27..29.
        if (m_scale == 1) {
            m_p.setPen(c);
            m_p.drawPoint(x, y);
        } else {
            m_p.fillRect(x, y, 1, 1, c);
        }
    }
    // Filling by area needs no half-pixel shift: fill(10, 9, 2, 2) covers unit pixels 10..11 by
    // 9..10 at any scale.
    void fill(int x, int y, int w, int h, const QColor &c = kInk) { m_p.fillRect(x, y, w, h, c); }
    // Outline in ink, inside in a colour; the shape covers x..x+w and y..y+h.
    void ellipse(int x, int y, int w, int h, const QColor &inside, const QColor &outline = kInk)
    {
        m_p.setPen(outline);
        m_p.setBrush(inside);
        // At larger scales the box moves half a pixel, so the outline runs through pixel centres
        // as the scale-1 stroke does, with finer curves from the extra device pixels.
        if (m_scale == 1)
            m_p.drawEllipse(x, y, w, h);
        else
            m_p.drawEllipse(QRectF(at(x, y), QSizeF(w, h)));
    }
    void rect(int x, int y, int w, int h, const QColor &inside, const QColor &outline = kInk)
    {
        m_p.setPen(outline);
        m_p.setBrush(inside);
        if (m_scale == 1)
            m_p.drawRect(x, y, w, h);
        else
            m_p.drawRect(QRectF(at(x, y), QSizeF(w, h)));
    }
    void polygon(const QPolygon &points, const QColor &inside, const QColor &outline = kInk)
    {
        m_p.setPen(outline);
        m_p.setBrush(inside);
        if (m_scale == 1)
            m_p.drawPolygon(points);
        else
            m_p.drawPolygon(shifted(points));
    }
    void polyline(const QPolygon &points, const QColor &c = kInk)
    {
        m_p.setPen(c);
        m_p.setBrush(Qt::NoBrush);
        if (m_scale == 1)
            m_p.drawPolyline(points);
        else
            m_p.drawPolyline(shifted(points));
    }

private:
    // The centre of unit pixel (x, y): (10, 9) becomes (10.5, 9.5), which the transform at scale 2
    // maps to device (21, 19), the middle of that pixel's 2 x 2 square.
    static QPointF at(int x, int y) { return QPointF(x + 0.5, y + 0.5); }
    static QPolygonF shifted(const QPolygon &points)
    {
        QPolygonF out;
        for (const QPoint &pt : points)
            out << at(pt.x(), pt.y());
        return out;
    }

    QPainter m_p;
    int m_scale;
};

// Eyes sit around (10, 9) and (17, 9) of the 28 x 25 face.
QImage drawEyes(int index, int scale)
{
    // Only the eye strokes are drawn and the rest stays blue, so the composer's overlay copies
    // just them onto the head. Case 0 leaves pixel (1, 1) blue, and the composer samples its key
    // colour there.
    QImage image = canvas(28, 25, kBlue, scale);
    Pen g(image, scale);
    auto dots = [&] {
        g.fill(10, 9, 2, 2);
        g.fill(17, 9, 2, 2);
    };
    switch (index) {
    // Cases follow the character order of eyesIndex(); index 14 and any other value fall to the
    // closed eyes.
    case 0: // ':'
        dots();
        break;
    case 1: // ';' winks
        g.fill(10, 9, 2, 2);
        g.line(16, 10, 19, 10);
        g.dot(19, 9);
        break;
    case 2: // '8' glasses
        g.ellipse(8, 7, 5, 5, kWhite);
        g.ellipse(15, 7, 5, 5, kWhite);
        g.line(13, 9, 15, 9);
        g.fill(10, 9, 2, 2);
        g.fill(17, 9, 2, 2);
        break;
    case 3: // '%' mad
        g.fill(10, 9, 2, 2);
        g.ellipse(16, 7, 4, 4, kWhite);
        g.dot(18, 9);
        break;
    case 4: // 'O' wide open
        g.ellipse(9, 7, 4, 5, kWhite);
        g.ellipse(16, 7, 4, 5, kWhite);
        g.fill(11, 9, 2, 2);
        g.fill(18, 9, 2, 2);
        break;
    case 5: // 'B' sunglasses
        // The bar joins both black lenses, and the white dots drawn after them stay visible on
        // top.
        g.line(8, 8, 20, 8);
        g.fill(8, 8, 6, 3);
        g.fill(15, 8, 6, 3);
        g.dot(10, 9, kWhite);
        g.dot(17, 9, kWhite);
        break;
    case 6: // ']' sleepy, lid on the right
        g.fill(10, 9, 2, 2);
        g.fill(17, 10, 2, 1);
        g.line(16, 9, 19, 9);
        break;
    case 7: // '[' sleepy, lid on the left
        g.fill(10, 10, 2, 1);
        g.line(9, 9, 12, 9);
        g.fill(17, 9, 2, 2);
        break;
    case 8: // '<' angry brows
        dots();
        g.line(9, 6, 12, 8);
        g.line(19, 6, 16, 8);
        break;
    case 9: // '>' worried brows
        dots();
        g.line(9, 8, 12, 6);
        g.line(16, 6, 19, 8);
        break;
    case 10: // '{' raised brows
        dots();
        g.line(9, 6, 12, 6);
        g.line(16, 6, 19, 6);
        break;
    case 11: // '}' happy, closed
        g.polyline(QPolygon({QPoint(9, 10), QPoint(10, 9), QPoint(11, 9), QPoint(12, 10)}));
        g.polyline(QPolygon({QPoint(16, 10), QPoint(17, 9), QPoint(18, 9), QPoint(19, 10)}));
        break;
    case 12: // '(' sad brows
        dots();
        g.line(9, 7, 12, 6);
        g.line(16, 6, 19, 7);
        break;
    case 13: // apostrophe: a tear
        dots();
        g.fill(18, 11, 1, 3, kTear);
        g.dot(17, 13, kTear);
        break;
    default: // '|' closed
        g.line(9, 10, 12, 10);
        g.line(16, 10, 19, 10);
        break;
    }
    return image;
}

// Mouths sit between rows 14 and 18.
QImage drawMouth(int index, int scale)
{
    // Like the eyes, only the mouth is drawn on blue; cases follow mouthIndex(), and index 16 or
    // any other gives the surprised mouth.
    QImage image = canvas(28, 25, kBlue, scale);
    Pen g(image, scale);
    switch (index) {
    case 0: // ')' smile
        g.polyline(QPolygon({QPoint(10, 14), QPoint(11, 15), QPoint(12, 16), QPoint(16, 16), QPoint(17, 15),
                             QPoint(18, 14)}));
        break;
    case 1: // '/'
        g.line(10, 17, 18, 14);
        break;
    case 2: // '(' frown
        g.polyline(QPolygon({QPoint(10, 17), QPoint(11, 16), QPoint(12, 15), QPoint(16, 15), QPoint(17, 16),
                             QPoint(18, 17)}));
        break;
    case 3: // backslash
        g.line(10, 14, 18, 17);
        break;
    case 4: // 'p' tongue
        g.line(10, 15, 18, 15);
        g.rect(14, 15, 3, 3, kRed);
        break;
    case 5: // 'D' grin
        g.polygon(QPolygon({QPoint(10, 14), QPoint(18, 14), QPoint(16, 18), QPoint(12, 18)}), kInk);
        g.line(11, 15, 17, 15, kWhite);
        break;
    case 6: // 'o'
        g.ellipse(13, 15, 2, 2, kInk);
        break;
    case 7: // 'O'
        g.ellipse(12, 14, 4, 4, kInk);
        break;
    case 8: // 'x' zipped
        g.line(10, 16, 18, 16);
        // Stitches at x 11, 13, 15 and 17, each three rows tall, across the line.
        for (int x = 11; x <= 17; x += 2)
            g.line(x, 15, x, 17);
        break;
    case 9: // '}' wavy
        g.polyline(
            QPolygon({QPoint(10, 16), QPoint(12, 15), QPoint(14, 16), QPoint(16, 15), QPoint(18, 16)}));
        break;
    case 10: // '{' wavy the other way
        g.polyline(
            QPolygon({QPoint(10, 15), QPoint(12, 16), QPoint(14, 15), QPoint(16, 16), QPoint(18, 15)}));
        break;
    case 11: // '|' straight
        g.line(10, 16, 18, 16);
        break;
    case 12: // '*' kiss
        g.fill(13, 15, 3, 2, kRed);
        g.dot(12, 15);
        g.dot(16, 15);
        break;
    case 13: // '#' braces
        g.rect(10, 14, 8, 3, kWhite);
        // Grey uprights at x 12, 14 and 16 inside the white box.
        for (int x = 12; x <= 16; x += 2)
            g.line(x, 14, x, 17, QColor(150, 150, 150));
        break;
    case 14: // '[' half smile
        g.line(10, 16, 15, 16);
        g.line(16, 15, 18, 13);
        break;
    case 15: // '$' money: a big open mouth that pushes the eyes up
        // The rectangle covers rows 14 to 19; for this mouth alone, composeFaceOpaque overlays the
        // eyes one unit pixel higher.
        g.rect(10, 14, 8, 5, kGreen);
        g.line(14, 14, 14, 19, kGold);
        g.line(12, 16, 16, 16, kGold);
        break;
    default: // '!' surprised
        g.line(13, 14, 15, 14);
        g.line(14, 15, 14, 17);
        break;
    }
    return image;
}

void drawHead(Pen &g)
{
    // Skin fill with an ink outline over unit pixels 7..21 by 5..19; every nose picture draws it.
    g.ellipse(7, 5, 14, 14, kSkin);
}

// Nose pictures hold the head; some add things around it (the crop rectangles of faces follow them).
QImage drawNose(int index, int scale)
{
    // Shapes drawn before drawHead sit behind the head (ear, pigtail, hair, balloon string), and
    // those after it lie on top. Eyes and mouth are overlaid later over the whole picture. Cases
    // follow noseIndex().
    QImage image = canvas(28, 25, kBlue, scale);
    Pen g(image, scale);
    switch (index) {
    case 0: // '-'
        drawHead(g);
        // This line covers rows 13 and 14 only, leaving pixel (14, 12) skin-coloured for the
        // composer's skin sample.
        g.line(14, 13, 14, 14, kNoseColour);
        break;
    case 1: // '=' with a tuft of hair
        drawHead(g);
        g.line(13, 4, 15, 4);
        g.line(13, 13, 15, 13, kNoseColour);
        g.line(13, 14, 15, 14, kNoseColour);
        break;
    case 2: // 'o'
        drawHead(g);
        g.fill(13, 12, 2, 2, kNoseColour);
        break;
    case 3: // 'O' clown nose
        drawHead(g);
        g.ellipse(12, 11, 3, 3, kRed);
        break;
    case 4: // '&' beard and a pigtail
        g.ellipse(3, 8, 4, 5, kBrown);
        drawHead(g);
        g.polygon(QPolygon({QPoint(8, 15), QPoint(20, 15), QPoint(17, 22), QPoint(11, 22)}), kBrown);
        g.line(13, 12, 14, 13, kNoseColour);
        break;
    case 5: // '*' ears, earrings and a bow tie
        g.ellipse(9, 1, 3, 6, kPink);
        g.ellipse(16, 1, 3, 6, kPink);
        drawHead(g);
        g.ellipse(3, 13, 3, 3, kGold);
        g.ellipse(22, 13, 3, 3, kGold);
        g.polygon(QPolygon({QPoint(10, 19), QPoint(14, 20), QPoint(18, 19), QPoint(18, 22), QPoint(14, 21),
                            QPoint(10, 22)}),
                  kRed);
        g.dot(14, 13, kRed);
        break;
    case 6: // '!' a balloon and an ear
        g.line(25, 7, 25, 21);
        g.ellipse(23, 0, 4, 6, kRed);
        g.ellipse(5, 10, 3, 4, kSkin);
        drawHead(g);
        g.dot(14, 13, kNoseColour);
        break;
    case 7: // '$' top hat
        drawHead(g);
        g.fill(10, 0, 9, 5);
        g.line(8, 5, 20, 5);
        g.line(10, 4, 18, 4, kRed);
        g.dot(14, 13, kNoseColour);
        break;
    case 8: // '#' long hair
        g.ellipse(6, 1, 15, 9, kBrown);
        g.rect(2, 5, 7, 16, kBrown);
        drawHead(g);
        g.fill(8, 5, 12, 2, kBrown);
        g.line(14, 12, 14, 13, kNoseColour);
        break;
    case 9: // '<' a long nose and an ear
        g.ellipse(4, 10, 3, 4, kSkin);
        drawHead(g);
        g.rect(14, 12, 10, 2, QColor(230, 170, 110));
        break;
    default: // '>' a cap and a goatee
        drawHead(g);
        g.rect(8, 2, 12, 4, QColor(40, 80, 200));
        g.line(8, 6, 21, 6, QColor(20, 40, 120));
        g.fill(13, 19, 3, 3, kBrown);
        g.dot(14, 13, kNoseColour);
        break;
    }
    return image;
}

// Hands are small raised hands in the top rows of their 10 x 22 picture, so that they stay beside
// the face; 0 and 3 are open hands, 1 and 2 point a finger up.
QImage drawHand(int index, int scale)
{
    // The composer crops each hand to the bounds of its non-blue pixels at scale 1, so only the
    // drawn hand and its outline remain.
    QImage image = canvas(10, 22, kBlue, scale);
    Pen g(image, scale);
    if (index == 0 || index == 3) {
        // Open hand: three fingers and the thumb on the side away from the face.
        const int ox = index == 0 ? 0 : 2;
        g.rect(index == 0 ? 6 : 0, 6, 2, 3, kSkin);
        g.rect(ox, 5, 6, 6, kSkin);
        g.rect(ox, 1, 2, 4, kSkin);
        g.rect(ox + 2, 0, 2, 5, kSkin);
        g.rect(ox + 4, 1, 2, 4, kSkin);
        // Painting row 5 in skin between the outer edges removes the outlines where finger bottoms
        // meet the palm top, so hand and fingers form one shape.
        g.fill(ox + 1, 5, 5, 1, kSkin);
    } else {
        // Fist with the forefinger up.
        g.rect(0, 5, 8, 6, kSkin);
        // Index 1 raises the finger on the right (x 5), index 2 on the left (x 1); the skin dot
        // below opens the seam between finger and fist.
        const int x = index == 1 ? 5 : 1;
        g.rect(x, 0, 2, 6, kSkin);
        g.fill(x + 1, 5, 1, 1, kSkin);
        g.line(1, 8, 7, 8);
    }
    return image;
}

// Alternates outer and inner radii over 2 x points vertices, starting straight above the centre
// and turning pi / points each step, rounded to whole pixels. For (15, 15, 13, 6, 5) the first
// vertex is (15, 2) and the second (19, 10).
QPolygon starPolygon(double cx, double cy, double outer, double inner, int points)
{
    QPolygon polygon;
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2) ? inner : outer;
        const double a = -M_PI / 2 + i * M_PI / points;
        polygon << QPoint(static_cast<int>(std::lround(cx + r * std::cos(a))),
                          static_cast<int>(std::lround(cy + r * std::sin(a))));
    }
    return polygon;
}

void bigFace(Pen &g)
{
    // The large head of the 30 x 30 faces, in the skin colour that the composer replaces for
    // specials 2, 4, 13 and 14.
    g.ellipse(3, 3, 23, 23, kSkin);
}

QImage drawSpecial(int index, int scale)
{
    // The composer crops each special to its non-blue bounds, so shapes need not be centred; blue
    // drawn on purpose cuts holes that end up transparent.
    QImage image = canvas(30, 30, kBlue, scale);
    Pen g(image, scale);
    switch (index) {
    case 0: // heart
        // Outlined in red too, so the two lobes and the point merge without ink lines.
        g.ellipse(4, 5, 11, 10, kRed, kRed);
        g.ellipse(15, 5, 11, 10, kRed, kRed);
        g.polygon(QPolygon({QPoint(4, 11), QPoint(26, 11), QPoint(15, 25)}), kRed, kRed);
        break;
    case 1: // star
        g.polygon(starPolygon(15, 15, 13, 6, 5), kGold);
        break;
    case 2: // big smile
        bigFace(g);
        g.fill(10, 10, 3, 3);
        g.fill(17, 10, 3, 3);
        g.polygon(QPolygon({QPoint(9, 17), QPoint(21, 17), QPoint(18, 22), QPoint(12, 22)}), kInk);
        g.line(10, 18, 20, 18, kWhite);
        break;
    case 3: // flower
        g.line(15, 17, 15, 29, kGreen);
        g.polygon(QPolygon({QPoint(15, 24), QPoint(21, 20), QPoint(20, 24)}), kGreen, kGreen);
        // Each petal's box starts 3 pixels left of its listed point; the gold centre drawn last
        // covers their inner edges.
        for (const QPoint &pt : {QPoint(11, 2), QPoint(17, 2), QPoint(20, 8), QPoint(14, 12), QPoint(8, 8)})
            g.ellipse(pt.x() - 3, pt.y(), 8, 8, kPink);
        g.ellipse(12, 6, 6, 6, kGold);
        break;
    case 4: // cool face
        bigFace(g);
        g.fill(7, 10, 7, 4);
        g.fill(16, 10, 7, 4);
        g.line(7, 10, 22, 10);
        g.polyline(QPolygon({QPoint(10, 19), QPoint(13, 21), QPoint(17, 21), QPoint(20, 19)}));
        break;
    case 5: // sun
        // Twelve rays, one every pi / 6 (30 degrees), from radius 8 to 13 around (15, 15); the
        // disc inside is drawn after them.
        for (int i = 0; i < 12; ++i) {
            const double a = i * M_PI / 6;
            g.line(15 + static_cast<int>(std::lround(8 * std::cos(a))),
                   15 + static_cast<int>(std::lround(8 * std::sin(a))),
                   15 + static_cast<int>(std::lround(13 * std::cos(a))),
                   15 + static_cast<int>(std::lround(13 * std::sin(a))), QColor(250, 140, 0));
        }
        g.ellipse(8, 8, 14, 14, kGold, QColor(250, 140, 0));
        break;
    case 6: // moon
        g.ellipse(4, 3, 22, 22, kGold, kGold);
        // A blue disc over the gold one leaves a crescent, and the blue part turns transparent in
        // the composer.
        g.ellipse(11, 1, 20, 20, kBlue, kBlue);
        break;
    case 7: // lightning
        g.polygon(QPolygon({QPoint(17, 1), QPoint(6, 16), QPoint(14, 16), QPoint(10, 28), QPoint(23, 11),
                            QPoint(15, 11), QPoint(20, 1)}),
                  kGold);
        break;
    case 8: // note (cropped with one more row)
        g.ellipse(6, 20, 7, 5, kInk);
        g.ellipse(17, 17, 7, 5, kInk);
        g.fill(12, 4, 2, 19);
        g.fill(23, 2, 2, 18);
        g.polygon(QPolygon({QPoint(12, 4), QPoint(24, 1), QPoint(24, 5), QPoint(12, 8)}), kInk);
        break;
    case 9: // drop
        g.polygon(QPolygon({QPoint(15, 2), QPoint(22, 15), QPoint(8, 15)}), kTear, kTear);
        g.ellipse(8, 11, 14, 14, kTear, kTear);
        g.fill(11, 15, 2, 4, kWhite);
        break;
    case 10: { // rainbow
        const QColor bands[5] = {kRed, QColor(250, 140, 0), kGold, kGreen, QColor(60, 60, 200)};
        // Five concentric discs, each 2 pixels inside the last; a blue centre disc and a blue band
        // over rows 20 to 29 then cut them to an arch.
        for (int b = 0; b < 5; ++b)
            g.ellipse(2 + 2 * b, 6 + 2 * b, 26 - 4 * b, 26 - 4 * b, bands[b], bands[b]);
        g.ellipse(12, 16, 6, 6, kBlue, kBlue);
        g.fill(0, 20, 30, 10, kBlue);
        break;
    }
    case 11: // coffee (cropped with one more row)
        g.polyline(QPolygon({QPoint(10, 9), QPoint(12, 6), QPoint(10, 3), QPoint(12, 0)}),
                   QColor(160, 160, 160));
        g.polyline(QPolygon({QPoint(16, 9), QPoint(18, 6), QPoint(16, 3), QPoint(18, 0)}),
                   QColor(160, 160, 160));
        g.ellipse(20, 14, 6, 6, kWhite);
        g.rect(5, 11, 17, 15, kWhite);
        g.fill(6, 12, 16, 3, kBrown);
        // The line at row 27 is the lowest drawing of this picture.
        g.line(3, 27, 24, 27);
        break;
    case 12: // present
        g.rect(4, 11, 22, 16, kRed);
        g.fill(14, 11, 3, 16, kGold);
        g.rect(2, 7, 26, 4, kRed);
        g.fill(14, 7, 3, 4, kGold);
        g.ellipse(9, 1, 6, 5, kGold);
        g.ellipse(16, 1, 6, 5, kGold);
        break;
    case 13: // face with a cap
        bigFace(g);
        g.polygon(QPolygon({QPoint(4, 11), QPoint(6, 3), QPoint(24, 3), QPoint(26, 11)}),
                  QColor(40, 80, 200));
        g.line(2, 11, 28, 11, QColor(20, 40, 120));
        g.fill(10, 14, 3, 3);
        g.fill(18, 14, 3, 3);
        g.polyline(QPolygon({QPoint(10, 20), QPoint(13, 22), QPoint(17, 22), QPoint(20, 20)}));
        break;
    default: // 14: face blowing a kiss
        // Index 14 and any other index.
        bigFace(g);
        g.fill(9, 11, 3, 3);
        g.line(17, 12, 21, 12);
        g.ellipse(13, 18, 4, 3, kRed);
        g.ellipse(22, 16, 3, 3, kRed, kRed);
        g.ellipse(25, 16, 3, 3, kRed, kRed);
        g.polygon(QPolygon({QPoint(22, 18), QPoint(28, 18), QPoint(25, 22)}), kRed, kRed);
        break;
    }
    return image;
}

// Digits of three by five pixels, one row of bits per line, for the numbered pictures.
const unsigned char kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// Row bits run from 4 (left column) to 1 (right column), tested by 4 >> col, and each lit bit
// fills a block of scale x scale units. This scale is the block size in Pen units; Pen applies the
// picture's scale on top.
void drawDigit(Pen &g, int digit, int x, int y, int scale, const QColor &c)
{
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (kDigits[digit][row] & (4 >> col))
                g.fill(x + col * scale, y + row * scale, scale, scale, c);
        }
    }
}

// Numbered pictures: a badge whose colour and sign follow the number, and the number itself.
QImage drawPaid(int index, int scale)
{
    // Hue steps 37 degrees per index and saturation cycles over 90, 130, 170 and 210; darker(250)
    // divides the value by 2.5. Index 5 gets hue 185, saturation 130, value 235, and ink of value
    // 94.
    const QColor background = QColor::fromHsv((index * 37) % 360, 90 + (index % 4) * 40, 235);
    const QColor ink = background.darker(250);
    QImage image = canvas(32, 20, background, scale);
    Pen g(image, scale);
    // The outline covers units 0..31 by 0..19, the border of the 32 x 20 canvas.
    g.rect(0, 0, 31, 19, background, ink);
    // The sign left of the number cycles with index % 6; the default case draws a ring.
    switch (index % 6) {
    case 0:
        g.ellipse(2, 6, 7, 7, kWhite, ink);
        break;
    case 1:
        g.rect(2, 6, 7, 7, kWhite, ink);
        break;
    case 2:
        g.polygon(QPolygon({QPoint(5, 5), QPoint(9, 14), QPoint(1, 14)}), kWhite, ink);
        break;
    case 3:
        g.polygon(QPolygon({QPoint(5, 5), QPoint(9, 9), QPoint(5, 14), QPoint(1, 9)}), kWhite, ink);
        break;
    case 4:
        g.polygon(starPolygon(5, 10, 5, 2, 5), kWhite, ink);
        break;
    default:
        g.ellipse(2, 6, 7, 7, kWhite, ink);
        g.ellipse(4, 8, 3, 3, background, ink);
        break;
    }
    // The three decimal digits, blocks of 2 units each, start at x 11, 18 and 25: each is 6 wide
    // with a one-unit gap, and the last ends at 30, inside the border.
    const int digits[3] = {index / 100, (index / 10) % 10, index % 10};
    for (int d = 0; d < 3; ++d)
        drawDigit(g, digits[d], 11 + d * 7, 5, 2, ink);
    return image;
}

} // namespace

PictureLists::PictureLists(int scale)
    : m_scale(scale)
{
    // Every list is drawn in index order at construction, so later lookups by index are plain
    // vector reads.
    for (int i = 0; i < kEyesCount; ++i)
        m_eyes.push_back(drawEyes(i, scale));
    for (int i = 0; i < kNoseCount; ++i)
        m_noses.push_back(drawNose(i, scale));
    for (int i = 0; i < kMouthCount; ++i)
        m_mouths.push_back(drawMouth(i, scale));
    for (int i = 0; i < kHandCount; ++i)
        m_hands.push_back(drawHand(i, scale));
    for (int i = 0; i < kSpecialCount; ++i)
        m_specials.push_back(drawSpecial(i, scale));
    for (int i = 0; i < kPaidCount; ++i)
        m_paid.push_back(drawPaid(i, scale));
}

const PictureLists &PictureLists::shared(int scale)
{
    // One slot per whole scale, built on first request and kept for the process, with scale 1 in
    // slot 0. Out-of-range scales are clamped, so shared(0) returns the scale-1 lists.
    static std::unique_ptr<PictureLists> lists[kMaxScale];
    scale = std::clamp(scale, 1, kMaxScale);
    std::unique_ptr<PictureLists> &slot = lists[scale - 1];
    if (!slot)
        slot.reset(new PictureLists(scale));
    return *slot;
}

int PictureLists::scaleFor(qreal ratio)
{
    // Fractional ratios (150 %) get the next whole scale; the painter brings it down smoothly.
    const int scale = int(std::ceil(ratio - 0.01));
    // Subtracting 0.01 keeps a ratio a hair above a whole number on that number. So 1.0 gives 1,
    // 1.25 and 1.5 give 2, and 2.0 gives 2.
    return std::clamp(scale, 1, kMaxScale);
}

qreal PictureLists::screenRatio()
{
    // With no application, or one that is not a GUI application, qobject_cast gives null and the
    // ratio falls back to 1.
    const auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    return app ? app->devicePixelRatio() : 1.0;
}

int PictureLists::eyesIndex(QChar c)
{
    // A character's position in this string is its drawEyes index, from ':' at 0 to '|' at 14;
    // indexOf gives -1 for any other character, which the composer turns into a null face.
    static const QString chars = QStringLiteral(":;8%OB][<>{}('|");
    return static_cast<int>(chars.indexOf(c));
}

int PictureLists::noseIndex(QChar c)
{
    // Positions match drawNose: '-' is 0 and '>' is 10; other characters give -1.
    static const QString chars = QStringLiteral("-=oO&*!$#<>");
    return static_cast<int>(chars.indexOf(c));
}

int PictureLists::mouthIndex(QChar c)
{
    // Both cases of 'p' and of 'x' map to one index each; the values follow drawMouth, and other
    // characters give -1.
    switch (c.unicode()) {
    case u')':
        return 0;
    case u'/':
        return 1;
    case u'(':
        return 2;
    case u'\\':
        return 3;
    case u'p':
    case u'P':
        return 4;
    case u'D':
        return 5;
    case u'o':
        return 6;
    case u'O':
        return 7;
    case u'x':
    case u'X':
        return 8;
    case u'}':
        return 9;
    case u'{':
        return 10;
    case u'|':
        return 11;
    case u'*':
        return 12;
    case u'#':
        return 13;
    case u'[':
        return 14;
    case u'$':
        return 15;
    case u'!':
        return 16;
    default:
        return -1;
    }
}
