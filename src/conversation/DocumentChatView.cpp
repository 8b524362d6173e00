#include "DocumentChatView.h"

#include "ChatStyleTable.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Pictures registered in a document, kept with the document so that several views of one document
// (or a view created again) register each picture once.
class PictureRegistry : public QObject
{
public:
    explicit PictureRegistry(QTextDocument *document)
        : QObject(document)
    {
        setObjectName(name());
    }
    static QString name() { return u"orbelia-picture-registry"_s; }
    static PictureRegistry *of(QTextDocument *document)
    {
        for (QObject *child : document->children()) {
            if (child->objectName() == name()) {
                if (auto *registry = dynamic_cast<PictureRegistry *>(child))
                    return registry;
            }
        }
        return new PictureRegistry(document);
    }
    QHash<QString, QTextImageFormat> formats;
};

} // namespace

DocumentChatView::DocumentChatView(QTextDocument *document)
    : m_document(document)
    , m_cursor(document)
{
    document->setUndoRedoEnabled(false);
    m_cursor.movePosition(QTextCursor::End);
}

QUrl DocumentChatView::pictureUrl(const QString &key)
{
    return QUrl(u"orbelia-picture:"_s + key);
}

void DocumentChatView::startParagraph(int paragraphStyle)
{
    if (!m_document)
        return;
    m_cursor.movePosition(QTextCursor::End);
    const QTextBlockFormat format = style_chat().paragraphFormat(paragraphStyle);
    if (m_document->isEmpty())
        m_cursor.setBlockFormat(format);
    else
        m_cursor.insertBlock(format, style_chat().format(0));
}

void DocumentChatView::beginUpdate()
{
    if (m_document && m_depth++ == 0) {
        // Inside the edit block the move needs no layout of the last paragraph.
        m_cursor.beginEditBlock();
        m_cursor.movePosition(QTextCursor::End);
    }
}

void DocumentChatView::endUpdate()
{
    if (m_document && m_depth > 0 && --m_depth == 0)
        m_cursor.endEditBlock();
}

void DocumentChatView::appendText(int style, const QString &text)
{
    if (!m_document || text.isEmpty())
        return;
    // The cursor stays at the end: this view is the only writer of its document.
    if (m_depth == 0)
        m_cursor.movePosition(QTextCursor::End);
    m_cursor.insertText(text, style_chat().format(style));
}

void DocumentChatView::appendPicture(const QString &key, const QImage &picture)
{
    insertPicture(key, picture);
}

void DocumentChatView::appendAnimatedPicture(const QString &name, const QImage &picture)
{
    insertPicture(u"smiley/"_s + name, picture);
}

void DocumentChatView::insertPicture(const QString &key, const QImage &picture)
{
    if (!m_document || picture.isNull())
        return;
    auto it = m_pictures.find(key);
    if (it == m_pictures.end()) {
        PictureRegistry *registry = PictureRegistry::of(m_document);
        auto known = registry->formats.find(key);
        if (known == registry->formats.end()) {
            const QUrl url = pictureUrl(key);
            m_document->addResource(QTextDocument::ImageResource, url, picture);
            QTextImageFormat format;
            format.setName(url.toString());
            // The size on screen: a picture drawn for a dense screen holds more pixels.
            format.setWidth(picture.deviceIndependentSize().width());
            format.setHeight(picture.deviceIndependentSize().height());
            known = registry->formats.insert(key, format);
        }
        it = m_pictures.insert(key, *known);
    }
    if (m_depth == 0)
        m_cursor.movePosition(QTextCursor::End);
    m_cursor.insertImage(*it);
}
