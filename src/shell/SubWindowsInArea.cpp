/*
 * Watches the MDI area's viewport for resizes and, on each one, shrinks and moves the visible
 * normal sub-windows so they fit inside it. The filter never consumes the event, so the viewport
 * still handles it.
 */
#include "SubWindowsInArea.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

SubWindowsInArea::SubWindowsInArea(QMdiArea *area)
    : QObject(area)
    , m_area(area)
    , m_viewport(area->viewport())
{
    m_viewport->installEventFilter(this);
}

bool SubWindowsInArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewport && event->type() == QEvent::Resize)
        fit();
    return false;
}

void SubWindowsInArea::fit()
{
    const QSize room = m_area->viewport()->size();
    if (room.isEmpty())
        return;
    for (QMdiSubWindow *sub : m_area->subWindowList()) {
        if (sub->isMaximized() || sub->isMinimized() || sub->isHidden())
            continue;
        const QRect now = sub->geometry();
        // Each window is shrunk to the area but never below its minimum size, so it can still end
        // up larger than the area.
        const QSize size = now.size().boundedTo(room).expandedTo(sub->minimumSize());
        // std::max keeps the upper bound from going negative, so a window larger than the area is
        // placed at 0.
        const int x = std::clamp(now.x(), 0, std::max(0, room.width() - size.width()));
        const int y = std::clamp(now.y(), 0, std::max(0, room.height() - size.height()));
        const QRect fitted(QPoint(x, y), size);
        if (fitted != now)
            sub->setGeometry(fitted);
    }
}
