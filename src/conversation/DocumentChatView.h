#pragma once

#include "ChatView.h"

#include <QHash>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

// A conversation view on a QTextDocument: text goes in through one cursor at the end of the
// document with the prepared formats of the style table; pictures become document resources once
// per document. Undo is turned off, or the document would keep every insertion.
class DocumentChatView : public ChatView
{
public:
    explicit DocumentChatView(QTextDocument *document);

    QTextDocument *document() const { return m_document; }

    // Starts a new paragraph with a paragraph style of the table (0 left, 1 centred); the first
    // paragraph of an empty document is reused.
    void startParagraph(int paragraphStyle = 0);

    void beginUpdate() override;
    void endUpdate() override;
    void appendText(int style, const QString &text) override;
    void appendPicture(const QString &key, const QImage &picture) override;
    void appendAnimatedPicture(const QString &name, const QImage &picture) override;

    // The resource URL of a picture key ("orbelia-picture:<key>").
    static QUrl pictureUrl(const QString &key);

private:
    void insertPicture(const QString &key, const QImage &picture);

    QPointer<QTextDocument> m_document;
    QTextCursor m_cursor;
    int m_depth = 0;
    QHash<QString, QTextImageFormat> m_pictures; // registered in this document
};
