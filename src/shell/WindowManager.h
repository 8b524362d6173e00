#pragma once

#include "ChildWindow.h"
#include "ISessionWindows.h"
#include "TcurrentSend.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

#include <functional>

class ConversationPane;
class IRoomWindow;
class QMdiArea;
class QSize;
class QMdiSubWindow;
class QWidget;
class TMDITab;

// The child windows of the main window and its tab strip: the fixed session windows, the private
// and web page windows (slots of lists; a closed window leaves an empty slot), the one way a tab is
// selected and what a selection does (the tab rules), and the windows that show the session. The
// main window lays it out and forwards its menus here.
class WindowManager : public QObject, public ISessionWindows
{
    Q_OBJECT

public:
    // Builds the tab strip above the multi-document area inside `central`; `mainWindow` is asked
    // whether it is maximised (the tab rules depend on it).
    WindowManager(QWidget *central, QWidget *mainWindow);

    TMDITab *tabStrip() const { return m_tab; }
    QMdiArea *area() const { return m_area; }
    int tabRows() const { return m_tabRows; }

    // Whether a login is in progress (the window of a selected tab takes the focus differently).
    void setLoginInProgress(std::function<bool()> inProgress) { m_loginInProgress = std::move(inProgress); }
    // Closes a window of the lists on a middle click of its tab (web pages go back where the user
    // came from); by default the window is released.
    void setWindowCloser(std::function<void(QWidget *)> close) { m_close = std::move(close); }

    // --- Child windows --------------------------------------------------------------------------
    // Adds a tab for a child window (wrapped in a sub-window of the area) with an icon of the tab
    // strip; returns the index of the selected tab.
    int AddWindowTab(QWidget *window, int icon);
    // A window that stays as long as the session (no close button, its Close entry greyed) at a size;
    // a dialog of a fixed size at least `minimum`, centred in the area.
    void addLastingWindow(QWidget *window, int icon, const QSize &size);
    void addDialogWindow(QWidget *window, int icon, const QSize &minimum);
    // Frees a child window and drops its tab.
    void ReleaseWindow(QWidget *window);
    // Registers one of the fixed session windows (room list ... room) and adds its tab.
    void SetSessionWindow(TChildKind kind, QWidget *window, int icon);
    QWidget *SessionWindow(TChildKind kind) const { return m_sessionWindows.value(kind); }
    int AddPrivateWindow(QWidget *window);
    int AddBrowserWindow(QWidget *window, int icon);
    const QList<QPointer<QWidget>> &privateWindows() const { return m_privateWindows; }
    const QList<QPointer<QWidget>> &browserWindows() const { return m_browserWindows; }
    // A private window closes itself: its slot is emptied and it is released.
    void ClosePrivateWindow(QWidget *window);
    // Drops a web page window from its slot (the caller releases it).
    void forgetBrowserWindow(QWidget *window);
    // Empties the web page windows' list and gives what it held (the caller closes them).
    QList<QPointer<QWidget>> takeBrowserWindows();
    // "Fermer tous les PV": every private window ends its conversation and goes.
    void closePrivateWindows();
    // The session windows, private and web page windows all go (the end of the session).
    void releaseSessionWindows();
    static TChildKind kindOf(QWidget *window);

    // --- ISessionWindows (nullptr when absent) ------------------------------------------------------
    IRoomWindow *roomWindow() const;
    IRoomList *roomList() const override;
    IUserSearch *userSearch() const override;
    IFriends *friends() const override;
    IProtectionLists *protectionLists() const override;
    IPrivateWindow *conversationWindow(const QString &alias) const override;
    int privateWindowCount() const { return static_cast<int>(m_privateWindows.size()); }
    IPrivateWindow *privateWindow(int index) const;
    // The window of a private conversation with that nickname (nullptr when none is open).
    QWidget *privateWindowWith(const QString &alias) const;
    // The room window's tab caption, and the room window in front (a minimised one comes back).
    void setRoomTabCaption(const QString &caption);
    void showRoomWindow();
    // The room the room window holds (empty without one).
    QString roomName() const;

    // --- The windows as the main window's neighbours ask for them ---------------------------------
    // Whether the tab of one of the fixed session windows is the selected tab; selects that tab.
    bool isSessionTabSelected(TChildKind kind) const;
    void focusSessionWindow(TChildKind kind);
    // The conversation key of the selected tab (NotificationPolicy's keys; empty for other tabs),
    // and the window that shows a conversation (nullptr when none now).
    QString selectedConversation() const;
    QWidget *windowOf(const QString &conversation) const;
    // The conversation pane of a room or private window's tab (nullptr for other windows).
    ConversationPane *paneOfTab(int index) const;
    // Adds a text at the end of the input of the room (when its tab is selected) or of the private
    // window activated last; false when there is neither.
    bool insertIntoInput(const QString &text);
    // Selects the room and shows one of its messages while the room is the one the window holds.
    void openRoomAt(const QString &room, qint64 messageId);
    // Sets the activity flag of a fixed window and repaints the strip.
    void markActivity(TChildKind kind);
    // Tells every child window that the chat connection is being restored, or back.
    void setConnectionLost(bool lost, const QString &notice);

    // --- Selection ------------------------------------------------------------------------------
    // Selects a tab as the program's own choice: the strip and the area follow, and the tab's
    // selection rules run once.
    void selectTab(int index);
    void selectWindow(QWidget *window);
    // The selection of a tab (the strip's signal for the user's click ends here).
    void MDITabChange(int index);
    void MDITabMouseUp(Qt::MouseButton button, int index);
    // Arranges every child window without moving the selection.
    void arrangeWindows(const std::function<void(QMdiSubWindow *)> &arrange);
    void maximiseChildren();
    // The "Fenêtres" menu: cascade, tile, every window minimised, every window back to its normal
    // size; none moves the selection.
    void cascade();
    void tile();
    void minimiseAll();
    void restoreAll();
    // While true, the activations and tab changes the program causes run no selection.
    bool isSelecting() const { return m_selecting; }
    // For its lifetime, what the program does to the windows (adding, arranging, releasing) is its
    // own and selects nothing.
    class ProgramChange
    {
    public:
        explicit ProgramChange(WindowManager &windows)
            : m_windows(windows)
            , m_was(windows.m_selecting)
        {
            windows.m_selecting = true;
        }
        ~ProgramChange() { m_windows.m_selecting = m_was; }
        ProgramChange(const ProgramChange &) = delete;
        ProgramChange &operator=(const ProgramChange &) = delete;

    private:
        WindowManager &m_windows;
        bool m_was;
    };
    void ResizeTabStrip();
    // The window of the selected tab as the user last saw it, the private window activated last and
    // the current send target.
    QWidget *windowInFront() const { return m_windowInFront; }
    QWidget *lastActivePrivate() const { return m_lastActivePrivate; }
    void privateWindowActivated(QWidget *window);
    TcurrentSend currentSend() const { return m_currentSend; }

signals:
    // A fixed window came or went (its display item follows).
    void sessionWindowChanged(TChildKind kind, bool exists);
    // The selected tab allows the text-file sender, or not.
    void multilinesAllowed(bool allowed);

private:
    // Adds the window's tab and gives its sub-window a title bar with a system menu and `frame`.
    QMdiSubWindow *addFramedWindow(QWidget *window, int icon, Qt::WindowFlags frame);

    QWidget *m_mainWindow;
    QWidget *m_panel = nullptr;
    TMDITab *m_tab = nullptr;
    QMdiArea *m_area = nullptr;
    int m_tabRows = 0;
    QMap<TChildKind, QPointer<QWidget>> m_sessionWindows;
    QList<QPointer<QWidget>> m_privateWindows;
    QList<QPointer<QWidget>> m_browserWindows;
    bool m_selecting = false;
    QPointer<QWidget> m_windowInFront;
    QPointer<QWidget> m_lastActivePrivate;
    TcurrentSend m_currentSend;
    std::function<bool()> m_loginInProgress;
    std::function<void(QWidget *)> m_close;
};
