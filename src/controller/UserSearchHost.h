/*
 * Declares the user search window's view of the main window: each IUserSearchHost call is answered
 * through a Tform_main reference, and the class keeps no state of its own.
 */
#pragma once

#include "IUserSearchHost.h"

class Tform_main;

// The main window as the user search window sees it.
class UserSearchHost : public IUserSearchHost
{
public:
    // Only a reference is kept, so the main window must outlive this object.
    explicit UserSearchHost(Tform_main &main);

    void SendLine(const QString &line) override;
    void Debug(const QString &text, TQelDebug kind) override;
    QString dataFolder() const override;
    bool IsIgnored(const QString &alias) const override;
    bool IsBanned(const QString &alias) const override;
    void ToggleIgnore(const QString &alias) override;
    void ToggleBan(const QString &alias) override;
    bool HasQuickNote(const QString &alias) const override;
    void EditQuickNote(const QString &alias) override;
    void DeleteQuickNote(const QString &alias) override;
    bool notifyPollPreparing() const override;
    bool FindPrivateWindow(const QString &ident, const QString &pseudo) override;
    void OpenPrivateByMe(const QString &ident, const QString &pseudo, const QString &ville,
                         const QString &sexe, const QString &age) override;
    void JoinRoomAndShow(const QString &room) override;
    void OpenMailCompose(const QString &pseudo) override;
    void OpenProfilePage(const QString &pseudo) override;

private:
    // The reference is set at construction and never changed, so one adapter serves one main
    // window.
    Tform_main &m_main;
};
