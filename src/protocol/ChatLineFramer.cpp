#include "ChatLineFramer.h"

#include <cstring>

ChatLineFramer::ChatLineFramer(qsizetype maxLineLength)
    : m_max(maxLineLength)
{
}

void ChatLineFramer::clear()
{
    m_buffer.clear();
    m_discarding = false;
}

QList<QByteArray> ChatLineFramer::feed(const char *data, qsizetype size)
{
    QList<QByteArray> lines;
    const char *p = data;
    const char *end = data + size;
    while (p < end) {
        const char *lf = static_cast<const char *>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char *stop = lf ? lf : end;
        if (!m_discarding) {
            m_buffer.append(p, stop - p);
            if (m_max > 0 && m_buffer.size() > m_max) {
                m_buffer.clear();
                m_discarding = true;
                ++m_dropped;
            }
        }
        if (!lf)
            break;
        if (!m_discarding) {
            if (m_buffer.endsWith('\r'))
                m_buffer.chop(1);
            if (!m_buffer.isEmpty())
                lines.append(m_buffer);
        }
        m_buffer.clear();
        m_discarding = false;
        p = lf + 1;
    }
    return lines;
}
