/*
 * Replays an ItemDrawing on a painter: the background fills the rectangle, then each run is drawn
 * at its offset from the rectangle's top-left corner, in the order the runs were added.
 */
#include "ItemPainter.h"

#include "ItemDrawing.h"
#include "QuickNoteIcon.h"

#include <QFontMetrics>
#include <QPainter>

void ItemPainter::paint(QPainter &painter, const QRect &rect, const ItemDrawing &drawing)
{
    painter.fillRect(rect, drawing.background);
    const QFontMetrics metrics(painter.font());
    for (const DrawRun &run : drawing.runs) {
        const QPoint at(rect.left() + run.x, rect.top() + run.y);
        switch (run.kind) {
        case DrawRun::Text:
            painter.setPen(run.color);
            // The text box is one pixel wider than the text's advance and one font line high, and
            // the text is aligned to its top-left.
            painter.drawText(QRect(at, QSize(metrics.horizontalAdvance(run.text) + 1, metrics.height())),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, run.text);
            break;
        case DrawRun::Picture:
            painter.drawImage(at, run.image);
            break;
        case DrawRun::NoteIcon:
            // The icon is taken at the target device's pixel ratio.
            painter.drawPixmap(at, QuickNoteIcon::pixmap(painter.device()->devicePixelRatio()));
            break;
        }
    }
}
