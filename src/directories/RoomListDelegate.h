#pragma once

#include <QStyledItemDelegate>

// Draws a row of the room list (a RoomListModel) on white, or light blue when selected: the room's
// display name with its faces and pictures, then its member count in red between brackets; the
// waiting item as its text alone. Rows are 22 pixels high.
class RoomListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit RoomListDelegate(QObject *parent = nullptr);

    static constexpr int RowHeight = 22;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
