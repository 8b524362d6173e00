/*
 * Declares the friends window's host. Each override answers through the main window held by
 * reference. isSelected is the one check behind both tab-selected queries.
 */
#pragma once

#include "ChildWindow.h"
#include "IFriendsHost.h"

class Tform_main;

// The main window as the friends window sees it.
class FriendsHost : public IFriendsHost
{
public:
    explicit FriendsHost(Tform_main &main);

    void SendLine(const QString &line) override;
    QString dataFolder() const override;
    bool isChatConnected() const override;
    bool isSearchPending() const override;
    bool isUserSearchTabSelected() const override;
    bool isFriendsTabSelected() const override;
    void markFriendsTab() override;
    void LogLine(const QString &text, int style, bool attention) override;
    bool FindPrivateWindow(const QString &ident, const QString &pseudo) override;
    void OpenPrivateByMe(const QString &ident, const QString &pseudo, const QString &ville,
                         const QString &sexe, const QString &age) override;
    void PartnerLeft(const QString &ident, const QString &pseudo) override;
    void JoinRoomAndShow(const QString &room) override;
    void OpenMailCompose(const QString &pseudo) override;
    void OpenProfilePage(const QString &pseudo) override;
    void ToggleIgnore(const QString &alias) override;
    void ReturnFromAutoBusy() override;

private:
    // True when the window of that kind exists and is the current tab.
    bool isSelected(TChildKind kind) const;

    // Not owned: the main window must outlive this host.
    Tform_main &m_main;
};
