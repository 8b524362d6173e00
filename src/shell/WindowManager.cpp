/*
 * Owns the main window's tab strip and multi-document area and keeps the two in step. Each child
 * window is put in a sub-window of the area and gets a tab. A tab is selected by a click, by the
 * program, or by activating a window in the area, and every path runs through MDITabChange.
 * Session windows are kept by kind in a map; private and browser windows are kept in lists of
 * QPointer, where a position serves as a slot number and is set to null, not removed, when its
 * window goes. The m_selecting flag marks activations the program causes, so the area's signal
 * does not select a tab in return.
 */
#include "WindowManager.h"

#include "ConversationPane.h"
#include "IFriends.h"
#include "IPrivateWindow.h"
#include "IProtectionLists.h"
#include "IRoomList.h"
#include "IRoomWindow.h"
#include "IUserSearch.h"
#include "SubWindowsInArea.h"
#include "TMDITab.h"
#include "TabIcons.h"
#include "TabRules.h"
#include "NotificationPolicy.h"
#include "ConversationWindow.h"
#include "Tform_salon.h"

#include <QGuiApplication>
#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

// The central widget becomes the parent of this object, the strip panel, the area and the layout,
// so they all go when it does.
WindowManager::WindowManager(QWidget *central, QWidget *mainWindow)
    : QObject(central)
    , m_mainWindow(mainWindow)
{
    // The tab strip above the multi-document area.
    m_panel = new QWidget(central);
    m_panel->setObjectName(u"Panel_Tab"_s);
    m_panel->setAutoFillBackground(true);
    QPalette pal = m_panel->palette();
    // The panel fills its background with the strip's brush colour, so the space around the tabs
    // matches them.
    pal.setColor(QPalette::Window, QColor(TMDITab::BrushColour));
    m_panel->setPalette(pal);
    m_tab = new TMDITab(m_panel);
    m_tab->setIcons(TabIcons::tabIcons());
    auto *panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(m_tab);
    m_area = new QMdiArea(central);
    m_area->setObjectName(u"ClientArea"_s);
    // Windows larger than the area (tiled, cascaded, on a small screen) are scrolled to: they never
    // make the main window grow past the screen.
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // When the area shrinks, the windows in it shrink with it (down to their minimum size).
    new SubWindowsInArea(m_area);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_panel);
    // Stretch 1 gives the area all the height the strip does not use.
    layout->addWidget(m_area, 1);

    connect(m_tab, &TMDITab::currentChanged, this, &WindowManager::MDITabChange);
    connect(m_tab, &TMDITab::mouseReleased, this, &WindowManager::MDITabMouseUp);
    connect(m_tab, &TMDITab::tabsChanged, this, &WindowManager::ResizeTabStrip);
    // A window the user activates inside the area (a click on its frame, the area's own choice when
    // another closes) selects its tab; activations the program causes while it selects or arranges
    // are its own and change nothing.
    connect(m_area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *sub) {
        // A null sub-window means the area lost its active window, and nothing is selected. While
        // m_selecting is set, the activation is the program's own.
        if (!sub || m_selecting)
            return;
        const int index = m_tab->indexOf(sub);
        if (index >= 0 && index != m_tab->currentIndex())
            selectTab(index);
    });
    // The program sent to the background leaves the conversation in front; brought back, returns
    // to it.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // m_windowInFront is a QPointer, so after that window is deleted the cast sees null and
        // nothing is called.
        auto *child = dynamic_cast<IChildWindow *>(m_windowInFront.data());
        if (!child)
            return;
        if (state == Qt::ApplicationActive)
            child->conversationReturned();
        else
            child->conversationLeft();
    });
}

int WindowManager::AddWindowTab(QWidget *window, int icon)
{
    QMdiSubWindow *sub = m_area->addSubWindow(window);
    // Closing the sub-window's frame deletes the sub-window and the window inside it.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(TabIcons::icon(icon));
    m_tab->addTab(sub, icon);
    sub->show();
    // The new tab may need another row of tabs. The value returned is the strip's current index as
    // it stands after the tab is added.
    ResizeTabStrip();
    return m_tab->currentIndex();
}

QMdiSubWindow *WindowManager::addFramedWindow(QWidget *window, int icon, Qt::WindowFlags frame)
{
    AddWindowTab(window, icon);
    // addSubWindow made the window's parent a QMdiSubWindow. The flags replace its default frame
    // with a title, a system menu and only the buttons passed in.
    auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    if (sub)
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            frame);
    return sub;
}

void WindowManager::addLastingWindow(QWidget *window, int icon, const QSize &size)
{
    QMdiSubWindow *sub = addFramedWindow(window, icon, Qt::WindowMinMaxButtonsHint);
    if (!sub)
        return;
    if (QMenu *menu = sub->systemMenu()) {
        for (QAction *a : menu->actions()) {
            // Close entries of the system menu are disabled, matched either by the standard Close
            // shortcut or by text containing "Close" in any case. These windows stay open.
            if (a->shortcut() == QKeySequence::Close || a->text().contains(u"Close"_s, Qt::CaseInsensitive))
                a->setEnabled(false);
        }
    }
    sub->resize(size);
    sub->show();
}

void WindowManager::addDialogWindow(QWidget *window, int icon, const QSize &minimum)
{
    QMdiSubWindow *sub = addFramedWindow(window, icon, Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    if (!sub)
        return;
    // The fixed size is the larger of the hint and the minimum in each direction. For example, a
    // hint of 300x200 with a minimum of 400x150 gives 400x200.
    sub->setFixedSize(sub->sizeHint().expandedTo(minimum));
    // Centred on the main window's client area.
    const QRect area = m_area->viewport()->rect();
    // Centred in the viewport and clamped at 0. With an 800-pixel viewport, a 400-pixel window
    // goes to x = 200, while a 900-pixel one goes to 0.
    sub->move(std::max(0, (area.width() - sub->width()) / 2), std::max(0, (area.height() - sub->height()) / 2));
    sub->show();
}

void WindowManager::ReleaseWindow(QWidget *window)
{
    if (!window)
        return;
    // Deleting the sub-window takes the window with it. Hiding first makes it disappear at once.
    // deleteLater keeps the objects alive until control returns to the event loop, so a caller
    // running inside one of the window's own signals is not left with a deleted object.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
        sub->hide();
        sub->deleteLater();
    } else {
        window->deleteLater();
    }
}

void WindowManager::SetSessionWindow(TChildKind kind, QWidget *window, int icon)
{
    // The window already held for this kind is released before the new one takes its place in the
    // map.
    if (QWidget *old = m_sessionWindows.value(kind))
        ReleaseWindow(old);
    m_sessionWindows.insert(kind, window);
    AddWindowTab(window, icon);
    emit sessionWindowChanged(kind, true);
    // A window released or closed later reports its kind as gone through this destroyed
    // connection.
    connect(window, &QObject::destroyed, this, [this, kind] { emit sessionWindowChanged(kind, false); });
}

int WindowManager::AddPrivateWindow(QWidget *window)
{
    m_privateWindows.append(window);
    AddWindowTab(window, TabRules::IconPrivate);
    // Slots are nulled, never removed, so the index returned keeps naming this window until
    // releaseSessionWindows clears the lists.
    return static_cast<int>(m_privateWindows.size()) - 1;
}

int WindowManager::AddBrowserWindow(QWidget *window, int icon)
{
    m_browserWindows.append(window);
    // A negative icon means the default web icon.
    AddWindowTab(window, icon < 0 ? int(TabRules::IconWeb) : icon);
    return static_cast<int>(m_browserWindows.size()) - 1;
}

void WindowManager::ClosePrivateWindow(QWidget *window)
{
    // Every slot holding the window is set to null; none is removed, so other slot numbers keep
    // their meaning.
    for (QPointer<QWidget> &slot : m_privateWindows) {
        if (slot == window)
            slot = nullptr;
    }
    if (m_lastActivePrivate == window)
        m_lastActivePrivate = nullptr;
    ReleaseWindow(window);
}

void WindowManager::forgetBrowserWindow(QWidget *window)
{
    for (QPointer<QWidget> &slot : m_browserWindows) {
        if (slot == window)
            slot = nullptr;
    }
}

QList<QPointer<QWidget>> WindowManager::takeBrowserWindows()
{
    // The list is handed over and the member is left empty.
    return std::exchange(m_browserWindows, {});
}

void WindowManager::closePrivateWindows()
{
    for (QPointer<QWidget> &slot : m_privateWindows) {
        // Each live window is told to close, then released. Every slot is nulled, live or not.
        if (slot) {
            if (auto *c = dynamic_cast<IChildWindow *>(slot.data()))
                c->closeCommand();
            ReleaseWindow(slot);
        }
        slot = nullptr;
    }
}

void WindowManager::releaseSessionWindows()
{
    // Every session, private and browser window is released, and the map and both lists are
    // emptied.
    for (auto it = m_sessionWindows.begin(); it != m_sessionWindows.end(); ++it) {
        if (*it)
            ReleaseWindow(*it);
    }
    m_sessionWindows.clear();
    for (QList<QPointer<QWidget>> *list : {&m_privateWindows, &m_browserWindows}) {
        for (const QPointer<QWidget> &window : *list) {
            if (window)
                ReleaseWindow(window);
        }
        list->clear();
    }
}

TChildKind WindowManager::kindOf(QWidget *window)
{
    const auto *child = dynamic_cast<const IChildWindow *>(window);
    // A window that is not an IChildWindow counts as Other.
    return child ? child->childKind() : TChildKind::Other;
}

IRoomWindow *WindowManager::roomWindow() const
{
    return dynamic_cast<IRoomWindow *>(m_sessionWindows.value(TChildKind::Room).data());
}

IRoomList *WindowManager::roomList() const
{
    return dynamic_cast<IRoomList *>(m_sessionWindows.value(TChildKind::RoomList).data());
}

IUserSearch *WindowManager::userSearch() const
{
    return dynamic_cast<IUserSearch *>(m_sessionWindows.value(TChildKind::UserSearch).data());
}

IFriends *WindowManager::friends() const
{
    return dynamic_cast<IFriends *>(m_sessionWindows.value(TChildKind::Friends).data());
}

IProtectionLists *WindowManager::protectionLists() const
{
    // The protection lists window is the one held under the Infos kind.
    return dynamic_cast<IProtectionLists *>(m_sessionWindows.value(TChildKind::Infos).data());
}

IPrivateWindow *WindowManager::privateWindow(int index) const
{
    return dynamic_cast<IPrivateWindow *>(m_privateWindows.value(index).data());
}

IPrivateWindow *WindowManager::conversationWindow(const QString &alias) const
{
    // Private slots are scanned in order and null slots give null. The first window with that
    // alias wins.
    for (int i = 0; i < privateWindowCount(); ++i) {
        IPrivateWindow *window = privateWindow(i);
        if (window && window->alias() == alias)
            return window;
    }
    return nullptr;
}

QWidget *WindowManager::privateWindowWith(const QString &alias) const
{
    return dynamic_cast<QWidget *>(conversationWindow(alias));
}

void WindowManager::setRoomTabCaption(const QString &caption)
{
    QWidget *room = SessionWindow(TChildKind::Room);
    if (!room)
        return;
    const int index = m_tab->indexOfWidget(room);
    if (index >= 0)
        m_tab->setTabCaption(index, caption);
    // The strip is repainted even when the room has no tab.
    m_tab->update();
}

void WindowManager::showRoomWindow()
{
    // Shown means in front: its tab is selected (a minimised window comes back).
    if (QWidget *room = SessionWindow(TChildKind::Room)) {
        // The parent is the room's sub-window. Showing it brings back a hidden one before the tab
        // is selected.
        if (QWidget *sub = room->parentWidget())
            sub->show();
        room->show();
        selectWindow(room);
    }
}

QString WindowManager::roomName() const
{
    IRoomWindow *room = roomWindow();
    return room ? room->roomName() : QString();
}

bool WindowManager::isSessionTabSelected(TChildKind kind) const
{
    QWidget *window = SessionWindow(kind);
    // False when no window of that kind is held.
    return window && m_tab->currentIndex() == m_tab->indexOfWidget(window);
}

void WindowManager::focusSessionWindow(TChildKind kind)
{
    selectWindow(SessionWindow(kind));
}

QString WindowManager::selectedConversation() const
{
    QWidget *window = m_tab->window(m_tab->currentIndex());
    const auto *child = dynamic_cast<const IChildWindow *>(window);
    if (!child)
        return {};
    // Only a private window or the room has a conversation key; every other kind gives an empty
    // string.
    switch (child->childKind()) {
    case TChildKind::Private:
        if (const auto *conversation = dynamic_cast<const IPrivateWindow *>(window))
            return NotificationPolicy::privateKey(conversation->alias());
        return {};
    case TChildKind::Room:
        return NotificationPolicy::roomKey(roomName());
    default:
        return {};
    }
}

QWidget *WindowManager::windowOf(const QString &conversation) const
{
    // For a private key, the alias is whatever follows the prefix that privateKey gives for an
    // empty alias.
    const auto after = [&conversation](const QString &prefix) { return conversation.mid(prefix.size()); };
    const QString privatePrefix = NotificationPolicy::privateKey({});
    if (conversation.startsWith(privatePrefix))
        return privateWindowWith(after(privatePrefix));
    if (conversation.startsWith(NotificationPolicy::roomKey({})))
        return SessionWindow(TChildKind::Room);
    if (conversation.startsWith(NotificationPolicy::friendKey({})))
        return SessionWindow(TChildKind::Friends);
    // The unread-mail check writes its line in the protection lists window.
    if (conversation == NotificationPolicy::mailKey())
        return SessionWindow(TChildKind::Infos);
    return nullptr;
}

ConversationPane *WindowManager::paneOfTab(int index) const
{
    // Only ConversationWindow tabs have a pane; any other window gives null.
    auto *conversation = qobject_cast<ConversationWindow *>(m_tab->window(index));
    return conversation ? conversation->conversationPane() : nullptr;
}

bool WindowManager::insertIntoInput(const QString &text)
{
    // The room is used only when its tab is selected. Otherwise the private window activated last
    // is used, even if its tab is not the selected one.
    if (isSessionTabSelected(TChildKind::Room)) {
        if (auto *room = dynamic_cast<IChildWindow *>(SessionWindow(TChildKind::Room))) {
            room->appendToInput(text);
            return true;
        }
    }
    if (auto *window = dynamic_cast<IChildWindow *>(m_lastActivePrivate.data())) {
        window->appendToInput(text);
        return true;
    }
    return false;
}

void WindowManager::openRoomAt(const QString &room, qint64 messageId)
{
    auto *window = qobject_cast<Tform_salon *>(SessionWindow(TChildKind::Room));
    if (!window)
        return;
    // The room's tab is selected even when the line cannot be shown.
    selectWindow(window);
    // The line is shown while the room is the one the window holds (entering another empties it).
    if (window->roomName() == room)
        window->showMessage(messageId);
}

void WindowManager::markActivity(TChildKind kind)
{
    // The flag is raised and the strip repainted, so the tab shows activity.
    if (auto *child = dynamic_cast<IChildWindow *>(SessionWindow(kind))) {
        child->setActivityFlag(true);
        m_tab->update();
    }
}

void WindowManager::setConnectionLost(bool lost, const QString &notice)
{
    // Every sub-window in the area is told, not only the session windows.
    for (QMdiSubWindow *sub : m_area->subWindowList()) {
        if (auto *child = dynamic_cast<IChildWindow *>(sub->widget()))
            child->setConnectionLost(lost, notice);
    }
}

void WindowManager::selectTab(int index)
{
    // Indexes out of range, including -1 from an unknown window, are ignored.
    if (index < 0 || index >= m_tab->count())
        return;
    {
        // The strip's signal stands for the user's click: the selection is applied once, below.
        const QSignalBlocker quiet(m_tab);
        m_tab->setCurrentIndex(index);
    }
    // With the strip's own signal blocked, the selection runs through MDITabChange exactly once.
    MDITabChange(index);
}

void WindowManager::selectWindow(QWidget *window)
{
    if (window)
        selectTab(m_tab->indexOfWidget(window));
}

void WindowManager::arrangeWindows(const std::function<void(QMdiSubWindow *)> &arrange)
{
    // Maximising, minimising or restoring a child activates it: the window of the selected tab is
    // made active again afterwards (unless it was minimised, which activating would undo), so the
    // selection does not move.
    const QScopedValueRollback<bool> guard(m_selecting, true);
    // The selected sub-window is noted before arranging, because arranging activates others.
    QMdiSubWindow *selected = m_tab->subWindow(m_tab->currentIndex());
    for (QMdiSubWindow *sub : m_area->subWindowList())
        arrange(sub);
    // A minimised selection is left minimised, since activating it would restore it.
    if (selected && !selected->isMinimized() && m_area->activeSubWindow() != selected)
        m_area->setActiveSubWindow(selected);
}

void WindowManager::maximiseChildren()
{
    arrangeWindows([](QMdiSubWindow *sub) {
        if (!sub->isMaximized())
            sub->showMaximized();
    });
}

void WindowManager::cascade()
{
    const ProgramChange guard(*this);
    m_area->cascadeSubWindows();
}

void WindowManager::tile()
{
    const ProgramChange guard(*this);
    m_area->tileSubWindows();
}

void WindowManager::minimiseAll()
{
    // Out of the maximised mode first: the area would maximise again each window it activates
    // while the others are minimised.
    arrangeWindows([](QMdiSubWindow *sub) {
        if (sub->isMaximized())
            sub->showNormal();
    });
    // This second pass runs only after every window has left the maximised mode.
    arrangeWindows([](QMdiSubWindow *sub) {
        if (!sub->isMinimized())
            sub->showMinimized();
    });
}

void WindowManager::restoreAll()
{
    arrangeWindows([](QMdiSubWindow *sub) {
        if (sub->isMinimized() || sub->isMaximized())
            sub->showNormal();
    });
}

void WindowManager::ResizeTabStrip()
{
    // Before the strip is laid out its width can be 0, and the main window's width is used
    // instead.
    const int rows =
        m_tab->rowCountForWidth(m_tab->width() > 0 ? m_tab->width() : m_mainWindow->width());
    // Heights are set only when the number of rows changes.
    if (rows == m_tabRows)
        return;
    m_tabRows = rows;
    const int height = TabRules::stripHeight(rows);
    m_tab->setFixedHeight(height);
    m_panel->setFixedHeight(height);
}

void WindowManager::MDITabChange(int index)
{
    // What the selection does may activate other windows (maximising them): never a second time.
    if (m_selecting || m_tab->count() == 0 || index < 0)
        return;
    const QScopedValueRollback<bool> guard(m_selecting, true);
    QMdiSubWindow *sub = m_tab->subWindow(index);
    QWidget *window = m_tab->window(index);
    if (sub) {
        // A minimised window is restored so that the selected tab is visible.
        if (sub->isMinimized())
            sub->showNormal();
        if (m_area->activeSubWindow() != sub)
            m_area->setActiveSubWindow(sub);
    }
    auto *child = dynamic_cast<IChildWindow *>(window);
    const TChildKind kind = child ? child->childKind() : TChildKind::Other;
    // TabRules decides what this selection does, from the index, the window's kind and whether the
    // main window is maximised.
    const TabRules::Selection s = TabRules::select(index, kind, m_mainWindow->isMaximized());
    // The window left counts what arrives from now on as unseen; the one selected shows its marker.
    if (m_windowInFront != window) {
        if (auto *left = dynamic_cast<IChildWindow *>(m_windowInFront.data()))
            left->conversationLeft();
        m_windowInFront = window;
        if (child)
            child->conversationReturned();
    }
    if (child)
        child->tabSelected();
    if (child && s.clearActivity)
        child->setActivityFlag(false);
    if (s.multilines != TabRules::Multilines::Unchanged)
        emit multilinesAllowed(s.multilines == TabRules::Multilines::Enable);
    if (s.maximiseChildren)
        maximiseChildren();
    // Without a login callback, no login counts as in progress.
    if (child && s.focusWindow)
        child->focusForTab(m_loginInProgress && m_loginInProgress());
    // A room target always has the id "0". Selections with no send target leave m_currentSend
    // unchanged.
    if (child && s.target == TabRules::SendTarget::Room)
        m_currentSend = {child->sendTargetName(), u"Salon"_s, u"0"_s};
    else if (child && s.target == TabRules::SendTarget::Private)
        m_currentSend = {child->sendTargetName(), u"Privé"_s, child->sendTargetId()};
    if (kind == TChildKind::Private)
        m_lastActivePrivate = window;
    if (s.repaintStrip)
        m_tab->update();
    ResizeTabStrip();
}

void WindowManager::privateWindowActivated(QWidget *window)
{
    // Called when a private window is activated without going through tab selection. It keeps the
    // input target and the send target current.
    m_lastActivePrivate = window;
    if (auto *child = dynamic_cast<IChildWindow *>(window))
        m_currentSend = {child->sendTargetName(), u"Privé"_s, child->sendTargetId()};
}

void WindowManager::MDITabMouseUp(Qt::MouseButton button, int index)
{
    // Only a middle click on a tab closes it, and only for kinds TabRules allows.
    if (button == Qt::MiddleButton && index >= 0) {
        QWidget *window = m_tab->window(index);
        auto *child = dynamic_cast<IChildWindow *>(window);
        if (child && TabRules::closesOnMiddleClick(child->childKind())) {
            // The list is chosen by kind: the private list for private windows, the browser list
            // for every other kind allowed here.
            QList<QPointer<QWidget>> &list =
                child->childKind() == TChildKind::Private ? m_privateWindows : m_browserWindows;
            for (QPointer<QWidget> &slot : list) {
                // The slot is matched by window title. The first live slot with the same title is
                // the one closed, and its slot is nulled.
                if (slot && slot->windowTitle() == window->windowTitle()) {
                    QWidget *target = slot;
                    slot = nullptr;
                    if (auto *c = dynamic_cast<IChildWindow *>(target))
                        c->closeCommand();
                    // The close callback is used when it is set; otherwise the window is released
                    // here.
                    if (m_close)
                        m_close(target);
                    else
                        ReleaseWindow(target);
                    break;
                }
            }
        }
    }
    // The strip's rows are checked after every mouse release, closed tab or not.
    ResizeTabStrip();
}
