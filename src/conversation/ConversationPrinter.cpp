#include "ConversationPrinter.h"

#include "ChatStyleTable.h"
#include "ConversationModel.h"
#include "MessageDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace {

QSizeF pageSize(QPrinter &printer)
{
    printer.setPageMargins(
        QMarginsF(ConversationPrinter::MarginMillimetres, ConversationPrinter::MarginMillimetres,
                  ConversationPrinter::MarginMillimetres, ConversationPrinter::MarginMillimetres),
        QPageLayout::Millimeter);
    return printer.pageLayout().paintRectPixels(printer.resolution()).size();
}

} // namespace

ConversationPrinter::ConversationPrinter(const ConversationModel &model)
    : m_model(model)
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

void ConversationPrinter::paginate(QPrinter &printer)
{
    m_slices.clear();
    m_pages = 0;
    if (m_model.isEmpty())
        return;
    const QSizeF page = pageSize(printer);
    int current = 1;
    qreal y = 0;
    m_model.forEach([&](qint64 id, const TChatMessage &message) {
        std::unique_ptr<QTextDocument> document =
            MessageDocument::build(message, m_model, page.width(), &printer);
        const QTextBlock block = document->firstBlock();
        const QTextLayout *layout = block.layout();
        const qreal top = document->documentLayout()->blockBoundingRect(block).top();
        const qreal height = document->size().height();
        // The message in one piece when it fits, otherwise line by line.
        qreal from = 0;
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const qreal lineTop = top + line.y();
            const qreal lineBottom = i + 1 < layout->lineCount() ? top + layout->lineAt(i + 1).y() : height;
            if (y + (lineBottom - from) > page.height() && (y > 0 || lineTop > from)) {
                if (lineTop > from)
                    m_slices.push_back({id, current, y, from, lineTop});
                ++current;
                y = 0;
                from = lineTop;
            }
        }
        m_slices.push_back({id, current, y, from, height});
        y += height - from;
        return true;
    });
    m_pages = current;
}

int ConversationPrinter::layout(QPrinter &printer)
{
    paginate(printer);
    return m_pages;
}

QStringList ConversationPrinter::print(QPrinter &printer, const QString &caption, const QDateTime &when,
                                       int from, int to)
{
    QStringList headers;
    if (m_model.isEmpty())
        return headers;
    printer.setDocName(m_private ? privateDocumentTitle() : documentTitle());
    paginate(printer);
    const int total = m_pages;
    if (from < 1)
        from = 1;
    if (to < 1 || to > total)
        to = total;
    const QSizeF page = pageSize(printer);

    QPainter painter;
    if (!painter.begin(&printer))
        return headers;
    QFont headerFont = style_chat().format(ChatStyleTable::kMini).font();
    headerFont.setPointSizeF(style_chat().style(ChatStyleTable::kMini).pointSize);
    // "10 pixels" of the screen, at the printer's resolution.
    const int gap = qRound(10.0 * printer.resolution() / 96.0);
    auto slice = m_slices.cbegin();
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

        while (slice != m_slices.cend() && slice->page < n)
            ++slice;
        for (; slice != m_slices.cend() && slice->page == n; ++slice) {
            std::unique_ptr<QTextDocument> document =
                MessageDocument::build(m_model.message(slice->id), m_model, page.width(), &printer);
            painter.save();
            painter.translate(0, slice->y - slice->from);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = QRectF(0, slice->from, page.width(), slice->to - slice->from);
            painter.setClipRect(context.clip);
            document->documentLayout()->draw(&painter, context);
            painter.restore();
        }
    }
    painter.end();
    return headers;
}
