#pragma once

#include <QString>

// What the user can do with another person of the chat, wherever the person shows (a room's
// members, a private conversation, the user search, the friends): talk in private, write a mail,
// see the person's pages, go to the person's room. The main window implements it; tests use fakes.
class IPersonActions
{
public:
    virtual ~IPersonActions() = default;

    // Private conversations. FindPrivateWindow selects the tab of the open window with that
    // correspondent and shows it, and answers whether there was one; OpenPrivateByMe opens one the
    // user asked for, through the screening (no first message); RequestPrivateWith asks the service
    // for a conversation with the sender of a room message.
    virtual bool FindPrivateWindow(const QString &ident, const QString &pseudo) = 0;
    virtual void OpenPrivateByMe(const QString &ident, const QString &pseudo, const QString &ville,
                                 const QString &sexe, const QString &age) = 0;
    virtual void RequestPrivateWith(const QString &ident, const QString &pseudo) = 0;

    // Web pages of the service about the person: a new mail, the profile, the buddy page.
    virtual void OpenMailCompose(const QString &pseudo) = 0;
    virtual void OpenProfilePage(const QString &pseudo) = 0;
    virtual void OpenBuddyPage(const QString &pseudo) = 0;

    // Joins the room where the person was found ("0" public) and brings the room window forward
    // with its tab.
    virtual void JoinRoomAndShow(const QString &room) = 0;
};
