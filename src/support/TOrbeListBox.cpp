/*
 * A single-selection list of LF-separated item texts: each row shows its first field and keeps the
 * whole text in ItemTextRole. Painting goes through a delegate that calls the owner's drawing
 * function when one is set and otherwise draws the default way. Every row is given itemHeight. The
 * hover hint receives each row's whole text through itemText.
 */
#include "TOrbeListBox.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

class OwnerDrawDelegate : public QStyledItemDelegate
{
public:
    explicit OwnerDrawDelegate(TOrbeListBox *list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The painter is saved and restored so that state set by the owner's drawing does not
        // carry over to the next item.
        if (m_draw) {
            painter->save();
            m_draw(painter, option.rect, index.row(), option.state & QStyle::State_Selected);
            painter->restore();
        } else {
            QStyledItemDelegate::paint(painter, option, index);
        }
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The width is the style's, and the height is always the list's itemHeight.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_list->itemHeight());
    }
    TOrbeListBox::DrawItem m_draw;

private:
    TOrbeListBox *m_list;
};

} // namespace

TOrbeListBox::TOrbeListBox(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Uniform sizes let the view measure one row for all rows, which holds because every row has
    // itemHeight.
    setUniformItemSizes(true);
    setItemDelegate(new OwnerDrawDelegate(this));
    m_hint = new ListHoverHint(this, [this](const QModelIndex &index) { return itemText(index.row()); });
}

void TOrbeListBox::setItemTexts(const QStringList &items)
{
    // The rows are kept and only those whose text changed are touched: a list of thousands rebuilt
    // after one member came or went costs a comparison per row, not an item made and freed per row.
    // The current row stays only when it still holds the same text.
    const int currentBefore = currentRow();
    const QString current = itemText(currentBefore);
    // Extra rows are removed from the end; rows beyond the old count are appended in the loop
    // below.
    while (count() > items.size())
        delete takeItem(count() - 1);
    for (qsizetype row = 0; row < items.size(); ++row) {
        const QString &text = items.at(row);
        QListWidgetItem *it = item(int(row));
        if (!it) {
            // The shown text is the first field: "bob\nred\nhello" displays "bob".
            it = new QListWidgetItem(text.section(u'\n', 0, 0), this);
            it->setData(ItemTextRole, text);
        } else if (it->data(ItemTextRole).toString() != text) {
            it->setText(text.section(u'\n', 0, 0));
            it->setData(ItemTextRole, text);
        }
    }
    // Only a changed text at the same row drops the current row. A current row removed by
    // shrinking reads as empty text and is dropped as well.
    if (currentBefore >= 0 && itemText(currentBefore) != current) {
        setCurrentRow(-1);
        clearSelection();
    }
}

QString TOrbeListBox::itemText(int row) const
{
    const QListWidgetItem *it = item(row);
    return it ? it->data(ItemTextRole).toString() : QString();
}

QStringList TOrbeListBox::itemTexts() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out.append(itemText(i));
    return out;
}

void TOrbeListBox::setDrawItem(DrawItem draw)
{
    // Relies on the delegate set in the constructor; setting another delegate on this list makes
    // this cast invalid.
    static_cast<OwnerDrawDelegate *>(itemDelegate())->m_draw = std::move(draw);
    viewport()->update();
}

void TOrbeListBox::setItemHeight(int height)
{
    m_itemHeight = height;
    // The relayout makes the view ask sizeHint again, so the new height applies to existing rows.
    doItemsLayout();
}
