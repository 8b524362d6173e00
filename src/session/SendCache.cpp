/*
 * Paces outgoing lines. SendLine writes directly until DirectLines lines have gone since the last
 * reset, then queues the rest. tick sends one queued line every TicksPerLine ticks and turns a
 * lost or failing connection into Reconnect, with the queue emptied. A failed direct write only
 * sets m_lost, and the next tick handles the loss.
 */
#include "SendCache.h"

#include "ISessionPort.h"

SendCache::SendCache(ISessionPort &session)
    : m_session(session)
{
}

void SendCache::SendLine(const QString &line)
{
    if (m_notInChat)
        return;
    // With a count of 7, the eighth line after a reset is the first to wait.
    if (m_directSendCount >= DirectLines) {
        m_lines.append(line);
        return;
    }
    ++m_directSendCount;
    if (!m_session.WriteLn(line))
        m_lost = true; // a direct write on a lost connection: the next tick reconnects
}

void SendCache::SendNow(const QString &line)
{
    if (m_notInChat)
        return;
    if (!m_session.WriteLn(line))
        m_lost = true;
}

void SendCache::clear()
{
    m_lines.clear();
}

void SendCache::withdraw(const QString &line)
{
    if (m_lines.removeAll(line) > 0 && m_observer)
        m_observer(size());
}

SendCache::TickResult SendCache::tick()
{
    if (m_notInChat)
        return TickResult::Idle;
    ++m_cacheTicks;
    // At nine ticks of 100 ms, queued lines go out at most one every 0.9 s.
    const bool due = !m_lines.isEmpty() && m_cacheTicks >= TicksPerLine;
    if (!due && !m_lost)
        return TickResult::Idle;
    m_cacheTicks = 0;

    bool reconnect = m_lost || !m_session.IsConnected();
    // A failed write while still connected disconnects first, so the reconnect starts from a
    // closed session.
    if (!reconnect && !m_session.WriteLn(m_lines.first())) {
        if (m_session.IsConnected())
            m_session.Disconnect();
        reconnect = true;
    }
    if (reconnect) {
        m_lost = false;
        m_lines.clear();
    } else {
        m_lines.removeFirst();
    }
    if (m_observer)
        m_observer(size());
    return reconnect ? TickResult::Reconnect : TickResult::Wrote;
}
