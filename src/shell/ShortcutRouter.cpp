#include "ShortcutRouter.h"

#include "TabRules.h"

ShortcutRouter::Decision ShortcutRouter::route(int key, Qt::KeyboardModifiers modifiers, int selectedTab,
                                               TChildKind selectedKind)
{
    Decision d;
    const Qt::KeyboardModifiers mods =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (key == Qt::Key_F4 && mods == Qt::AltModifier) {
        d.action = Action::Quit;
        return d;
    }
    // The fixed windows up to the friends keep their keys.
    if (selectedTab <= TabRules::TabFriends)
        return d;
    // Combinations with a modifier (Ctrl+F1...) belong to the focused control.
    if (key < Qt::Key_F1 || key > Qt::Key_F9 || mods != Qt::NoModifier)
        return d;
    d.phraseIndex = key - Qt::Key_F1;
    const bool target = (selectedTab == TabRules::TabRoom && selectedKind == TChildKind::Room) ||
                        (selectedTab >= TabRules::FirstFreeTab && selectedKind == TChildKind::Private);
    d.action = target ? Action::Phrase : Action::Swallow;
    return d;
}
