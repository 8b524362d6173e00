#pragma once

#include <QColor>
#include <QStyledItemDelegate>

// Draws the lines of the debug console: each item is the message, a line feed and the kind name,
// shown on the colours of its kind.
class DebugLineDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    struct Colours {
        QColor background;
        QColor text;
    };

    // The kind name of a debug kind number ("standard" for any number not in the table).
    static QString kindName(int kind);
    // The colours of a kind name ("standard" for any name not in the table).
    static Colours coloursOf(const QString &kindName);
    // The message and kind name of an item: the parts before and after its first line feed.
    static QString messageOf(const QString &item);
    static QString kindOf(const QString &item);

    static constexpr int ItemHeight = 15;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
