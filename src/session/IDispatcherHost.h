#pragma once

#include "QelTypes.h"

#include <QString>

class IFriends;
class IPrivateWindow;
class IProtectionLists;
class IRoomList;
class IRoomWindow;
class IUserSearch;
struct TConfig;

// What the command dispatcher needs of the main window: its windows (each may be absent), its
// status bar and menus, and the few actions that touch widgets. Tform_main implements it; tests use
// a recorder.
class IDispatcherHost
{
public:
    virtual ~IDispatcherHost() = default;

    // --- Windows (nullptr when absent) -----------------------------------------------------------
    virtual IRoomWindow *roomWindow() = 0;
    virtual IRoomList *roomList() = 0;
    virtual IUserSearch *userSearch() = 0;
    virtual IFriends *friends() = 0;
    virtual IProtectionLists *protectionLists() = 0;
    virtual int privateWindowCount() const = 0;
    virtual IPrivateWindow *privateWindow(int index) = 0;

    virtual void OpenSessionWindows() = 0;
    virtual void CloseSessionWindows() = 0;
    // A new debug console in normal window state, with its tab.
    virtual void OpenDebugConsole() = 0;
    // The room window's tab caption (and the name the tab bar records), and showing the window.
    virtual void setRoomTabCaption(const QString &caption) = 0;
    virtual void showRoomWindow() = 0;
    // Opens a private window after the screening (or fills a pending one).
    virtual void ScreenPrivate(const QString &ident, const QString &alias, bool userOpened,
                               const QString &text, bool echo, const QString &ville, const QString &sexe,
                               const QString &age) = 0;

    // --- Main window -----------------------------------------------------------------------------
    virtual void setStatusPanel(int index, const QString &text) = 0;
    // After the identity: tray hint and the session menu items enabled.
    virtual void IdentityShown(const QString &alias) = 0;
    virtual void ShowAccessRefused() = 0;
    virtual void Debug(const QString &text, TQelDebug kind) = 0;
    // Sound keys of sons.qel General: "Deconnexion", "Notify".
    virtual void PlayGeneralSound(const QString &key) = 0;
    // Statistics of the session ("NbrGiveIgn", "NbrGotIgn", "TempsPasse").
    virtual void CountStatistic(const QString &name) = 0;
    virtual const TConfig &config() const = 0;
    virtual QString currentTime() const = 0; // "hh:mm:ss"
};
