#pragma once

#include "INotificationHost.h"

class QWidget;
class Tform_main;

// The main window as the notification router sees it.
class NotificationHost : public INotificationHost
{
public:
    explicit NotificationHost(Tform_main &main);

    bool mainWindowActive() const override;
    QString currentConversation() const override;
    QString ownAlias() const override;
    TNotifySwitches switches() const override;
    bool hasPrivateWindow(const QString &alias) const override;
    QString roomName() const override;
    bool isIgnored(const QString &alias) const override;
    void bringForward(const QString &conversation) override;

    // The conversation key of the selected tab, whether the window is active or not.
    QString selectedConversation() const;
    // The window that shows a conversation (nullptr when it has none now).
    QWidget *windowOf(const QString &conversation) const;

private:
    QWidget *privateWindow(const QString &alias) const;

    Tform_main &m_main;
};
