#pragma once

#include <QImage>
#include <QList>
#include <QString>

class ConversationModel;
class QIODevice;
struct TChatMessage;

// A conversation as an XHTML page: one paragraph per message, one span per stretch of one style
// with its font, size, colour, weight and underline; pictures become files named prefix + number
// + ".png" beside the page (one file per picture), or inline data for the clipboard. Texts are
// escaped; only links with an allowed target keep their href. The page is written message by
// message, so a conversation of any length is exported with little memory.
class HtmlWriter
{
public:
    struct TPicture {
        QString fileName; // relative to the page
        QImage image;
    };

    // Writes the whole page (UTF-8); the pictures to save beside it are listed in pictures.
    static bool write(QIODevice &out, const ConversationModel &model, const QString &title,
                      const QString &picturePrefix, QList<TPicture> &pictures);
    // Messages first..last as paragraphs, from position fromPosition of the first to toPosition of
    // the last, pictures inline (data addresses): what a copy puts on the clipboard.
    static QString fragment(const ConversationModel &model, qint64 first, int fromPosition, qint64 last,
                            int toPosition);
    static QString escape(const QString &text);
};
