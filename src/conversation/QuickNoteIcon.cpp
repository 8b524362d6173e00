#include "QuickNoteIcon.h"

#include "PictureLists.h"

#include <QPainter>
#include <QPainterPath>

QPixmap QuickNoteIcon::pixmap(qreal ratio)
{
    static QPixmap icons[PictureLists::kMaxScale];
    const int scale = PictureLists::scaleFor(ratio);
    QPixmap &icon = icons[scale - 1];
    if (icon.isNull())
        icon = draw(scale);
    return icon;
}

QPixmap QuickNoteIcon::draw(int scale)
{
    QPixmap p(14 * scale, 14 * scale);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.scale(scale, scale);
    // Strokes cover the pixel squares right and below their points, as they do at scale 1.
    if (scale > 1)
        painter.translate(0.5, 0.5);
    // A yellow sheet with its top-right corner folded and three ruled lines.
    QPainterPath sheet;
    sheet.moveTo(1, 1);
    sheet.lineTo(9, 1);
    sheet.lineTo(12, 4);
    sheet.lineTo(12, 12);
    sheet.lineTo(1, 12);
    sheet.closeSubpath();
    painter.setPen(QColor(120, 100, 0));
    painter.setBrush(QColor(255, 236, 110));
    painter.drawPath(sheet);
    painter.setBrush(QColor(230, 200, 60));
    painter.drawPolygon(QPolygon({QPoint(9, 1), QPoint(9, 4), QPoint(12, 4)}));
    painter.setPen(QColor(90, 90, 160));
    for (int y : {5, 7, 9})
        painter.drawLine(3, y, 9, y);
    painter.end();
    p.setDevicePixelRatio(scale);
    return p;
}
