#pragma once

#include "SearchResult.h"

#include <QStringList>
#include <QStyledItemDelegate>

// Draws a found line of the search results as its text runs, the searched words on a yellow
// ground and in bold. The runs are plain text: nothing in a line is read as markup.
class HighlightDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The item data role holding the runs.
    static constexpr int RunsRole = Qt::UserRole + 100;
    // Runs as item data (a list of texts, each led by '1' when marked or '0'), and back.
    static QStringList encode(const QList<TTextRun> &runs);
    static QList<TTextRun> decode(const QStringList &encoded);

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
