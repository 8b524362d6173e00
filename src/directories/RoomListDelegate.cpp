/*
 * Paints each room list row itself at a fixed height. The model's WaitingRole picks between the
 * waiting text alone and the room name followed by its bracketed count.
 */
#include "RoomListDelegate.h"

#include "RoomListModel.h"
#include "RoomNameDrawing.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

const QColor kSelected(230, 230, 255);

} // namespace

RoomListDelegate::RoomListDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void RoomListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    const QRect rect = option.rect;
    // save and restore wrap the whole row so the font and pen set here do not carry over to the
    // next row painted.
    painter->save();
    painter->setFont(option.font);
    painter->fillRect(rect, option.state & QStyle::State_Selected ? kSelected : QColor(Qt::white));
    painter->setPen(Qt::black);
    const QString shown = index.data(Qt::DisplayRole).toString();
    if (index.data(RoomListModel::WaitingRole).toBool()) {
        // The waiting text starts 1 pixel in and 1 pixel below the row top, instead of the default
        // 5.
        RoomNameDrawing::paintText(*painter, rect, 1, shown, Qt::black, 1);
    } else {
        // Each paint call returns the new pen position, which chains the name, " (", the count and
        // ")" from left to right.
        int x = RoomNameDrawing::paintName(*painter, rect, 0, shown);
        x = RoomNameDrawing::paintText(*painter, rect, x, u" ("_s, Qt::black);
        x = RoomNameDrawing::paintText(*painter, rect, x, index.data(RoomListModel::CountRole).toString(),
                                       Qt::red);
        RoomNameDrawing::paintText(*painter, rect, x, u")"_s, Qt::black);
    }
    painter->restore();
}

QSize RoomListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), RowHeight);
}
