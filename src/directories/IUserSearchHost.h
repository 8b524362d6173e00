#pragma once

#include "QelTypes.h"

#include <QString>

// What the user search window needs of the main window. The main window implements it by
// forwarding; tests use a fake.
class IUserSearchHost
{
public:
    virtual ~IUserSearchHost() = default;

    // Every outgoing chat line goes through the send cache.
    virtual void SendLine(const QString &line) = 0;
    virtual void Debug(const QString &text, TQelDebug kind) = 0;
    // The data folder, ending with '/' (session.qel, RECRAPIDE.qel).
    virtual QString dataFolder() const = 0;

    // Protection lists and quick notes.
    virtual bool IsIgnored(const QString &alias) const = 0;
    virtual bool IsBanned(const QString &alias) const = 0;
    virtual void ToggleIgnore(const QString &alias) = 0;
    virtual void ToggleBan(const QString &alias) = 0;
    virtual bool HasQuickNote(const QString &alias) const = 0;
    virtual void EditQuickNote(const QString &alias) = 0;
    virtual void DeleteQuickNote(const QString &alias) = 0;

    // Whether the friends window is preparing a presence poll (its poll state is 1): the search
    // keys wait meanwhile.
    virtual bool notifyPollPreparing() const = 0;

    // Private conversations: FindPrivateWindow brings an open window forward with its tab and
    // answers whether it did; OpenPrivateByMe opens one through the screening.
    virtual bool FindPrivateWindow(const QString &ident, const QString &pseudo) = 0;
    virtual void OpenPrivateByMe(const QString &ident, const QString &pseudo, const QString &ville,
                                 const QString &sexe, const QString &age) = 0;
    // Joins a room ("0" public) and brings the room window forward with its tab.
    virtual void JoinRoomAndShow(const QString &room) = 0;

    // Web pages of the service.
    virtual void OpenMailCompose(const QString &pseudo) = 0;
    virtual void OpenProfilePage(const QString &pseudo) = 0;
};
