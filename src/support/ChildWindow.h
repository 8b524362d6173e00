#pragma once

#include <QString>

// What the main window knows of each of its child windows. Behaviour tied to a tab checks both the
// tab's position and the window's kind.
enum class TChildKind {
    Debug,      // debug console (tab 0)
    Connex,     // connection dialog (tab 1 before login)
    News,       // news browser (tab 1 after login)
    RoomList,   // room list (tab 2)
    UserSearch, // connected-user search (tab 3)
    Infos,      // protection lists window (tab 4)
    Friends,    // friends (tab 5)
    Room,       // current room (tab 6)
    Private,    // private conversation (tab 7 and up)
    WebPage,    // web page window (tab 7 and up)
    Other,
};

// Implemented by every child window of the main window, next to its QWidget base. The main window
// finds it with dynamic_cast; a window that does not implement it counts as TChildKind::Other.
class IChildWindow
{
public:
    virtual ~IChildWindow() = default;

    virtual TChildKind childKind() const = 0;

    // The new-activity flag (protection lists, friends, room and private windows).
    virtual bool activityFlag() const { return false; }
    virtual void setActivityFlag(bool on) { Q_UNUSED(on); }

    // Its tab was selected (every time, whatever the tab's rules do).
    virtual void tabSelected() {}

    // The user left the window (another tab selected, the program sent to the background) or came
    // back to it; and how many messages arrived that the user has not seen (shown on its tab).
    virtual void conversationLeft() {}
    virtual void conversationReturned() {}
    virtual int unreadCount() const { return 0; }

    // Focuses the controls its tab selection gives (its list, then its input line...). While a
    // login is in progress the debug console leaves the focus where it is.
    virtual void focusForTab(bool loginInProgress) { Q_UNUSED(loginInProgress); }

    // Appends a keyboard phrase to the input line, focuses it with the caret at the end and scrolls
    // it into view (room and private windows).
    virtual void appendToInput(const QString &text) { Q_UNUSED(text); }

    // The current target of the text-file sender: the room's name or the correspondent's nickname
    // and identifier.
    virtual QString sendTargetName() const { return {}; }
    virtual QString sendTargetId() const { return {}; }

    // The window's own close command (private and web page windows: closed by a middle click on
    // their tab).
    virtual void closeCommand() {}

    // The chat connection is lost and being restored (notice: what to tell the user), or back
    // (room and private windows).
    virtual void setConnectionLost(bool lost, const QString &notice)
    {
        Q_UNUSED(lost);
        Q_UNUSED(notice);
    }
};
