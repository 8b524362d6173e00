#pragma once

#include <QString>

class QTextDocument;

// Saves a conversation document as a web page (pictures beside it), RTF or plain text. Used by the
// room and private windows.
class ConversationExport
{
public:
    enum class Format { Html = 1, Rtf = 2, Text = 3 };

    // True when the file (and, for HTML, every picture) was written.
    static bool save(const QTextDocument &document, Format format, const QString &path, const QString &title,
                     const QString &picturePrefix = QStringLiteral("smiley"));
    // The text of the view: one line per paragraph, CR LF, pictures left out.
    static QString plainText(const QTextDocument &document);
    // The format of a save dialog's filter number (1 HTML, 2 RTF, 3 text), and of a file's extension.
    static Format formatOfFilter(int filterIndex);
    static Format formatOfPath(const QString &path);
};
