#include "TOrbeListBox.h"

#include "IQuickNoteSource.h"

#include <QApplication>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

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
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setItemDelegate(new OwnerDrawDelegate(this));
    m_clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    m_attention = [this] {
        return QGuiApplication::applicationState() == Qt::ApplicationActive && window()->isActiveWindow();
    };

    m_bubble = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
    m_bubble->setObjectName(u"hintBubble"_s);
    m_bubble->setTextFormat(Qt::PlainText);
    m_bubble->setAutoFillBackground(true);
    m_bubble->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_bubble->hide();

    m_balloon = new QFrame(this, Qt::ToolTip | Qt::FramelessWindowHint);
    m_balloon->setObjectName(u"noteBalloon"_s);
    m_balloon->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_balloon->setAutoFillBackground(true);
    QPalette balloonPalette = m_balloon->palette();
    balloonPalette.setColor(QPalette::Window, QColor(255, 255, 225));
    m_balloon->setPalette(balloonPalette);
    auto *layout = new QVBoxLayout(m_balloon);
    layout->setContentsMargins(6, 4, 6, 4);
    auto *title = new QLabel(u"Quicknote"_s, m_balloon);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    m_balloonText = new QLabel(m_balloon);
    m_balloonText->setObjectName(u"noteBalloonText"_s);
    m_balloonText->setTextFormat(Qt::PlainText);
    layout->addWidget(m_balloonText);
    m_balloon->hide();

    m_hintTimer.setSingleShot(true);
    connect(&m_hintTimer, &QTimer::timeout, this, &TOrbeListBox::hintTimerFired);
    m_balloonTimer.setSingleShot(true);
    m_balloonTimer.setInterval(BalloonDuration);
    connect(&m_balloonTimer, &QTimer::timeout, this, &TOrbeListBox::closeBalloon);
}

void TOrbeListBox::setItemTexts(const QStringList &items)
{
    // The rows are kept and only those whose text changed are touched: a list of thousands rebuilt
    // after one member came or went costs a comparison per row, not an item made and freed per row.
    // The current row stays only when it still holds the same text.
    const int currentBefore = currentRow();
    const QString current = itemText(currentBefore);
    while (count() > items.size())
        delete takeItem(count() - 1);
    for (qsizetype row = 0; row < items.size(); ++row) {
        const QString &text = items.at(row);
        QListWidgetItem *it = item(int(row));
        if (!it) {
            it = new QListWidgetItem(text.section(u'\n', 0, 0), this);
            it->setData(ItemTextRole, text);
        } else if (it->data(ItemTextRole).toString() != text) {
            it->setText(text.section(u'\n', 0, 0));
            it->setData(ItemTextRole, text);
        }
    }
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
    static_cast<OwnerDrawDelegate *>(itemDelegate())->m_draw = std::move(draw);
    viewport()->update();
}

void TOrbeListBox::setItemHeight(int height)
{
    m_itemHeight = height;
    doItemsLayout();
}

bool TOrbeListBox::attention() const
{
    return m_attention ? m_attention() : true;
}

void TOrbeListBox::mouseMoveEvent(QMouseEvent *event)
{
    QListWidget::mouseMoveEvent(event);
    hoverAt(event->position().toPoint());
}

void TOrbeListBox::hoverAt(const QPoint &viewportPos)
{
    const QModelIndex index = indexAt(viewportPos);
    const int row = index.isValid() ? index.row() : -1;
    const HoverTracker::TDecision d = m_tracker.mouseMove(row, attention(), itemText(row), m_clock());
    if (d.hide) {
        hideBubble();
        m_hintTimer.stop();
    }
    if (!d.show)
        return;

    const QRect itemRect = visualRect(index);
    const QPoint anchor = viewport()->mapToGlobal(QPoint(itemRect.left(), itemRect.top() - 3));
    const QFontMetrics metrics(m_bubble->font());
    const bool firstVisible = indexAt(QPoint(1, 1)) == index;
    const QRect rect =
        HoverTracker::bubbleRect(anchor, firstVisible, metrics.horizontalAdvance(d.hint), metrics.height());
    QPalette palette = m_bubble->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(HoverTracker::hintColour(d.colourWord)));
    palette.setColor(QPalette::WindowText, Qt::black);
    m_bubble->setPalette(palette);
    m_bubble->setText(d.hint);
    m_bubble->setGeometry(rect);
    m_bubble->show();

    if (m_notes && m_notes->HasQuickNote(d.key)) {
        m_balloonText->setText(m_notes->quickNoteText(d.key).replace(u"\r\n"_s, u"\n"_s).trimmed());
        m_balloon->adjustSize();
        // Opening to the left and downwards from (sx + 40, sy).
        m_balloon->move(anchor.x() + 40 - m_balloon->width(), anchor.y());
        m_balloon->show();
        m_balloonTimer.start();
    }
    m_hintTimer.start(static_cast<int>(qMax<qint64>(0, m_tracker.hideAt() - m_clock())));
}

void TOrbeListBox::hintTimerFired()
{
    if (m_tracker.timerFired(m_clock()))
        hideBubble();
    m_hintTimer.stop();
}

void TOrbeListBox::HideHint()
{
    if (m_tracker.hideHint())
        hideBubble();
    m_hintTimer.stop();
}

void TOrbeListBox::leaveEvent(QEvent *event)
{
    QListWidget::leaveEvent(event);
    HideHint();
    closeBalloon();
}

void TOrbeListBox::hideBubble()
{
    m_bubble->hide();
}

void TOrbeListBox::closeBalloon()
{
    m_balloonTimer.stop();
    m_balloon->hide();
}
