#pragma once

#include "ChildWindow.h"

#include <Qt>

// The application-wide keys that the main window sees before the focused control.
class ShortcutRouter
{
public:
    enum class Action {
        None,    // the key goes on to the focused control
        Quit,    // Alt+F4: quit as "Quitter Orbelia" does
        Phrase,  // F1 to F9 in the room or a private window: append the phrase (phraseIndex)
        Swallow, // F1 to F9 elsewhere above the fixed tabs: handled, nothing happens
    };

    struct Decision {
        Action action = Action::None;
        int phraseIndex = -1; // 0 for F1 ... 8 for F9
        bool handled() const { return action != Action::None; }
    };

    // key: a Qt::Key; selectedTab: -1 when no tab is selected.
    static Decision route(int key, Qt::KeyboardModifiers modifiers, int selectedTab, TChildKind selectedKind);
};
