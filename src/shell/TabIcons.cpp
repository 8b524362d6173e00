/*
 * Paints the tab icons in code and renders the application picture from an embedded SVG. draw
 * paints one icon by its TabRules index on a transparent canvas scaled by a whole factor, then
 * tags it with that device pixel ratio. icon collects one such pixmap per scale from 1 to
 * kIconScales, and tabPixmap picks a single one for a given ratio. orb renders the SVG at a square
 * size, optionally swapping its glow colour and that colour's darker shade, which gives the
 * application icon its sizes and the tray its frames.
 */
#include "TabIcons.h"

#include "TabRules.h"

#include <QFile>
#include <QPainter>

#include <QPainterPath>
#include <QPixmap>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QPixmap canvas(int size = 16)
{
    QPixmap pix(size, size);
    // The canvas starts transparent, so only the drawn shapes show over the tab.
    pix.fill(Qt::transparent);
    return pix;
}

void bubble(QPainter &p, const QRectF &r, const QColor &fill)
{
    QPainterPath path;
    path.addRoundedRect(r, 3, 3);
    QPolygonF tail;
    // The tail is a small triangle under the bubble's left side. Adding it to the rounded
    // rectangle and simplifying merges the two, so one outline is drawn around both.
    tail << QPointF(r.left() + 3, r.bottom() - 1) << QPointF(r.left() + 2, r.bottom() + 3)
         << QPointF(r.left() + 7, r.bottom() - 1);
    path.addPolygon(tail);
    p.setPen(QPen(fill.darker(160), 1));
    p.setBrush(fill);
    p.drawPath(path.simplified());
}

// The 16-pixel tab icons, drawn in device pixels of a whole scale.
QPixmap draw(int index, int scale)
{
    QPixmap pix = canvas(16 * scale);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes are drawn on a 16-unit grid, and the painter's scale maps them onto 16 × scale
    // pixels.
    p.scale(scale, scale);
    switch (index) {
    case TabRules::IconConnex: { // a key
        p.setPen(QPen(QColor(150, 110, 0), 1.5));
        p.setBrush(QColor(240, 200, 40));
        p.drawEllipse(QRectF(1.5, 4.5, 6, 6));
        p.drawLine(QPointF(7.5, 7.5), QPointF(14.5, 7.5));
        p.drawLine(QPointF(12.5, 7.5), QPointF(12.5, 10.5));
        p.drawLine(QPointF(14.5, 7.5), QPointF(14.5, 10));
        break;
    }
    case TabRules::IconNews: { // a page with lines
        p.setPen(QColor(90, 90, 90));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 1.5, 11, 13));
        p.setPen(QColor(30, 90, 170));
        for (int y = 4; y <= 12; y += 2)
            p.drawLine(QPointF(4.5, y + 0.5), QPointF(11.5, y + 0.5));
        break;
    }
    case TabRules::IconDebug: { // a console
        p.setPen(QColor(40, 40, 40));
        p.setBrush(QColor(20, 30, 40));
        p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 2, 2);
        p.setPen(QPen(QColor(120, 230, 120), 1.5));
        p.drawPolyline(QPolygonF({QPointF(4, 6), QPointF(6.5, 8), QPointF(4, 10)}));
        p.drawLine(QPointF(8, 10.5), QPointF(12, 10.5));
        break;
    }
    case TabRules::IconRoomList: { // a list
        for (int i = 0; i < 4; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(40, 120, 200));
            p.drawEllipse(QRectF(1.5, 2 + i * 3.3, 2.5, 2.5));
            p.setBrush(QColor(70, 70, 70));
            p.drawRect(QRectF(5.5, 2.5 + i * 3.3, 9, 1.5));
        }
        break;
    }
    case TabRules::IconUserSearch: { // a magnifier
        p.setPen(QPen(QColor(60, 60, 60), 2));
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(QRectF(2, 2, 8, 8));
        p.setPen(QPen(QColor(120, 70, 20), 2.5));
        p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
        break;
    }
    case TabRules::IconInfos: { // a shield
        QPainterPath shield;
        shield.moveTo(8, 1.5);
        shield.lineTo(14, 3.5);
        shield.cubicTo(14, 10, 11, 13, 8, 14.5);
        shield.cubicTo(5, 13, 2, 10, 2, 3.5);
        shield.closeSubpath();
        p.setPen(QPen(QColor(20, 80, 40), 1));
        p.setBrush(QColor(60, 170, 90));
        p.drawPath(shield);
        p.setPen(QPen(Qt::white, 1.5));
        p.drawLine(QPointF(8, 5), QPointF(8, 9));
        p.drawPoint(QPointF(8, 11.5));
        break;
    }
    case TabRules::IconFriends: { // a heart
        QPainterPath heart;
        heart.moveTo(8, 14);
        heart.cubicTo(1, 9, 1, 3, 5, 3);
        heart.cubicTo(7, 3, 8, 5, 8, 5.5);
        heart.cubicTo(8, 5, 9, 3, 11, 3);
        heart.cubicTo(15, 3, 15, 9, 8, 14);
        p.setPen(QPen(QColor(150, 20, 40), 1));
        p.setBrush(QColor(220, 50, 80));
        p.drawPath(heart);
        break;
    }
    case TabRules::IconRoom: // one speech bubble
        bubble(p, QRectF(1.5, 2.5, 13, 9), QColor(255, 200, 90));
        break;
    case TabRules::IconPrivate: // two speech bubbles
        bubble(p, QRectF(0.5, 1.5, 10, 7), QColor(140, 200, 255));
        bubble(p, QRectF(5.5, 6.5, 10, 6), QColor(255, 170, 200));
        break;
    // Any unknown index also falls through to the globe, so every index gives a drawing; only
    // IconWebAlt changes the colour.
    case TabRules::IconWeb:
    case TabRules::IconWebAlt:
    default: { // a globe
        const QColor sea = index == TabRules::IconWebAlt ? QColor(150, 110, 200) : QColor(70, 150, 220);
        p.setPen(QPen(sea.darker(150), 1));
        p.setBrush(sea);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 1));
        p.drawEllipse(QRectF(5, 1.5, 6, 13));
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        break;
    }
    }
    // Painting ends before the ratio is set; a ratio equal to scale makes the pixmap report 16
    // logical pixels.
    p.end();
    pix.setDevicePixelRatio(scale);
    return pix;
}

// The program's picture is the installed application icon (data/icons), kept as a resource so the
// window, the tray and the desktop show the same orb. The tray's attention frames recolour its glow.
const QColor kGlow(60, 110, 200);

QByteArray applicationPicture()
{
    // The picture is read once and kept for the rest of the run; a resource that cannot be opened
    // gives an empty picture.
    static const QByteArray picture = [] {
        QFile file(u":/icons/fr.orbelia.Orbelia.svg"_s);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return picture;
}

QPixmap orb(int size, const QColor &glow)
{
    QByteArray svg = applicationPicture();
    if (glow != kGlow) {
        // The recolouring is a plain text replacement of the colours' #rrggbb names in the SVG,
        // for the glow and its darker(220) shade. It changes the picture only where those exact
        // names appear.
        svg.replace(kGlow.name().toLatin1(), glow.name().toLatin1());
        svg.replace(kGlow.darker(220).name().toLatin1(), glow.darker(220).name().toLatin1());
    }
    QPixmap pix = canvas(size);
    // An empty or unreadable SVG renders nothing and leaves the transparent canvas.
    QSvgRenderer renderer(svg);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p, QRectF(0, 0, size, size));
    return pix;
}

} // namespace

QList<QIcon> TabIcons::tabIcons()
{
    QList<QIcon> icons;
    // There is one icon per TabRules index, so positions in the list match the tab icon indices
    // stored by TMDITab.
    for (int i = 0; i < TabRules::IconCount; ++i)
        icons.append(icon(i));
    return icons;
}

QIcon TabIcons::icon(int index)
{
    // One drawing per whole scale: the icon picks the one of the screen it is shown on.
    QIcon icon;
    for (int scale = 1; scale <= kIconScales; ++scale)
        icon.addPixmap(draw(index, scale));
    return icon;
}

QPixmap TabIcons::tabPixmap(int index, qreal ratio)
{
    // The ratio is rounded up with a small tolerance, then clamped. For example, 1.0 and 1.005
    // give 1, 1.25 and 1.5 give 2, and larger ratios are capped at kIconScales.
    return draw(index, std::clamp(int(std::ceil(ratio - 0.01)), 1, kIconScales));
}

QIcon TabIcons::applicationIcon()
{
    QIcon icon;
    // Each size is rendered from the SVG on its own rather than scaled from one pixmap.
    for (int size : applicationIconSizes())
        icon.addPixmap(orb(size, kGlow));
    return icon;
}

QList<int> TabIcons::applicationIconSizes()
{
    return {16, 22, 24, 32, 48, 64, 128, 256};
}

QList<QIcon> TabIcons::trayFrames()
{
    // Read in order and repeated, the four frames go from the normal glow to orange, yellow,
    // orange and back.
    return {QIcon(orb(22, kGlow)), QIcon(orb(22, QColor(230, 120, 40))), QIcon(orb(22, QColor(240, 200, 40))),
            QIcon(orb(22, QColor(230, 120, 40)))};
}
