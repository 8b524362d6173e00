#pragma once

#include <QByteArray>

class ConversationModel;
class QIODevice;

// A conversation as RTF: font and colour tables (those of the style table), one paragraph per
// message, runs with their font, size, colour, bold and underline, pictures as embedded PNG.
// Characters beyond ASCII are written as \u escapes. Written message by message.
class RtfWriter
{
public:
    static bool write(QIODevice &out, const ConversationModel &model);
    // The whole RTF text (for tests and small conversations).
    static QByteArray write(const ConversationModel &model);
};
