#pragma once

#include <QObject>

class QString;
class QSystemTrayIcon;
class QTimer;
class QWidget;

// The program's icon in the desktop's notification area: the main window hides there ("Systray")
// and comes back with a click; while it is hidden, something that needs the user makes the icon
// blink (without a notification area the window is minimised instead, and flashes in the task bar).
class NotificationAreaIcon : public QObject
{
    Q_OBJECT

public:
    explicit NotificationAreaIcon(QWidget *window);

    // The hint shown over the icon (the user's nickname once identified).
    void setHint(const QString &text);
    // Hides the main window in the notification area.
    void hideWindow();
    // Brings the main window back as it was (maximised or not), in front.
    void restoreWindow();
    // Asks for the user's attention: a blinking icon while hidden there, the task bar's otherwise.
    void attention();
    // Whether the main window is hidden in the notification area.
    bool holdsWindow() const;

private:
    QWidget *m_window;
    QSystemTrayIcon *m_tray = nullptr;
    QTimer *m_blink = nullptr;
    int m_frame = 0;
    bool m_wasMaximised = true;
};
