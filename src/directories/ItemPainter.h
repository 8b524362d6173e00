#pragma once

class ItemDrawing;
class QPainter;
class QRect;

// Paints an item's drawing (background, text runs, pictures, the quick-note icon) in its rectangle.
class ItemPainter
{
public:
    static void paint(QPainter &painter, const QRect &rect, const ItemDrawing &drawing);
};
