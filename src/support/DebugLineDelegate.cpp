/*
 * Paints each debug console item from its display text: the text is split at its first line feed
 * into the message and a kind name, the kind name picks a background and text colour, and the
 * message is drawn on one clipped line. A selected row uses the palette's highlight colours
 * instead. kindName writes the names that coloursOf later reads back, so both tables must spell
 * the same names. sizeHint keeps every row at least ItemHeight pixels tall.
 */
#include "DebugLineDelegate.h"

#include <QPainter>

using namespace Qt::StringLiterals;

// Any number outside 1..5 gives "standard": kindName(0) and kindName(9) both do, and coloursOf
// falls back to the same grey pair for it.
QString DebugLineDelegate::kindName(int kind)
{
    switch (kind) {
    case 1:
        return u"ok"_s;
    case 2:
        return u"warning"_s;
    case 3:
        return u"connex"_s;
    case 4:
        return u"chat"_s;
    case 5:
        return u"error"_s;
    default:
        return u"standard"_s;
    }
}

DebugLineDelegate::Colours DebugLineDelegate::coloursOf(const QString &name)
{
    // The comparisons are exact and case-sensitive, so "OK", or the empty kind of an item with no
    // line feed, gets the standard colours.
    if (name == u"ok"_s)
        return {QColor(224, 255, 224), QColor(51, 102, 0)};
    if (name == u"warning"_s)
        return {QColor(251, 255, 198), QColor(102, 0, 0)};
    if (name == u"connex"_s)
        return {QColor(208, 208, 232), QColor(0, 51, 102)};
    if (name == u"chat"_s)
        return {QColor(224, 224, 255), QColor(0, 0, 102)};
    if (name == u"error"_s)
        return {QColor(255, 224, 224), QColor(204, 0, 0)};
    return {QColor(226, 226, 226), QColor(0, 0, 0)};
}

QString DebugLineDelegate::messageOf(const QString &item)
{
    // Only the first line feed splits the item: for "a\nb\nc" messageOf gives "a" and kindOf gives
    // "b\nc", which matches no kind and paints as standard.
    const qsizetype lf = item.indexOf(u'\n');
    return lf < 0 ? item : item.left(lf);
}

QString DebugLineDelegate::kindOf(const QString &item)
{
    const qsizetype lf = item.indexOf(u'\n');
    return lf < 0 ? QString() : item.mid(lf + 1);
}

void DebugLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    const QString item = index.data(Qt::DisplayRole).toString();
    Colours colours = coloursOf(kindOf(item));
    // Both colours are replaced together so the selected row keeps readable text.
    if (option.state & QStyle::State_Selected)
        colours = {option.palette.color(QPalette::Highlight),
                   option.palette.color(QPalette::HighlightedText)};
    painter->save();
    painter->fillRect(option.rect, colours.background);
    painter->setPen(colours.text);
    painter->setFont(option.font);
    const QRect textRect = option.rect.adjusted(1, 1, 0, 0);
    // Tabs of raw chat lines show as wide blanks rather than boxes.
    QString message = messageOf(item);
    message.replace(u'\t', u"    "_s);
    // The clip keeps a long message inside its own row.
    painter->setClipRect(option.rect);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, message);
    painter->restore();
}

QSize DebugLineDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(index);
    // Width comes from the option; with a font 16 pixels high the height is max(15, 18) = 18.
    return {option.rect.width(), std::max(ItemHeight, option.fontMetrics.height() + 2)};
}
