/*
 * Non-template parts of the line framer: clear drops both the pending bytes and the discarding
 * state, and the copying feed collects each line into a list.
 */
#include "ChatLineFramer.h"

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
    feed(data, size, [&lines](const char *line, qsizetype length) {
        lines.append(QByteArray(line, length));
        return true;
    });
    return lines;
}
