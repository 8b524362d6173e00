#include "NotificationHost.h"

#include "ChildWindow.h"
#include "IPrivateWindow.h"
#include "IRoomWindow.h"
#include "TMDITab.h"
#include "Tform_main.h"

#include <QSystemTrayIcon>

using namespace Qt::StringLiterals;

NotificationHost::NotificationHost(Tform_main &main)
    : m_main(main)
{
}

bool NotificationHost::mainWindowActive() const
{
    return m_main.isActiveWindow();
}

QString NotificationHost::currentConversation() const
{
    // The selected tab is where the user is only while the window is in front: someone who went to
    // another program reads neither the room nor a private conversation, and a mention or a line
    // there is news.
    if (!mainWindowActive())
        return {};
    return selectedConversation();
}

QString NotificationHost::selectedConversation() const
{
    QWidget *window = m_main.MDITab()->window(m_main.MDITab()->currentIndex());
    const auto *child = dynamic_cast<const IChildWindow *>(window);
    if (!child)
        return {};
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

QString NotificationHost::ownAlias() const
{
    return m_main.ownAlias();
}

TNotifySwitches NotificationHost::switches() const
{
    return TNotifySwitches::fromConfig(m_main.Config());
}

QWidget *NotificationHost::privateWindow(const QString &alias) const
{
    for (int i = 0; i < m_main.privateWindowCount(); ++i) {
        IPrivateWindow *window = m_main.privateWindow(i);
        if (window && window->alias() == alias)
            return dynamic_cast<QWidget *>(window);
    }
    return nullptr;
}

bool NotificationHost::hasPrivateWindow(const QString &alias) const
{
    return privateWindow(alias) != nullptr;
}

QString NotificationHost::roomName() const
{
    IRoomWindow *room = m_main.roomWindow();
    return room ? room->roomName() : QString();
}

bool NotificationHost::isIgnored(const QString &alias) const
{
    return m_main.IsIgnored(alias);
}

QWidget *NotificationHost::windowOf(const QString &conversation) const
{
    const auto after = [&conversation](const QString &prefix) { return conversation.mid(prefix.size()); };
    const QString privatePrefix = NotificationPolicy::privateKey({});
    if (conversation.startsWith(privatePrefix))
        return privateWindow(after(privatePrefix));
    if (conversation.startsWith(NotificationPolicy::roomKey({})))
        return m_main.SessionWindow(TChildKind::Room);
    if (conversation.startsWith(NotificationPolicy::friendKey({})))
        return m_main.SessionWindow(TChildKind::Friends);
    // The unread-mail check writes its line in the protection lists window.
    if (conversation == NotificationPolicy::mailKey())
        return m_main.SessionWindow(TChildKind::Infos);
    return nullptr;
}

void NotificationHost::bringForward(const QString &conversation)
{
    // The main window first (back from the notification area, or from the task bar), then the tab:
    // the tab's selection gives the conversation's window the focus.
    if (m_main.isHidden() && m_main.TrayIcon() && m_main.TrayIcon()->isVisible()) {
        m_main.RestoreFromTray();
    } else {
        if (m_main.isMinimized())
            m_main.setWindowState((m_main.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        m_main.show();
        m_main.raise();
        m_main.activateWindow();
    }
    if (QWidget *window = windowOf(conversation))
        m_main.selectTab(m_main.MDITab()->indexOfWidget(window));
}
