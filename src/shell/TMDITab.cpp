/*
 * A hand-painted tab strip for an MDI area. Each tab holds a guarded pointer to its sub-window, an
 * index into m_icons and an optional caption. layoutFor recomputes the layout from the current
 * width on every paint, hit test and tooltip, wrapping tabs into rows of TabRules::RowHeight.
 * Selection changes go through setCurrentIndex and are announced by currentChanged. tabsChanged
 * reports additions, removals and caption overrides. A destroyed sub-window removes its own tab
 * through its destroyed signal.
 */
#include "TMDITab.h"

#include "ChildWindow.h"
#include "TabRules.h"

#include <QHelpEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace {
constexpr int kMinTabWidth = 48;
constexpr int kTextPadding = 10;
} // namespace

TMDITab::TMDITab(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MDITab"));
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(BrushColour));
    setPalette(pal);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The height is fixed to one row here; this class does not change it when tabs wrap onto more
    // rows.
    setFixedHeight(TabRules::stripHeight(1));
}

int TMDITab::addTab(QMdiSubWindow *window, int icon)
{
    // The window is stored twice. While it is being destroyed the guarded pointer may already read
    // null, so removeWindow matches on the plain object pointer.
    m_tabs.append({window, window, icon, QString()});
    connect(window, &QObject::destroyed, this, &TMDITab::removeWindow);
    // Title changes of both the inner widget and the sub-window repaint the strip, because
    // tabCaption falls back on the inner widget's title.
    if (QWidget *inner = window->widget())
        connect(inner, &QWidget::windowTitleChanged, this, qOverload<>(&QWidget::update));
    connect(window, &QWidget::windowTitleChanged, this, qOverload<>(&QWidget::update));
    update();
    emit tabsChanged();
    return count() - 1;
}

void TMDITab::removeWindow(QObject *window)
{
    for (qsizetype i = 0; i < m_tabs.size(); ++i) {
        // Any tab whose window is already gone is dropped as well.
        if (m_tabs[i].object == window || m_tabs[i].window.isNull()) {
            m_tabs.removeAt(i);
            // Removing a tab before the selected one shifts m_current down with it, and removing
            // the selected tab clears the selection. currentChanged is not emitted in either case.
            if (m_current > i || m_current >= count())
                --m_current;
            else if (m_current == i)
                m_current = -1;
            // This offsets the loop's increment, so the element shifted into position i is checked
            // too.
            --i;
        }
    }
    m_hover = -1;
    update();
    emit tabsChanged();
}

void TMDITab::setCurrentIndex(int index)
{
    // -1 is accepted and clears the selection; selecting the current index again emits nothing.
    if (index < -1 || index >= count() || index == m_current)
        return;
    m_current = index;
    update();
    emit currentChanged(index);
}

int TMDITab::indexOf(const QMdiSubWindow *window) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_tabs[i].window == window)
            return i;
    }
    return -1;
}

int TMDITab::indexOfWidget(const QWidget *widget) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_tabs[i].window && m_tabs[i].window->widget() == widget)
            return i;
    }
    return -1;
}

QMdiSubWindow *TMDITab::subWindow(int index) const
{
    return index >= 0 && index < count() ? m_tabs[index].window.data() : nullptr;
}

QWidget *TMDITab::window(int index) const
{
    QMdiSubWindow *sub = subWindow(index);
    return sub ? sub->widget() : nullptr;
}

QString TMDITab::tabCaption(int index) const
{
    if (index < 0 || index >= count())
        return {};
    QWidget *inner = window(index);
    QString caption = m_tabs[index].caption;
    // A caption set through setTabCaption wins; the window title is used only while none is set.
    if (caption.isEmpty() && inner)
        caption = inner->windowTitle();
    // Messages the user has not seen in that conversation.
    if (const auto *child = dynamic_cast<const IChildWindow *>(inner)) {
        if (const int unread = child->unreadCount(); unread > 0)
            caption += u" (%1)"_s.arg(unread);
    }
    return caption;
}

void TMDITab::setTabCaption(int index, const QString &caption)
{
    if (index < 0 || index >= count())
        return;
    m_tabs[index].caption = caption;
    update();
    emit tabsChanged();
}

int TMDITab::tabIcon(int index) const
{
    return index >= 0 && index < count() ? m_tabs[index].icon : -1;
}

int TMDITab::tabWidth(int index) const
{
    // Measured in bold, the look of the selected tab, so a caption never shrinks when selected.
    QFont bold = font();
    bold.setBold(true);
    // The width is 24 pixels of icon area plus the bold text plus the padding. A caption 30 pixels
    // wide gives 64, and a very short caption is widened to 48.
    return std::max(kMinTabWidth,
                    24 + QFontMetrics(bold).horizontalAdvance(tabCaption(index)) + kTextPadding);
}

QList<QRect> TMDITab::layoutFor(int width) const
{
    QList<QRect> rects;
    int x = 0;
    int row = 0;
    for (int i = 0; i < count(); ++i) {
        // A tab wider than the strip is capped at the strip's width, or at 48 if the strip is
        // narrower, so it fills a row alone.
        const int w = std::min(tabWidth(i), std::max(width, kMinTabWidth));
        // A row wraps only when it already holds a tab, so every row has at least one.
        if (x > 0 && x + w > width) {
            ++row;
            x = 0;
        }
        // Each rectangle starts one pixel into its row and is one pixel shorter, which leaves a
        // gap between rows.
        rects.append(QRect(x, row * TabRules::RowHeight + 1, w, TabRules::RowHeight - 1));
        x += w;
    }
    return rects;
}

int TMDITab::rowCountForWidth(int width) const
{
    const QList<QRect> rects = layoutFor(width);
    // The row count comes from the last rectangle's top. With a RowHeight of 20, a top of 41 is
    // row 2, giving 3 rows.
    return rects.isEmpty() ? 1 : rects.last().top() / TabRules::RowHeight + 1;
}

int TMDITab::rowCount() const
{
    return rowCountForWidth(width());
}

QRect TMDITab::tabRect(int index) const
{
    const QList<QRect> rects = layoutFor(width());
    return index >= 0 && index < rects.size() ? rects[index] : QRect();
}

int TMDITab::tabAt(const QPoint &pos) const
{
    const QList<QRect> rects = layoutFor(width());
    for (int i = 0; i < rects.size(); ++i) {
        if (rects[i].contains(pos))
            return i;
    }
    return -1;
}

void TMDITab::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QList<QRect> rects = layoutFor(width());
    for (int i = 0; i < rects.size(); ++i) {
        const QRect r = rects[i];
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.rect = r;
        opt.state = QStyle::State_Enabled;
        if (i == m_current)
            opt.state |= QStyle::State_Sunken | QStyle::State_On;
        else
            opt.state |= QStyle::State_Raised;
        if (i == m_hover)
            opt.state |= QStyle::State_MouseOver;

        QWidget *inner = window(i);
        const auto *child = dynamic_cast<const IChildWindow *>(inner);
        // TabRules decides from the index, the child's kind and its flag whether the tab is drawn
        // in the activity colour.
        const bool activity = child && TabRules::showsActivity(i, child->childKind(), child->activityFlag());
        if (activity) {
            p.fillRect(r, QColor(ActivityColour));
            p.setPen(Qt::black);
            p.drawRect(r.adjusted(0, 0, -1, -1));
        } else {
            style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);
        }
        const int icon = m_tabs[i].icon;
        // Icon indices outside m_icons, including every index before setIcons is called, draw no
        // icon.
        if (icon >= 0 && icon < m_icons.size())
            m_icons[icon].paint(&p, QRect(r.left() + 3, r.top() + 1 + (r.height() - 17) / 2, 16, 16));
        p.setPen(activity ? QColor(Qt::black) : palette().color(QPalette::ButtonText));
        QFont f = font();
        f.setBold(i == m_current);
        p.setFont(f);
        // The text starts after the 24-pixel icon area and is elided to fit; the tooltip shows the
        // full caption.
        const QRect textRect(r.left() + 24, r.top() + 2, r.width() - 24 - 2, r.height() - 4);
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   QFontMetrics(f).elidedText(tabCaption(i), Qt::ElideRight, textRect.width()));
    }
}

void TMDITab::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const int index = tabAt(event->position().toPoint());
        if (index >= 0) {
            if (index == m_current)
                emit currentChanged(index); // a click on the selected tab brings its window back
            else
                setCurrentIndex(index);
        }
    }
    QWidget::mousePressEvent(event);
}

void TMDITab::mouseReleaseEvent(QMouseEvent *event)
{
    // This is emitted for every button, with -1 when the release is over no tab, and the receiver
    // decides what it means.
    emit mouseReleased(event->button(), tabAt(event->position().toPoint()));
    QWidget::mouseReleaseEvent(event);
}

void TMDITab::mouseMoveEvent(QMouseEvent *event)
{
    const int hover = tabAt(event->position().toPoint());
    if (hover != m_hover) {
        m_hover = hover;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void TMDITab::leaveEvent(QEvent *event)
{
    m_hover = -1;
    update();
    QWidget::leaveEvent(event);
}

bool TMDITab::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int index = tabAt(help->pos());
        if (index >= 0)
            QToolTip::showText(help->globalPos(), tabCaption(index), this, tabRect(index));
        else
            QToolTip::hideText();
        // The tooltip event is always consumed, so the base class never shows the widget's own
        // tooltip over the strip.
        return true;
    }
    return QWidget::event(event);
}
