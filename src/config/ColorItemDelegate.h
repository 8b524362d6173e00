#pragma once

#include <QColor>
#include <QStyledItemDelegate>

#include <functional>

// Draws an item of a colour list: the highlight when selected, a 15-pixel swatch framed in black
// and filled with the item's colour 2 pixels in from the left, top and bottom, and the name 5 pixels
// to the right of the swatch.
class ColorItemDelegate : public QStyledItemDelegate
{
public:
    using ColourOf = std::function<QColor(const QString &name)>;

    explicit ColorItemDelegate(ColourOf colourOf, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The swatch of an item drawn in a rectangle.
    static QRect swatchRect(const QRect &item);

private:
    ColourOf m_colourOf;
};
