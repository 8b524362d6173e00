/*
 * Stores the highlighted runs of a found line as item data and paints them one after the other.
 * encode prefixes each run with '1' or '0' and decode strips the prefix back off. paint and
 * sizeHint both decode RunsRole and fall back to the base delegate when the role holds nothing.
 * Marked runs are drawn bold on kMarkGround, and sizeHint measures with the same runFont, so the
 * width it reports matches what paint draws.
 */
#include "HighlightDelegate.h"

#include <QApplication>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

const QColor kMarkGround(255, 240, 120);

QFont runFont(const QFont &base, bool marked)
{
    QFont font = base;
    font.setBold(marked);
    return font;
}

} // namespace

// For example, runs ("hi", unmarked) and ("cat", marked) encode as "0hi" and "1cat".
QStringList HighlightDelegate::encode(const QList<TTextRun> &runs)
{
    QStringList encoded;
    for (const TTextRun &run : runs)
        encoded += (run.marked ? u"1"_s : u"0"_s) + run.text;
    return encoded;
}

QList<TTextRun> HighlightDelegate::decode(const QStringList &encoded)
{
    QList<TTextRun> runs;
    for (const QString &piece : encoded) {
        // Empty pieces are skipped. Any first character other than '1' reads as unmarked, and "1"
        // alone gives an empty marked run.
        if (!piece.isEmpty())
            runs.append({piece.mid(1), piece.at(0) == u'1'});
    }
    return runs;
}

void HighlightDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    const QVariant data = index.data(RunsRole);
    if (!data.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The style draws the background and selection with the text cleared, so only the runs drawn
    // below appear as text.
    opt.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    // The text rectangle is inset by 2 pixels on each side and used as the clip.
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(2, 0, -2, 0);
    const bool selected = opt.state & QStyle::State_Selected;
    painter->save();
    painter->setClipRect(area);
    int x = area.left();
    for (const TTextRun &run : decode(data.toStringList())) {
        // Once a run starts past the right edge the rest is skipped; a run that crosses the edge
        // is cut by the clip.
        if (x > area.right())
            break;
        const QFont font = runFont(opt.font, run.marked);
        const QFontMetrics metrics(font);
        const int width = metrics.horizontalAdvance(run.text);
        const QRect box(x, area.top(), width, area.height());
        if (run.marked)
            painter->fillRect(box, kMarkGround);
        painter->setFont(font);
        painter->setPen(
            opt.palette.color(selected && !run.marked ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, run.text);
        x += width;
    }
    painter->restore();
}

QSize HighlightDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QVariant data = index.data(RunsRole);
    if (data.isValid()) {
        // Starts from 8 pixels of margin and never reports less than the base delegate's width.
        int width = 8;
        for (const TTextRun &run : decode(data.toStringList()))
            width += QFontMetrics(runFont(option.font, run.marked)).horizontalAdvance(run.text);
        size.setWidth(std::max(size.width(), width));
    }
    return size;
}
