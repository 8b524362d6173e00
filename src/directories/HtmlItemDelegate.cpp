/*
 * Paints list items whose display text is HTML and sizes them from the same document. paint and
 * sizeHint both build a QTextDocument through prepare, so the drawn text and the measured size
 * agree.
 */
#include "HtmlItemDelegate.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>

namespace {

void prepare(QTextDocument &doc, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    doc.setUndoRedoEnabled(false);
    doc.setDefaultFont(option.font);
    doc.setDocumentMargin(2);
    doc.setHtml(index.data(Qt::DisplayRole).toString());
    // With a known width the text wraps to the item, so sizeHint's height follows the row width.
    if (option.rect.width() > 0)
        doc.setTextWidth(option.rect.width());
}

} // namespace

void HtmlItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QTextDocument doc;
    prepare(doc, opt, index);
    // The text is cleared so the style draws only the background, selection and focus, not the raw
    // HTML.
    opt.text.clear();
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    painter->save();
    painter->translate(opt.rect.topLeft());
    // Clipping in item coordinates keeps a long document inside its row.
    painter->setClipRect(QRect(QPoint(0, 0), opt.rect.size()));
    doc.drawContents(painter);
    painter->restore();
}

QSize HtmlItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QTextDocument doc;
    prepare(doc, opt, index);
    return QSize(int(doc.idealWidth()), int(doc.size().height()));
}
