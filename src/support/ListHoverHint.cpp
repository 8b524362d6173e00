/*
 * Drives the hover hint of an item view. An event filter sends mouse moves over the viewport to
 * hoverAt, and leaving the view to left. hoverAt asks the owner's function for the hovered item's
 * text and lets HoverTracker decide whether to hide or show. On a show it places the coloured
 * bubble, opens the quick-note balloon when the note source has a note for the decision's key, and
 * arms the hint timer. The hint timer's time-out goes back through the tracker, while the balloon
 * timer closes the balloon by itself.
 */
#include "ListHoverHint.h"

#include "IQuickNoteSource.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Parented to the view, so it is destroyed with it; the bubble and the balloon are also created as
// child windows of the view.
ListHoverHint::ListHoverHint(QAbstractItemView *view, ItemText itemText)
    : QObject(view)
    , m_view(view)
    , m_viewport(view->viewport())
    , m_itemText(std::move(itemText))
{
    // Without mouse tracking the viewport sends moves only while a button is held.
    view->setMouseTracking(true);
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    // Default clock and attention test; setClock and setAttentionTest replace them afterwards.
    m_clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    m_attention = [view] {
        return QGuiApplication::applicationState() == Qt::ApplicationActive &&
               view->window()->isActiveWindow();
    };

    // A tool-tip window floats above the list without taking focus and is placed in global
    // coordinates.
    m_bubble = new QLabel(view, Qt::ToolTip | Qt::FramelessWindowHint);
    m_bubble->setObjectName(u"hintBubble"_s);
    m_bubble->setTextFormat(Qt::PlainText);
    m_bubble->setAutoFillBackground(true);
    m_bubble->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_bubble->hide();

    m_balloon = new QFrame(view, Qt::ToolTip | Qt::FramelessWindowHint);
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
    connect(&m_hintTimer, &QTimer::timeout, this, &ListHoverHint::hintTimerFired);
    m_balloonTimer.setSingleShot(true);
    // Each show restarts this timer, so the balloon stays for 5 s after the latest show.
    m_balloonTimer.setInterval(BalloonDuration);
    connect(&m_balloonTimer, &QTimer::timeout, this, &ListHoverHint::closeBalloon);
}

bool ListHoverHint::eventFilter(QObject *watched, QEvent *event)
{
    // Compared by address only: the view sends events while it is being destroyed, when it is no
    // longer a view to ask anything.
    if (event->type() == QEvent::MouseMove && watched == m_viewport)
        hoverAt(static_cast<QMouseEvent *>(event)->position().toPoint());
    else if (event->type() == QEvent::Leave && watched == m_view)
        left();
    return QObject::eventFilter(watched, event);
}

bool ListHoverHint::attention() const
{
    // With no test set (an empty function) the user counts as attentive.
    return m_attention ? m_attention() : true;
}

void ListHoverHint::hoverAt(const QPoint &viewportPos)
{
    const QModelIndex index = m_view->indexAt(viewportPos);
    // Off any item the row is -1 and the text is empty, and the tracker receives that like any
    // other move.
    const int row = index.isValid() ? index.row() : -1;
    const QString text = index.isValid() ? m_itemText(index) : QString();
    const HoverTracker::TDecision d = m_tracker.mouseMove(row, attention(), text, m_clock());
    if (d.hide) {
        m_bubble->hide();
        m_hintTimer.stop();
    }
    if (!d.show)
        return;

    const QRect itemRect = m_view->visualRect(index);
    // The anchor is the item's top-left corner raised by 3 pixels, in global coordinates; the
    // balloon is placed from it too.
    const QPoint anchor = m_view->viewport()->mapToGlobal(QPoint(itemRect.left(), itemRect.top() - 3));
    const QFontMetrics metrics(m_bubble->font());
    // Whether the hovered item is the topmost visible one is found by asking for the item at
    // viewport point (1, 1); bubbleRect receives it with the anchor and the text's size.
    const bool firstVisible = m_view->indexAt(QPoint(1, 1)) == index;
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
        // CRLF line ends become LF and surrounding blank space is dropped before the note is
        // shown.
        m_balloonText->setText(m_notes->quickNoteText(d.key).replace(u"\r\n"_s, u"\n"_s).trimmed());
        m_balloon->adjustSize();
        // Opening to the left and downwards from (sx + 40, sy).
        m_balloon->move(anchor.x() + 40 - m_balloon->width(), anchor.y());
        m_balloon->show();
        m_balloonTimer.start();
    }
    // Waits until the tracker's hide time: with hideAt 2500 ms after now the timer waits 2500 ms,
    // and a time already past gives 0, an immediate time-out.
    m_hintTimer.start(static_cast<int>(qMax<qint64>(0, m_tracker.hideAt() - m_clock())));
}

void ListHoverHint::hintTimerFired()
{
    // The tracker decides from the time whether the bubble goes; the timer is stopped either way.
    if (m_tracker.timerFired(m_clock()))
        m_bubble->hide();
    m_hintTimer.stop();
}

void ListHoverHint::HideHint()
{
    // The bubble is hidden only when the tracker's hideHint returns true; the pending time-out is
    // cancelled either way.
    if (m_tracker.hideHint())
        m_bubble->hide();
    m_hintTimer.stop();
}

void ListHoverHint::left()
{
    // Leaving hides the hint and the balloon at once, without waiting for either timer.
    HideHint();
    closeBalloon();
}

void ListHoverHint::closeBalloon()
{
    m_balloonTimer.stop();
    m_balloon->hide();
}
