/*
 * Lays out one message as a QTextDocument with a single block in the paragraph's style. Each text
 * run is inserted in its style's character format, with an anchor for links. Each picture is
 * registered as an image resource and inserted by its address. Runs with effects go in as one
 * stretch, and their per-character styles are collected as format ranges and set on the block's
 * layout at the end. character walks the message text, and position walks the document, where each
 * image takes one position.
 */
#include "MessageDocument.h"

#include "ChatStyleTable.h"
#include "ConversationModel.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextLayout>

using namespace Qt::StringLiterals;

QUrl MessageDocument::pictureUrl(int index)
{
    return QUrl(u"orbelia-picture:"_s + QString::number(index));
}

std::unique_ptr<QTextDocument> MessageDocument::build(const TChatMessage &message,
                                                      const ConversationModel &model, qreal width,
                                                      QPaintDevice *device)
{
    auto document = std::make_unique<QTextDocument>();
    // A document built once for display needs no undo history.
    document->setUndoRedoEnabled(false);
    // A zero margin lets the paragraph use the whole width given.
    document->setDocumentMargin(0);
    if (device)
        document->documentLayout()->setPaintDevice(device);
    ChatStyleTable &table = style_chat();
    QTextCursor cursor(document.get());
    cursor.setBlockFormat(table.paragraphFormat(message.paragraphStyle));
    cursor.setBlockCharFormat(table.format(0));
    // Rainbow and wave text goes in as one stretch; the style of each of its characters is laid
    // over it as a format of the paragraph's layout (a document would make one piece per character).
    QList<QTextLayout::FormatRange> styles;
    const QString text = message.plainText();
    qsizetype character = 0;
    int position = 0;
    for (const TChatRun &run : message.runs) {
        if (run.kind == TChatRun::Picture) {
            // A picture index the model no longer resolves gives a null image and is skipped
            // without advancing position, so the later ranges stay aligned.
            const QImage image = model.pictures().image(int(run.index));
            if (!image.isNull()) {
                const QUrl url = pictureUrl(int(run.index));
                document->addResource(QTextDocument::ImageResource, url, image);
                QTextImageFormat format;
                // The format names the same address the resource was added under, so the document
                // finds the image without loading anything.
                format.setName(url.toString());
                format.setWidth(image.width());
                format.setHeight(image.height());
                cursor.insertImage(format);
                // An image takes one position in the document but no character of the message
                // text.
                ++position;
            }
            continue;
        }
        const QString href = run.kind == TChatRun::Link ? model.link(int(run.index)) : QString();
        auto formatOf = [&](int style) {
            QTextCharFormat format = table.format(style);
            if (!href.isEmpty()) {
                format.setAnchor(true);
                format.setAnchorHref(href);
            }
            return format;
        };
        // Text is taken by character offset, which picture runs never advance, matching the
        // builder's m_text.
        cursor.insertText(text.mid(character, run.length), formatOf(run.styleAt(0)));
        if (run.hasEffect()) {
            for (int k = 0; k < run.length;) {
                const int style = run.styleAt(k);
                int stop = k + 1;
                // Neighbouring characters of the same style form one range: styles 3,3,5,5,5 in a
                // run at position 10 give ranges (10,2) and (12,3).
                while (stop < run.length && run.styleAt(stop) == style)
                    ++stop;
                styles.append({position + k, stop - k, formatOf(style)});
                k = stop;
            }
        }
        position += run.length;
        character += run.length;
    }
    if (!styles.isEmpty())
        document->firstBlock().layout()->setFormats(styles);
    // The width is set last, once the content is complete.
    document->setTextWidth(width);
    return document;
}
