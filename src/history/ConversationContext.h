#pragma once

#include <QList>
#include <QString>

// One line of a log shown around a found line.
struct TContextLine {
    qint64 offset = 0; // byte position of the line in its log
    QString text;      // the line as written (session lines included)
    bool target = false;
};

// The conversation around a line, read from its log (the index only says where the line is).
class ConversationContext
{
public:
    // Up to `before` lines above the line starting at `offset` and `after` lines below it, the line
    // itself marked. At most MaxBytes are read on each side, so a huge line or log costs little.
    static QList<TContextLine> around(const QString &logPath, qint64 offset, int before, int after);

    static constexpr qint64 MaxBytes = 256 * 1024;
};
