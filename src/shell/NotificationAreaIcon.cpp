/*
 * Hides the main window behind a tray icon and restores it on any activation of the icon,
 * remembering whether it was maximised. While the window is hidden, attention() cycles the icon
 * through TabIcons' tray frames every 200 ms until restoreWindow stops it and resets the first
 * frame. Otherwise it flashes the window in the task bar.
 */
#include "NotificationAreaIcon.h"

#include "TabIcons.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

using namespace Qt::StringLiterals;

NotificationAreaIcon::NotificationAreaIcon(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    m_tray = new QSystemTrayIcon(this);
    m_tray->setObjectName(u"bsTrayIcon1"_s);
    m_tray->setIcon(TabIcons::trayFrames().value(0));
    m_tray->setToolTip(u"Orbelia"_s);
    connect(m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason) { restoreWindow(); });
    m_blink = new QTimer(this);
    m_blink->setInterval(200);
    connect(m_blink, &QTimer::timeout, this, [this] {
        const QList<QIcon> frames = TabIcons::trayFrames();
        // With four frames the index runs 1, 2, 3, 0 and so on; value() gives an empty icon for an
        // index out of range.
        m_frame = (m_frame + 1) % static_cast<int>(frames.size());
        m_tray->setIcon(frames.value(m_frame));
    });
}

void NotificationAreaIcon::setHint(const QString &text)
{
    m_tray->setToolTip(text);
}

bool NotificationAreaIcon::holdsWindow() const
{
    // Being hidden is not enough: without a tray the window is minimised, not hidden, so the icon
    // must be showing too.
    return m_window->isHidden() && m_tray->isVisible();
}

void NotificationAreaIcon::hideWindow()
{
    // Read before hiding, because restoreWindow chooses showMaximized or showNormal from it.
    m_wasMaximised = m_window->isMaximized();
    // Without a notification area a hidden window could not be brought back: it is minimised.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        m_window->showMinimized();
        return;
    }
    m_tray->show();
    m_window->hide();
}

void NotificationAreaIcon::restoreWindow()
{
    m_blink->stop();
    m_frame = 0;
    m_tray->setIcon(TabIcons::trayFrames().value(0));
    m_tray->hide();
    if (m_wasMaximised)
        m_window->showMaximized();
    else
        m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
}

void NotificationAreaIcon::attention()
{
    if (holdsWindow()) {
        if (!m_blink->isActive())
            m_blink->start();
    } else {
        QApplication::alert(m_window);
    }
}
