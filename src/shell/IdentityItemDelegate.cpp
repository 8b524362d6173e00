/*
 * Draws the saved-identity list's items as rich text. prepare builds a QTextDocument from the
 * item's HTML with the view's font and width; paint draws it over a background and bottom rule,
 * and sizeHint measures the same document, so the height asked for matches what is drawn.
 */
#include "IdentityItemDelegate.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

namespace {

void prepare(QTextDocument &doc, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    doc.setDefaultFont(option.font);
    doc.setDocumentMargin(2);
    // Lists without their usual deep indent: the item is narrow.
    doc.setDefaultStyleSheet(QStringLiteral("ul, li { margin-left: 0px; } ul { -qt-list-indent: 1; }"));
    doc.setHtml(index.data(Qt::DisplayRole).toString());
    // A zero width is left alone so that sizeHint can choose its own wrapping width.
    if (option.rect.width() > 0)
        doc.setTextWidth(option.rect.width());
}

} // namespace

void IdentityItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    painter->save();
    // A selected item gets the highlight colour lightened, so the HTML's own colours stay
    // readable.
    if (opt.state & QStyle::State_Selected)
        painter->fillRect(opt.rect, opt.palette.color(QPalette::Highlight).lighter(170));
    else
        painter->fillRect(opt.rect, opt.palette.color(QPalette::Base));
    painter->setPen(opt.palette.color(QPalette::Mid));
    painter->drawLine(opt.rect.bottomLeft(), opt.rect.bottomRight());

    QTextDocument doc;
    prepare(doc, opt, index);
    // The document lays itself out from the origin: the painter is moved to the item and clipped
    // to its size so long text cannot spill into the next item.
    painter->translate(opt.rect.topLeft());
    painter->setClipRect(QRect(QPoint(0, 0), opt.rect.size()));
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette = opt.palette;
    ctx.palette.setColor(QPalette::Text, opt.palette.color(QPalette::Text));
    doc.documentLayout()->draw(painter, ctx);
    painter->restore();
}

QSize IdentityItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QTextDocument doc;
    prepare(doc, opt, index);
    // With no known width the text wraps at 200 pixels.
    if (opt.rect.width() <= 0)
        doc.setTextWidth(200);
    // The extra pixel leaves room for the separator line paint draws at the item's bottom.
    return {static_cast<int>(doc.idealWidth()), static_cast<int>(doc.size().height()) + 1};
}
