#pragma once

#include <QByteArray>
#include <QList>

#include <cstring>

// Cuts a byte stream into lines at each line feed. TCP may split the data anywhere: bytes of an
// unfinished line wait for the next chunk. A line longer than the limit is dropped (and counted)
// instead of growing without end.
class ChatLineFramer
{
public:
    // maxLineLength 0 means no limit.
    explicit ChatLineFramer(qsizetype maxLineLength = 0);

    // Appends received bytes and returns the complete lines they finish, without their line feed
    // (a carriage return before the line feed is removed). Empty lines are skipped.
    QList<QByteArray> feed(const char *data, qsizetype size);
    QList<QByteArray> feed(const QByteArray &bytes) { return feed(bytes.constData(), bytes.size()); }

    // The same without copies: calls onLine(const char *line, qsizetype size) for each complete line
    // (the pointer is valid during the call only). onLine returns false to stop at once: the framer
    // is not touched again, so the call may clear or destroy it; the rest of the bytes is ignored,
    // and a framer that is fed again after a stop must be cleared first.
    template <typename OnLine> void feed(const char *data, qsizetype size, OnLine &&onLine);

    // Bytes of the unfinished line.
    qsizetype pending() const { return m_buffer.size(); }
    // How many over-long lines were dropped.
    int droppedLines() const { return m_dropped; }
    void clear();

private:
    // Drops the line being gathered when it grew beyond the limit.
    bool overLimit(qsizetype size) const { return m_max > 0 && size > m_max; }

    QByteArray m_buffer;
    qsizetype m_max;
    bool m_discarding = false;
    int m_dropped = 0;
};

template <typename OnLine> void ChatLineFramer::feed(const char *data, qsizetype size, OnLine &&onLine)
{
    const char *p = data;
    const char *const end = data + size;
    while (p < end) {
        const char *lf = static_cast<const char *>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!lf) {
            // An unfinished line waits for the next bytes, unless it is already too long.
            if (!m_discarding) {
                if (overLimit(m_buffer.size() + (end - p))) {
                    m_buffer.clear();
                    m_discarding = true;
                    ++m_dropped;
                } else {
                    m_buffer.append(p, end - p);
                }
            }
            return;
        }
        const char *next = lf + 1;
        if (m_discarding) {
            m_discarding = false;
            p = next;
            continue;
        }
        const char *line = p;
        qsizetype length = lf - p;
        if (!m_buffer.isEmpty()) {
            if (overLimit(m_buffer.size() + length)) {
                m_buffer.clear();
                ++m_dropped;
                p = next;
                continue;
            }
            m_buffer.append(p, length);
            line = m_buffer.constData();
            length = m_buffer.size();
        } else if (overLimit(length)) {
            ++m_dropped;
            p = next;
            continue;
        }
        if (length > 0 && line[length - 1] == '\r')
            --length;
        const bool buffered = line != p;
        if (length > 0 && !onLine(line, length))
            return;
        if (buffered)
            m_buffer.resize(0);
        p = next;
    }
}
