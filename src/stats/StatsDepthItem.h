#pragma once

#include <QGraphicsItem>
#include <QPointF>

class QChart;

// Draws the depth of the bars of a chart: for each bar a top face and a side face, offset by the
// view's depth, in lighter and darker shades of the bar's colour. It sits just under the bars, so
// a bar in front hides the faces of the bar behind it as in a 3-D view.
class StatsDepthItem : public QGraphicsItem
{
public:
    explicit StatsDepthItem(QChart *chart);

    // The offset of the back of a bar from its front, in pixels (x to the right, y upwards).
    void setDepth(QPointF offset);
    QPointF depth() const { return m_depth; }
    // The plot area moved or changed size.
    void plotAreaChanged()
    {
        prepareGeometryChange();
        update();
    }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QChart *m_chart;
    QPointF m_depth;
};
