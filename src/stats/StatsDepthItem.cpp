/*
 * Paints 3-D faces for the bars of a QChart. At each paint it finds the scene's rectangle items
 * whose brush matches a brush of one of the chart's bar sets, then draws a top face and a
 * right-hand face for each, shifted by the depth offset. The item is a child of the chart and its
 * bounds are the plot area. setDepth and plotAreaChanged trigger the repaint.
 */
#include "StatsDepthItem.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QLegend>
#include <QPainter>

StatsDepthItem::StatsDepthItem(QChart *chart)
    : QGraphicsItem(chart)
    , m_chart(chart)
{
    // Makes sure the scene calls paint(); with ItemHasNoContents set it would skip this item.
    setFlag(ItemHasNoContents, false);
}

void StatsDepthItem::setDepth(QPointF offset)
{
    m_depth = offset;
    update();
}

QRectF StatsDepthItem::boundingRect() const
{
    return m_chart->plotArea();
}

void StatsDepthItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(option);
    Q_UNUSED(widget);
    // Nothing to draw without a scene, or when both offsets are zero or negative.
    if (!scene() || (m_depth.x() <= 0 && m_depth.y() <= 0))
        return;
    // The bars are the rectangles of the scene painted with the brush of one of the chart's sets
    // (the legend's markers excepted).
    QList<QBrush> brushes;
    for (QAbstractSeries *series : m_chart->series()) {
        if (auto *bars = qobject_cast<QBarSeries *>(series)) {
            for (QBarSet *set : bars->barSets())
                brushes.append(set->brush());
        }
    }
    const QRectF plot = m_chart->plotArea();
    painter->save();
    // Faces of bars at the edge of the plot, or of a zoomed chart, are cut at the plot area.
    painter->setClipRect(plot);
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The stored y is upward while scene y grows downward, hence the sign change.
    const QPointF d(m_depth.x(), -m_depth.y());
    for (QGraphicsItem *item : scene()->items()) {
        auto *bar = dynamic_cast<QGraphicsRectItem *>(item);
        if (!bar || !bar->isVisible() || m_chart->legend()->isAncestorOf(bar) ||
            !brushes.contains(bar->brush()))
            continue;
        // The bar's rectangle in this item's coordinates, which are the chart's.
        const QRectF r = mapFromScene(bar->mapToScene(bar->rect())).boundingRect();
        if (r.width() <= 0 || r.height() <= 0 || !r.intersects(plot))
            continue;
        QColor base = bar->brush().color();
        // For a gradient brush the faces take the last stop; with TForm_Stats's gradients that is
        // the plain series colour, not the lighter left edge.
        if (const QGradient *g = bar->brush().gradient(); g && !g->stops().isEmpty())
            base = g->stops().constLast().second;
        const QPolygonF top{r.topLeft(), r.topLeft() + d, r.topRight() + d, r.topRight()};
        const QPolygonF side{r.topRight(), r.topRight() + d, r.bottomRight() + d, r.bottomRight()};
        painter->setPen(QPen(base.darker(170), 0.5));
        painter->setBrush(base.lighter(135));
        painter->drawPolygon(top);
        painter->setBrush(base.darker(140));
        painter->drawPolygon(side);
    }
    painter->restore();
}
