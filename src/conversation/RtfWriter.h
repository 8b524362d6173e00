#pragma once

#include <QByteArray>

class QTextDocument;

// A conversation document as RTF: font and colour tables, one paragraph per block, runs with their
// font, size, colour, bold and underline, pictures as embedded PNG. Characters beyond ASCII are
// written as \u escapes.
class RtfWriter
{
public:
    static QByteArray write(const QTextDocument &document);
};
