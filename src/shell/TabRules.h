#pragma once

#include "ChildWindow.h"

// What the main window does with its tab strip, decided from a tab's position and its window's kind.
class TabRules
{
public:
    // Fixed positions of the tab strip.
    enum FixedTab {
        TabDebug = 0,
        TabConnexOrNews = 1,
        TabRoomList = 2,
        TabUserSearch = 3,
        TabInfos = 4,
        TabFriends = 5,
        TabRoom = 6,
        FirstFreeTab = 7
    };

    // Icons of the tab strip's image list.
    enum Icon {
        IconConnex = 0,
        IconNews = 1,
        IconDebug = 2,
        IconRoomList = 3,
        IconUserSearch = 4,
        IconInfos = 5,
        IconFriends = 6,
        IconRoom = 7,
        IconPrivate = 8,
        IconWeb = 9,
        IconWebAlt = 10,
        IconCount = 11
    };

    enum class Multilines { Unchanged, Enable, Disable };
    enum class SendTarget { Unchanged, Room, Private };

    struct Selection {
        bool focusWindow = false;      // the window focuses its own controls (IChildWindow::focusForTab)
        bool clearActivity = false;    // the window's activity flag is cleared
        bool repaintStrip = false;     // the strip is repainted (a flag changed)
        bool maximiseChildren = false; // every child window is maximised
        Multilines multilines = Multilines::Unchanged; // the "Afficher Multilines" menu item
        SendTarget target = SendTarget::Unchanged;     // the text-file sender's current target
    };

    // The effect of selecting a tab. Tabs whose position and kind do not go together do nothing.
    static Selection select(int tab, TChildKind kind, bool mainMaximised);

    // Whether a tab is drawn with the activity colour.
    static bool showsActivity(int tab, TChildKind kind, bool flag);

    // Whether a middle click on a tab closes its window.
    static bool closesOnMiddleClick(TChildKind kind);

    // Height of the strip for a number of rows.
    static int stripHeight(int rows) { return (rows < 1 ? 1 : rows) * RowHeight + 1; }
    static constexpr int RowHeight = 24;
};
