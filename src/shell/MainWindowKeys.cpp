/*
 * Filters every key event of the application before its target sees it, keeping only those aimed
 * at widgets of the main window. The find key opens the selected tab's find bar when the focus is
 * inside that tab's window. Any other key press goes to ShortcutRouter with the selected tab's
 * index and window kind. The router's decision then quits, types a phrase into that window's input
 * line, swallows the key or lets it through.
 */
#include "MainWindowKeys.h"

#include "ConversationPane.h"
#include "TConfig.h"
#include "ShortcutRouter.h"
#include "TMDITab.h"
#include "WindowManager.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

MainWindowKeys::MainWindowKeys(QWidget *mainWindow, WindowManager &windows, const TConfig &config,
                               std::function<void()> quit)
    : QObject(mainWindow)
    , m_mainWindow(mainWindow)
    , m_windows(windows)
    , m_config(config)
    , m_quit(std::move(quit))
{
    // Installed on the application, the filter sees keys before the focused widget and before the
    // menu's shortcuts; the destructor removes it again.
    qApp->installEventFilter(this);
}

MainWindowKeys::~MainWindowKeys()
{
    qApp->removeEventFilter(this);
}

bool MainWindowKeys::openFindBar(QWidget *widget, QEvent *event)
{
    const TMDITab *tab = m_windows.tabStrip();
    const int index = tab->currentIndex();
    ConversationPane *pane = m_windows.paneOfTab(index);
    QWidget *window = tab->window(index);
    // The find bar serves only the selected tab's own window or a widget inside it; without a
    // pane, or with the focus elsewhere, the key falls through.
    if (!pane || (widget != window && !window->isAncestorOf(widget)))
        return false;
    // Accepting the ShortcutOverride makes Qt deliver the key as a KeyPress instead of firing the
    // menu's shortcut; the bar opens only on that KeyPress, so it opens once.
    event->accept();
    if (event->type() == QEvent::KeyPress)
        pane->openFindBar();
    return true;
}

bool MainWindowKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != m_mainWindow)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->matches(QKeySequence::Find) && openFindBar(widget, event))
        return true;
    // Every other action waits for the KeyPress, so a routed key acts once and not again on its
    // override.
    if (event->type() != QEvent::KeyPress)
        return false;
    const int index = m_windows.tabStrip()->currentIndex();
    QWidget *window = m_windows.tabStrip()->window(index);
    const ShortcutRouter::Decision d =
        ShortcutRouter::route(key->key(), key->modifiers(), index, WindowManager::kindOf(window));
    switch (d.action) {
    case ShortcutRouter::Action::None:
        return false;
    case ShortcutRouter::Action::Quit:
        if (m_quit)
            m_quit();
        return true;
    case ShortcutRouter::Action::Phrase:
        if (auto *child = dynamic_cast<IChildWindow *>(window))
            child->appendToInput(m_config.F[static_cast<size_t>(d.phraseIndex)]);
        return true;
    case ShortcutRouter::Action::Swallow:
        return true;
    }
    return false;
}
