/*
 * Shows a modal, always-on-top list of room search results and lets the user join one, or force
 * entry into one, through the host. The constructor adds one row per item with RoomItem::Key.
 * Painting goes through a private delegate that calls back into list_rechsalonsDrawItem with the
 * row number, so each row is drawn from m_items rather than from the widget's text. The join
 * button, a double-click and the force button all find the chosen item with selectedItem and parse
 * it with RoomItem::ParseRoomItem. A waiting item is skipped; otherwise the host is called and the
 * dialog closes with accept.
 */
#include "Tform_salons_rech.h"

#include "IRoomListHost.h"
#include "RoomItem.h"
#include "RoomNameDrawing.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The results list draws its items through the window.
class ResultDelegate : public QStyledItemDelegate
{
public:
    using Draw = std::function<void(QPainter *, const QRect &, int, bool)>;
    // The callback receives the painter, the row's rectangle, its row number and whether it is
    // selected; the delegate holds no other state.
    ResultDelegate(Draw draw, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_draw(std::move(draw))
    {
    }
    // The painter is saved and restored around the callback, so the pen and fill it sets do not
    // carry over to the next row.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        m_draw(painter, option.rect, index.row(), option.state & QStyle::State_Selected);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The width comes from the base delegate, but every row is 16 pixels high, which matches
        // the uniform item sizes set on the list.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 16);
    }

private:
    Draw m_draw;
};

} // namespace

Tform_salons_rech::Tform_salons_rech(IRoomListHost *host, const QStringList &items, QWidget *parent)
    : QDialog(parent)
    , m_host(host)
    , m_items(items)
{
    setObjectName(u"form_salons_rech"_s);
    setWindowTitle(u"Recherche de salons"_s);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);

    list_rechsalons = new QListWidget(this);
    list_rechsalons->setObjectName(u"list_rechsalons"_s);
    list_rechsalons->setUniformItemSizes(true);
    // The delegate is a child of the list and the lambda captures the dialog, which owns the list,
    // so the callback never outlives the dialog.
    list_rechsalons->setItemDelegate(
        new ResultDelegate([this](QPainter *p, const QRect &r, int row,
                                  bool selected) { list_rechsalonsDrawItem(p, r, row, selected); },
                           list_rechsalons));
    // Row n of the widget stands for m_items[n]. Both selectedItem and the drawing index m_items
    // by row, so the rows must stay in this order.
    for (const QString &item : m_items)
        list_rechsalons->addItem(RoomItem::Key(item));

    btn_annuler = new QPushButton(u"Annuler"_s, this);
    btn_annuler->setObjectName(u"btn_annuler"_s);
    btn_rejoindre = new QPushButton(u"Rejoindre le salon"_s, this);
    btn_rejoindre->setObjectName(u"btn_rejoindre"_s);
    btn_forcer = new QPushButton(u"Forcer l'entrée"_s, this);
    btn_forcer->setObjectName(u"btn_forcer"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Résultat de la recherche ..."_s, this));
    layout->addWidget(list_rechsalons);
    auto *row = new QHBoxLayout;
    row->addWidget(btn_annuler);
    row->addStretch();
    row->addWidget(btn_forcer);
    row->addWidget(btn_rejoindre);
    layout->addLayout(row);
    resize(360, 300);

    connect(btn_annuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(btn_rejoindre, &QPushButton::clicked, this, &Tform_salons_rech::btn_rejoindreClick);
    connect(btn_forcer, &QPushButton::clicked, this, &Tform_salons_rech::btn_forcerClick);
    // A double-click goes through the same handler as the join button, waiting-item check
    // included.
    connect(list_rechsalons, &QListWidget::itemDoubleClicked, this, &Tform_salons_rech::btn_rejoindreClick);
}

// Returns empty when there is no current item, when it is not selected, or when its row falls
// outside m_items. For example, current row 2 with two items gives empty.
QString Tform_salons_rech::selectedItem() const
{
    const int row = list_rechsalons->currentRow();
    const QListWidgetItem *item = list_rechsalons->currentItem();
    if (!item || !item->isSelected() || row < 0 || row >= m_items.size())
        return {};
    return m_items.at(row);
}

// Without a selection, or on a waiting item, nothing happens and the dialog stays open. Otherwise
// the room is joined first, then the room window is shown, then the dialog closes.
void Tform_salons_rech::btn_rejoindreClick()
{
    const QString item = selectedItem();
    if (item.isEmpty())
        return;
    const TSalonInfos info = RoomItem::ParseRoomItem(item);
    if (info.isWaiting())
        return;
    m_host->JoinRoom(info.Salon, u"0"_s);
    m_host->showRoomWindow();
    accept();
}

void Tform_salons_rech::btn_forcerClick()
{
    // The forced room is cleared before the selection is checked. A click with no selection, or on
    // a waiting item, therefore still drops any earlier forced room.
    m_host->setForcedRoom(QString());
    const QString item = selectedItem();
    if (item.isEmpty())
        return;
    const TSalonInfos info = RoomItem::ParseRoomItem(item);
    if (info.isWaiting())
        return;
    // The forced room is set before JoinRoom is called. Unlike the join button, this path does not
    // call showRoomWindow.
    m_host->setForcedRoom(info.Salon);
    m_host->JoinRoom(info.Salon, u"0"_s);
    accept();
}

void Tform_salons_rech::list_rechsalonsDrawItem(QPainter *painter, const QRect &rect, int row,
                                                bool selected) const
{
    // QStringList::value gives an empty string for a row outside m_items, so a stray row parses an
    // empty item instead of reading out of range.
    const TSalonInfos info = RoomItem::ParseRoomItem(m_items.value(row));
    painter->fillRect(rect, selected ? QColor(230, 230, 255) : QColor(Qt::white));
    painter->setPen(Qt::black);
    // A waiting item has only its Salon text to show, drawn in black from x = 1.
    if (info.isWaiting()) {
        RoomNameDrawing::paintText(*painter, rect, 1, info.Salon, Qt::black, 1);
        return;
    }
    // paintText returns the x where its text ended, and each call starts at the previous result.
    // The row reads "name (", then the count in red, then ")" in black.
    int x = RoomNameDrawing::paintText(*painter, rect, 1, info.NomAffiche + u" ("_s, Qt::black, 1);
    x = RoomNameDrawing::paintText(*painter, rect, x, info.Nombre, Qt::red, 1);
    RoomNameDrawing::paintText(*painter, rect, x, u")"_s, Qt::black, 1);
}
