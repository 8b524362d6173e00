#pragma once

#include <QStyledItemDelegate>

#include <functional>

// The owner drawing of the ignored and banned lists: the quick-note icon at x = 1 and the text at
// x = 17 when there is a note about the entry, otherwise the text at x = 1; the text 1 pixel below
// the item's top.
class NoteListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using HasNote = std::function<bool(const QString &entry)>;
    explicit NoteListDelegate(HasNote hasNote, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Where the text of an entry starts.
    int textLeft(const QString &entry) const;

private:
    HasNote m_hasNote;
};
