#pragma once

#include <QString>

class IFriends;
class IPrivateWindow;
class IProtectionLists;
class IRoomList;
class IUserSearch;

// The windows that show the session, each nullptr while it is not open (the room window follows
// the session itself). The window manager keeps them; what follows the session (SessionWindows)
// finds them here.
class ISessionWindows
{
public:
    virtual ~ISessionWindows() = default;

    virtual IRoomList *roomList() const = 0;
    virtual IUserSearch *userSearch() const = 0;
    virtual IFriends *friends() const = 0;
    virtual IProtectionLists *protectionLists() const = 0;
    // The window of the conversation with that correspondent (by nickname).
    virtual IPrivateWindow *conversationWindow(const QString &alias) const = 0;
};
