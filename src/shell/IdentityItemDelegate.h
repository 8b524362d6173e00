#pragma once

#include <QStyledItemDelegate>

// Draws the items of the saved-identity list, which are small HTML fragments (their values are
// escaped when the item is built).
class IdentityItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
