/*
 * Reads a log file backwards in blocks of ReadSize bytes. m_offset counts the bytes not yet read,
 * m_partial holds the unfinished first line of the last block read, and m_lines holds the lines
 * read but not yet handed out. olderLines reads blocks until it has max lines or reaches the start
 * of the file, then hands out the newest of them. older turns each of those lines into a message
 * through the MakeMessage function.
 */
#include "LogHistory.h"

#include <CodePage.h>

#include <QFile>

LogHistory::LogHistory(QString path, MakeMessage make, qint64 end)
    : m_path(std::move(path))
    , m_make(std::move(make))
{
    const qint64 size = QFile(m_path).size();
    // Clamping to the current size keeps a stale end from pointing past a file that has shrunk:
    // end 5000 with a 3000-byte file starts reading at 3000.
    m_offset = end < 0 ? size : qMin(end, size);
}

void LogHistory::readMore()
{
    QFile file(m_path);
    // With m_offset 100000, the first call reads 65536 bytes from byte 34464, and the next call
    // reads the remaining 34464 bytes from byte 0.
    const qint64 n = qMin(ReadSize, m_offset);
    // Any failure marks the file as fully read, so olderLines stops asking for more.
    if (n <= 0 || !file.open(QIODevice::ReadOnly) || !file.seek(m_offset - n)) {
        m_offset = 0;
        return;
    }
    QByteArray block = file.read(n);
    if (block.size() != n) {
        m_offset = 0;
        return;
    }
    m_offset -= n;
    // The partial tail left by the later block belongs after this block, so appending it joins the
    // two halves of the line that crossed the boundary.
    block += m_partial;
    m_partial.clear();
    QList<QByteArray> parts = block.split('\n');
    if (m_offset > 0) {
        // The first part may be the end of a line that starts before what was read.
        m_partial = parts.takeFirst();
        // A tail longer than MaxLineBytes is given now as a line of its own instead of growing
        // without bound.
        if (m_partial.size() > MaxLineBytes)
            parts.prepend(std::exchange(m_partial, {}));
    }
    QList<QByteArray> lines;
    lines.reserve(parts.size());
    for (QByteArray &part : parts) {
        if (part.endsWith('\r'))
            part.chop(1);
        if (!part.isEmpty())
            lines.append(std::move(part));
    }
    // Older lines go in front, which keeps m_lines oldest first.
    m_lines = lines + m_lines;
}

QStringList LogHistory::olderLines(int max)
{
    while (m_lines.size() < max && (m_offset > 0 || !m_partial.isEmpty())) {
        if (m_offset == 0) {
            // The first line of the file.
            QByteArray first = std::exchange(m_partial, {});
            if (first.endsWith('\r'))
                first.chop(1);
            if (!first.isEmpty())
                m_lines.prepend(first);
            break;
        }
        readMore();
    }
    // A negative max takes nothing.
    const qsizetype take = qMin<qsizetype>(qMax(0, max), m_lines.size());
    QStringList out;
    out.reserve(take);
    for (qsizetype i = m_lines.size() - take; i < m_lines.size(); ++i)
        out.append(CodePage::fromWindows1252(m_lines.at(i)));
    m_lines.resize(m_lines.size() - take);
    return out;
}

std::vector<TChatMessage> LogHistory::older(int max, ConversationModel &model)
{
    std::vector<TChatMessage> messages;
    const QStringList lines = olderLines(max);
    messages.reserve(size_t(lines.size()));
    for (const QString &line : lines)
        messages.push_back(m_make(line, model));
    return messages;
}
