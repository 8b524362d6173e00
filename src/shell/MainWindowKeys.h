#pragma once

#include <QObject>

#include <functional>

class QWidget;
class WindowManager;
struct TConfig;

// The keys of the main window that depend on the selected tab (ShortcutRouter's rules): Ctrl+F opens
// the find bar of a room or private window (there it wins over the menu's "Fonctionnement Normal"),
// the phrase keys type the user's phrases into the input line, Alt+F4 quits and a few keys are
// swallowed. It watches every key of the application aimed at the main window.
class MainWindowKeys : public QObject
{
    Q_OBJECT

public:
    MainWindowKeys(QWidget *mainWindow, WindowManager &windows, const TConfig &config, std::function<void()> quit);
    ~MainWindowKeys() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool openFindBar(QWidget *widget, QEvent *event);

    QWidget *m_mainWindow;
    WindowManager &m_windows;
    const TConfig &m_config;
    std::function<void()> m_quit;
};
