/*
 * Paints each colour-list row itself. It asks the ColourOf callback for the colour named by the
 * row's display text, and with no callback it draws the swatch unfilled.
 */
#include "ColorItemDelegate.h"

#include <QApplication>
#include <QPainter>

ColorItemDelegate::ColorItemDelegate(ColourOf colourOf, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_colourOf(std::move(colourOf))
{
}

QRect ColorItemDelegate::swatchRect(const QRect &item)
{
    // For a row at (0,0) sized 100×20, the swatch covers x 2–16 and y 2–17. max(1, …) keeps it at
    // least one pixel tall on rows shorter than 5 pixels.
    return QRect(item.left() + 2, item.top() + 2, 15, std::max(1, item.height() - 4));
}

void ColorItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    const QString name = index.data(Qt::DisplayRole).toString();
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    const QPalette &pal = option.palette;
    painter->fillRect(option.rect, selected ? pal.highlight() : pal.base());
    const QRect swatch = swatchRect(option.rect);
    const QColor colour = m_colourOf ? m_colourOf(name) : QColor();
    painter->setPen(Qt::black);
    if (colour.isValid())
        painter->setBrush(colour);
    else
        painter->setBrush(Qt::NoBrush); // the rainbow has no single colour
    // The rectangle is shrunk by one pixel because a one-pixel pen frame on the full rectangle
    // would spill one pixel past its right and bottom edges.
    painter->drawRect(swatch.adjusted(0, 0, -1, -1));
    painter->setPen(selected ? pal.highlightedText().color() : pal.text().color());
    painter->setBackgroundMode(Qt::TransparentMode);
    const QRect text(swatch.right() + 6, option.rect.top(), option.rect.right() - swatch.right() - 6,
                     option.rect.height());
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft, name);
    painter->restore();
}

QSize ColorItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // 22 = 2-pixel margin + 15-pixel swatch + 5-pixel gap. The 18-pixel minimum height leaves a
    // 14-pixel swatch.
    size.setWidth(size.width() + 22);
    size.setHeight(std::max(size.height(), 18));
    return size;
}
