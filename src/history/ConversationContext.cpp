#include "ConversationContext.h"

#include <CodePage.h>

#include <QFile>

namespace {

QString lineText(QByteArray bytes)
{
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    return CodePage::fromWindows1252(bytes);
}

} // namespace

QList<TContextLine> ConversationContext::around(const QString &logPath, qint64 offset, int before, int after)
{
    QList<TContextLine> lines;
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    const qint64 size = file.size();
    offset = std::clamp<qint64>(offset, 0, size);

    // Above: the bytes before the line, split at the line ends; a first piece cut by the window
    // is left out.
    const qint64 from = std::max<qint64>(0, offset - MaxBytes);
    if (before > 0 && offset > 0 && file.seek(from)) {
        const QByteArray bytes = file.read(offset - from);
        QList<QByteArray> pieces = bytes.split('\n');
        if (!pieces.isEmpty() && pieces.last().isEmpty())
            pieces.removeLast();
        qint64 position = from;
        QList<TContextLine> above;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0 || from == 0)
                above.append({position, lineText(pieces.at(i)), false});
            position += pieces.at(i).size() + 1;
        }
        lines = above.mid(std::max<qsizetype>(0, above.size() - before));
    }

    // The line and those below it.
    if (file.seek(offset)) {
        const QByteArray bytes = file.read(MaxBytes);
        const bool toEnd = offset + bytes.size() >= size;
        const QList<QByteArray> pieces = bytes.split('\n');
        qint64 position = offset;
        for (qsizetype i = 0; i < pieces.size() && i <= after; ++i) {
            const bool complete = i + 1 < pieces.size();
            // A last piece without its line end: shown when the file ends there, or when it is the
            // found line itself (cut by the window).
            if (!complete && (pieces.at(i).isEmpty() || (!toEnd && i > 0)))
                break;
            lines.append({position, lineText(pieces.at(i)), i == 0});
            position += pieces.at(i).size() + 1;
        }
    }
    return lines;
}
