#include "ConversationPrinter.h"

#include "ChatStyleTable.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A copy of the document for the printer, with the pictures the view has registered.
std::unique_ptr<QTextDocument> printCopy(const QTextDocument &source)
{
    std::unique_ptr<QTextDocument> copy(source.clone());
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QUrl url(f.toImageFormat().name());
            copy->addResource(QTextDocument::ImageResource, url,
                              source.resource(QTextDocument::ImageResource, url));
        }
    }
    return copy;
}

void prepare(QPrinter &printer, QTextDocument &copy)
{
    printer.setPageMargins(
        QMarginsF(ConversationPrinter::MarginMillimetres, ConversationPrinter::MarginMillimetres,
                  ConversationPrinter::MarginMillimetres, ConversationPrinter::MarginMillimetres),
        QPageLayout::Millimeter);
    copy.documentLayout()->setPaintDevice(&printer);
    copy.setPageSize(printer.pageLayout().paintRectPixels(printer.resolution()).size());
}

} // namespace

ConversationPrinter::ConversationPrinter(const QTextDocument &document)
    : m_document(document)
{
}

QString ConversationPrinter::documentTitle()
{
    return u"Impression d'un salon - Orbelia"_s;
}

QString ConversationPrinter::headerText(const QString &caption, const QDateTime &when, int page, int total)
{
    return u"Orbelia - Salon \"%1\" - %2 - Page %3 sur %4"_s
        .arg(caption, when.toString(u"dd/MM/yyyy HH:mm:ss"_s))
        .arg(page)
        .arg(total);
}

QString ConversationPrinter::privateDocumentTitle()
{
    return u"Impression d'un privé - Orbelia"_s;
}

QString ConversationPrinter::privateHeaderText(const QString &nickname, const QDateTime &when, int page,
                                               int total)
{
    return u"Orbelia - Privé avec \"%1\" - %2 - Page %3 sur %4"_s
        .arg(nickname, when.toString(u"dd/MM/yyyy HH:mm:ss"_s))
        .arg(page)
        .arg(total);
}

int ConversationPrinter::layout(QPrinter &printer)
{
    std::unique_ptr<QTextDocument> copy = printCopy(m_document);
    prepare(printer, *copy);
    return copy->pageCount();
}

QStringList ConversationPrinter::print(QPrinter &printer, const QString &caption, const QDateTime &when,
                                       int from, int to)
{
    QStringList headers;
    if (m_document.isEmpty())
        return headers;
    std::unique_ptr<QTextDocument> copy = printCopy(m_document);
    printer.setDocName(m_private ? privateDocumentTitle() : documentTitle());
    prepare(printer, *copy);
    const int total = copy->pageCount();
    if (from < 1)
        from = 1;
    if (to < 1 || to > total)
        to = total;
    const QSizeF page = copy->pageSize();

    QPainter painter;
    if (!painter.begin(&printer))
        return headers;
    QFont headerFont = style_chat().format(ChatStyleTable::kMini).font();
    headerFont.setPointSizeF(style_chat().style(ChatStyleTable::kMini).pointSize);
    // "10 pixels" of the screen, at the printer's resolution.
    const int gap = qRound(10.0 * printer.resolution() / 96.0);
    for (int n = from; n <= to; ++n) {
        if (n > from)
            printer.newPage();
        const QString header =
            m_private ? privateHeaderText(caption, when, n, total) : headerText(caption, when, n, total);
        painter.save();
        painter.setFont(headerFont);
        painter.setPen(Qt::black);
        const QFontMetrics metrics(headerFont, &printer);
        const int width = metrics.horizontalAdvance(header);
        painter.drawText(QPointF((page.width() - width) / 2.0, -gap - metrics.descent()), header);
        painter.restore();
        headers.append(header);

        painter.save();
        const QRectF clip(0, (n - 1) * page.height(), page.width(), page.height());
        painter.translate(0, -clip.top());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        painter.setClipRect(clip);
        copy->documentLayout()->draw(&painter, context);
        painter.restore();
    }
    painter.end();
    return headers;
}
