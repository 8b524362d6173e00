/*
 * Tracks one hint bubble for a list. The caller calls mouseMove on every move, timerFired from its
 * timer and hideHint when the mouse leaves, then acts on the returned flags. The hovered index,
 * the item under the mouse, the shown flag and the close time are the state these calls share.
 */
#include "HoverTracker.h"

#include <QStringList>

using namespace Qt::StringLiterals;

HoverTracker::TDecision HoverTracker::mouseMove(int item, bool active, const QString &itemText, qint64 now)
{
    TDecision d;
    if (!active) {
        d.hide = hideHint();
        return d;
    }
    m_underMouse = item;
    // Moving within the same item changes nothing, so a bubble the timer closed does not reopen
    // while the mouse stays on that item.
    if (item == m_hoverIndex)
        return d;
    m_hoverIndex = item;
    if (m_shown) {
        d.hide = true;
        m_shown = false;
    }
    if (item < 0)
        return d;
    // Missing fields come back empty from value(), so a one-field text still shows a bubble with
    // an empty hint. Only the hint text "null" suppresses it.
    const QStringList fields = itemText.split(u'\n');
    d.key = fields.value(0);
    d.colourWord = fields.value(1).left(MaxFieldLength);
    d.hint = fields.value(2).left(MaxFieldLength);
    if (d.hint == u"null"_s)
        return d;
    d.show = true;
    d.item = item;
    m_shown = true;
    // With now = 1000 the bubble is due to close at 3500.
    m_hideAt = now + HintDuration;
    return d;
}

bool HoverTracker::timerFired(qint64 now)
{
    if (!m_shown || now < m_hideAt)
        return false;
    m_shown = false;
    return true;
}

bool HoverTracker::hideHint()
{
    if (!m_shown)
        return false;
    m_shown = false;
    // Unlike timerFired, resetting the index lets the same item show its hint again when the mouse
    // returns.
    m_hoverIndex = -1;
    return true;
}

quint32 HoverTracker::hintColour(const QString &word)
{
    if (word == u"bleu"_s)
        return 0x00C0FFu;
    if (word == u"rose"_s)
        return 0xFFC0C0u;
    if (word == u"gris"_s)
        return 0x808080u;
    if (word == u"oran"_s)
        return 0xFFDD80u;
    return 0xFFFFC0u;
}

QRect HoverTracker::bubbleRect(QPoint anchor, bool firstVisible, int textWidth, int lineHeight)
{
    // The bubble goes below the first visible item and above any other item.
    const int top = firstVisible ? anchor.y() + lineHeight + 3 : anchor.y() - lineHeight - 2;
    return QRect(anchor.x(), top, textWidth + 6, lineHeight + 1);
}
