#include "UnreadMarker.h"

void UnreadMarker::leave(qint64 endId)
{
    if (m_away)
        return;
    m_away = true;
    // What arrived earlier and was not read still counts: the marker stays where it was.
    if (m_count == 0) {
        m_seenEnd = endId;
        m_marker = -1;
    }
}

void UnreadMarker::comeBack()
{
    if (!m_away)
        return;
    m_away = false;
    m_marker = m_count > 0 ? m_seenEnd : -1;
}

void UnreadMarker::arrived(qint64 endId)
{
    if (m_away && m_seenEnd >= 0 && endId > m_seenEnd)
        m_count = int(endId - m_seenEnd);
}

void UnreadMarker::readFrom(qint64 firstOnScreen)
{
    if (!m_away && m_marker >= 0 && firstOnScreen > m_marker)
        clear();
}

void UnreadMarker::clear()
{
    m_marker = -1;
    m_count = 0;
    m_seenEnd = -1;
}
