#pragma once

#include <QString>

class ConversationModel;
class QIODevice;

// Saves a conversation as a web page (pictures beside it), RTF or plain text, from its model: the
// whole conversation with every colour and picture, whatever a view shows. Used by the room and
// private windows.
class ConversationExport
{
public:
    enum class Format { Html = 1, Rtf = 2, Text = 3 };

    // True when the file (and, for HTML, every picture) was written.
    static bool save(const ConversationModel &model, Format format, const QString &path, const QString &title,
                     const QString &picturePrefix = QStringLiteral("smiley"));
    // The text of the conversation: one line per message, each ended by a line feed, pictures left
    // out. The file is UTF-8: it is meant for people and their editors, no program reads it back.
    static bool writePlainText(QIODevice &out, const ConversationModel &model);
    static QString plainText(const ConversationModel &model);
    // The format of a save dialog's filter number (1 HTML, 2 RTF, 3 text), and of a file's extension.
    static Format formatOfFilter(int filterIndex);
    static Format formatOfPath(const QString &path);
};
