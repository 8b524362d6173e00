/*
 * Paints the entries of the ignored and banned lists. For each entry it asks the HasNote callback
 * whether to draw the quick-note icon and move the text past it.
 */
#include "NoteListDelegate.h"

#include "QuickNoteIcon.h"

#include <QPainter>

NoteListDelegate::NoteListDelegate(HasNote hasNote, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_hasNote(std::move(hasNote))
{
}

int NoteListDelegate::textLeft(const QString &entry) const
{
    // An empty callback counts as no note, so the text starts at 1.
    return m_hasNote && m_hasNote(entry) ? 17 : 1;
}

void NoteListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    const QString entry = index.data(Qt::DisplayRole).toString();
    const bool selected = option.state & QStyle::State_Selected;
    // save() and restore() keep the pen change from carrying over to the next item.
    painter->save();
    painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
    const int left = textLeft(entry);
    if (left > 1)
        painter->drawPixmap(option.rect.left() + 1, option.rect.top(),
                            QuickNoteIcon::pixmap(painter->device()->devicePixelRatio()));
    painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
    painter->drawText(option.rect.adjusted(left, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      entry);
    painter->restore();
}

QSize NoteListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    // The width always reserves 17 pixels for the icon, whether or not the entry has a note; the
    // height is at least 16.
    return QSize(base.width() + 17, qMax(base.height(), 16));
}
