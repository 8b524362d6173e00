/*
 * Adapts the main window to the interface the friends window uses. Most calls forward to the main
 * window's method of the same name. The rest read its state: the chat session's state, the user
 * search window's pending flag, and which tab the tab bar shows. The host holds only a reference
 * to the main window, so it must not outlive it.
 */
#include "FriendsHost.h"

#include "IPrivateWindow.h"
#include "IProtectionLists.h"
#include "TCaramail.h"
#include "TMDITab.h"
#include "Tform_connectes.h"
#include "Tform_main.h"

FriendsHost::FriendsHost(Tform_main &main)
    : m_main(main)
{
}

void FriendsHost::SendLine(const QString &line)
{
    m_main.SendLine(line);
}

QString FriendsHost::dataFolder() const
{
    return m_main.DataFolder();
}

bool FriendsHost::isChatConnected() const
{
    // Only the QelSChat state counts as connected; every other session state answers false.
    return m_main.Caramail()->State() == QelSChat;
}

bool FriendsHost::isSearchPending() const
{
    // qobject_cast gives null when no user search window is open, and the answer is then false
    // without asking it.
    const auto *search = qobject_cast<const Tform_connectes *>(m_main.SessionWindow(TChildKind::UserSearch));
    return search && search->searchPending();
}

bool FriendsHost::isSelected(TChildKind kind) const
{
    QWidget *window = m_main.SessionWindow(kind);
    // A kind counts as selected only when its window exists and its tab index is the tab bar's
    // current index; with no window the tab bar is not consulted.
    return window && m_main.MDITab()->currentIndex() == m_main.MDITab()->indexOfWidget(window);
}

bool FriendsHost::isUserSearchTabSelected() const
{
    return isSelected(TChildKind::UserSearch);
}

bool FriendsHost::isFriendsTabSelected() const
{
    return isSelected(TChildKind::Friends);
}

void FriendsHost::markFriendsTab()
{
    // Only a window that implements IChildWindow is marked, and the tabs are repainted at once so
    // the flag shows.
    if (auto *child = dynamic_cast<IChildWindow *>(m_main.SessionWindow(TChildKind::Friends))) {
        child->setActivityFlag(true);
        m_main.repaintTabs();
    }
}

void FriendsHost::LogLine(const QString &text, int style, bool attention)
{
    // With no protection lists window the line is dropped, not queued.
    if (IProtectionLists *log = m_main.protectionLists())
        log->LogLine(text, style, attention);
}

bool FriendsHost::FindPrivateWindow(const QString &ident, const QString &pseudo)
{
    return m_main.FindPrivateWindow(ident, pseudo);
}

void FriendsHost::OpenPrivateByMe(const QString &ident, const QString &pseudo, const QString &ville,
                                  const QString &sexe, const QString &age)
{
    m_main.OpenPrivateByMe(ident, pseudo, ville, sexe, age);
}

void FriendsHost::PartnerLeft(const QString &ident, const QString &pseudo)
{
    // The dispatcher gives a negative number when no private window matches, and nothing is shown
    // then.
    const int number = m_main.Dispatcher().FindPrivateWindow(ident, pseudo);
    if (IPrivateWindow *window = number >= 0 ? m_main.privateWindow(number) : nullptr)
        window->ShowFriendGoneNotice();
}

void FriendsHost::JoinRoomAndShow(const QString &room)
{
    // The room is joined first, then its window is brought up.
    m_main.JoinRoom(room, QStringLiteral("0"));
    m_main.showRoomWindow();
}

void FriendsHost::OpenMailCompose(const QString &pseudo)
{
    m_main.OpenMailCompose(pseudo);
}

void FriendsHost::OpenProfilePage(const QString &pseudo)
{
    m_main.OpenProfilePage(pseudo);
}

void FriendsHost::ToggleIgnore(const QString &alias)
{
    m_main.ToggleIgnore(alias);
}

void FriendsHost::ReturnFromAutoBusy()
{
    m_main.ReturnFromAutoBusy();
}
