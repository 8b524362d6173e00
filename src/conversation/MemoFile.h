#pragma once

#include <QString>
#include <QStringList>

// Text files of the text-file sender. A file is read as UTF-8 when it is valid UTF-8, otherwise as
// Windows-1252; characters outside the program's code page become '?'. Files are written in
// Windows-1252 with lines ending in CR LF.
class MemoFile
{
public:
    // Larger files are refused: the memo holds texts drawn with characters, not logs.
    static constexpr qint64 kMaxBytes = 4 * 1024 * 1024;

    // The text of a file with its line breaks as '\n'; false with a French error text on failure.
    static bool read(const QString &path, QString &text, QString &error);
    // Decodes the bytes of a file (UTF-8 when valid, a leading byte-order mark dropped).
    static QString decode(const QByteArray &bytes);
    // A text in the program's code page: every character outside it becomes one '?'.
    static QString toCodePage(const QString &text);
    // Writes the lines, each ending with CR LF, replacing the file in one step.
    static bool write(const QString &path, const QStringList &lines, QString &error);
};
