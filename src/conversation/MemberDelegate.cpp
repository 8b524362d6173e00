/*
 * Paints one member-list row by hand. It fills the background, picks the nickname colour from the
 * model's colour word (red with a '#' for a moderator), makes the user's own identifier bold, and
 * draws an optional quick-note icon before the text. sizeHint keeps the base delegate's width and
 * fixes the height at RowHeight.
 */
#include "MemberDelegate.h"

#include "ChatStyleTable.h"
#include "ItemColors.h"
#include "QuickNoteIcon.h"
#include "ReadableColours.h"

#include <IQuickNoteSource.h>
#include <MemberModel.h>

#include <QPainter>

MemberDelegate::MemberDelegate(const IQuickNoteSource *notes, std::function<QString()> ownIdent,
                               QObject *parent)
    : QStyledItemDelegate(parent)
    , m_notes(notes)
    , m_ownIdent(std::move(ownIdent))
{
}

void MemberDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect rect = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    // Saving here and restoring at the end keeps the font and pen set for this row from leaking
    // into the next painted row.
    p->save();
    // A dark skin draws the rows on its own background, the names raised to read on it.
    const QColor dark = style_chat().readableBackground();
    // A valid readable background means a dark skin: selection lightens that background by a
    // factor of 160 instead of using the light selection colour.
    const QColor background = dark.isValid() ? (selected ? dark.lighter(160) : dark)
                                             : (selected ? ItemColors::selected() : QColor(Qt::white));
    p->fillRect(rect, background);
    QColor colour = ItemColors::byWord(index.data(MemberModel::ColourWordRole).toString());
    const QString name = index.data(Qt::DisplayRole).toString();
    QString text = name;
    // The moderator colour replaces the one from the colour word.
    if (index.data(MemberModel::ModeratorRole).toBool()) {
        colour = ItemColors::red();
        text.prepend(u'#');
    }
    // The colour is adjusted against the background actually painted, whether selected or not.
    if (dark.isValid())
        colour = ReadableColours::readableOn(colour, background);
    const QString ident = index.data(MemberModel::IdentRole).toString();
    QFont font = option.font;
    // An empty ident never counts as the user's own. ownIdent is called again for each painted
    // row.
    font.setBold(!ident.isEmpty() && m_ownIdent && ident == m_ownIdent());
    p->setFont(font);
    p->setPen(colour);
    int left = rect.left() + 2;
    if (m_notes && m_notes->HasQuickNote(name)) {
        // The pixmap is asked for at the device's pixel ratio, and its device-independent height
        // centres it vertically: a 15-pixel row and a 12-pixel icon put the icon 1 pixel below the
        // top.
        const QPixmap icon = QuickNoteIcon::pixmap(p->device()->devicePixelRatio());
        const int height = int(icon.deviceIndependentSize().height());
        p->drawPixmap(rect.left(), rect.top() + (rect.height() - height) / 2, icon);
        // The text starts 16 pixels in when the icon is drawn, and 2 pixels in otherwise.
        left = rect.left() + 16;
    }
    p->drawText(QRect(left, rect.top() + 1, rect.right() - left, rect.height() - 1),
                Qt::AlignLeft | Qt::AlignTop, text);
    p->restore();
}

QSize MemberDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), RowHeight);
}
