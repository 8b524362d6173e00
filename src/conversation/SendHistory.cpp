/*
 * Sent lines are kept newest first, at most MaxEntries. Up reads then advances; Down steps back
 * then reads. Example: add a, add b; Up gives b, Up gives a, Down gives a.
 */
#include "SendHistory.h"

void SendHistory::add(const QString &line)
{
    if (line.isEmpty())
        return;
    m_entries.prepend(line);
    if (m_entries.size() > MaxEntries)
        m_entries.removeLast();
    m_position = 0;
}

std::optional<QString> SendHistory::up()
{
    if (m_position >= m_entries.size())
        return std::nullopt;
    return m_entries.at(m_position++);
}

std::optional<QString> SendHistory::down()
{
    if (m_position <= 0)
        return std::nullopt;
    --m_position;
    if (m_position >= m_entries.size())
        return std::nullopt;
    return m_entries.at(m_position);
}
