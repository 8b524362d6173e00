#pragma once

#include <QByteArray>
#include <QList>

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

    // Bytes of the unfinished line.
    qsizetype pending() const { return m_buffer.size(); }
    // How many over-long lines were dropped.
    int droppedLines() const { return m_dropped; }
    void clear();

private:
    QByteArray m_buffer;
    qsizetype m_max;
    bool m_discarding = false;
    int m_dropped = 0;
};
