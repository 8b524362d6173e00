/*
 * Turns a tab's position and the kind of window shown in it into the main window's reactions: what
 * selecting the tab does, whether the tab is drawn with the activity colour, and whether a middle
 * click closes it. Each fixed position answers only when its window has the matching kind.
 * Positions from FirstFreeTab on answer only for private windows.
 */
#include "TabRules.h"

// Starts from a Selection whose fields are all at their defaults, meaning nothing changes, and
// sets fields only when position and kind match. A mismatch returns the defaults. So does
// TabConnexOrNews: it has no case, falls to default, and is below FirstFreeTab.
TabRules::Selection TabRules::select(int tab, TChildKind kind, bool mainMaximised)
{
    Selection s;
    switch (tab) {
    case TabDebug:
        if (kind == TChildKind::Debug) {
            s.focusWindow = true;
            s.multilines = Multilines::Disable;
        }
        break;
    case TabRoomList:
        if (kind == TChildKind::RoomList) {
            s.focusWindow = true;
            s.multilines = Multilines::Disable;
        }
        break;
    case TabUserSearch:
        if (kind == TChildKind::UserSearch) {
            s.focusWindow = true;
            s.multilines = Multilines::Disable;
        }
        break;
    case TabInfos:
        if (kind == TChildKind::Infos) {
            s.clearActivity = true;
            s.multilines = Multilines::Disable;
            s.repaintStrip = true;
        }
        break;
    case TabFriends:
        if (kind == TChildKind::Friends) {
            s.clearActivity = true;
            s.focusWindow = true;
            s.multilines = Multilines::Disable;
            s.repaintStrip = true;
        }
        break;
    case TabRoom:
        if (kind == TChildKind::Room) {
            s.clearActivity = true;
            s.focusWindow = true;
            s.multilines = Multilines::Enable;
            s.target = SendTarget::Room;
        }
        break;
    default:
        if (tab >= FirstFreeTab && kind == TChildKind::Private) {
            s.clearActivity = true;
            // Only private tabs maximise the children, and only when the main window is itself
            // maximised; mainMaximised is read nowhere else.
            s.maximiseChildren = mainMaximised;
            s.focusWindow = true;
            s.multilines = Multilines::Enable;
            s.target = SendTarget::Private;
            // The strip shows the cleared flag at once.
            s.repaintStrip = true;
        }
        break;
    }
    return s;
}

bool TabRules::showsActivity(int tab, TChildKind kind, bool flag)
{
    // A cleared flag never shows. With the flag set, only the Infos, Friends, Room and private
    // positions can show it, which are the same ones whose selection clears it.
    if (!flag)
        return false;
    switch (tab) {
    case TabInfos:
        return kind == TChildKind::Infos;
    case TabFriends:
        return kind == TChildKind::Friends;
    case TabRoom:
        return kind == TChildKind::Room;
    default:
        return tab >= FirstFreeTab && kind == TChildKind::Private;
    }
}

bool TabRules::closesOnMiddleClick(TChildKind kind)
{
    // Depends on the kind alone, so a private or web page window closes whatever its position.
    return kind == TChildKind::Private || kind == TChildKind::WebPage;
}
