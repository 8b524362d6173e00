/*
 * Table tests of the static ShortcutRouter::route, which picks an action from a key, its
 * modifiers, the tab index and the kind of child window. For Phrase and Swallow the phrase index
 * is checked too, and handled() must hold for every action except None.
 */
#include "ShortcutRouter.h"

#include <gtest/gtest.h>

namespace {

using A = ShortcutRouter::Action;

struct KeyCase {
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers;
    int tab;
    TChildKind kind;
    A action;
    int phrase;
};

class KeyRouting : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(KeyRouting, DecidesAsTheMainWindowDoes)
{
    const KeyCase &c = GetParam();
    const ShortcutRouter::Decision d = ShortcutRouter::route(c.key, c.modifiers, c.tab, c.kind);
    EXPECT_EQ(d.action, c.action);
    // Other actions carry no meaningful index, so it is not compared.
    if (c.action == A::Phrase || c.action == A::Swallow) {
        EXPECT_EQ(d.phraseIndex, c.phrase);
    }
    EXPECT_EQ(d.handled(), c.action != A::None);
}

// In these rows F1, F3, F4 and F9 map to phrases 0, 2, 3 and 8, while F10 does nothing. Alt+F4
// quits even with no tab (-1). Tab 4 and the debug window ignore F3, a web page swallows it, Ctrl
// blocks it and the keypad flag does not.
const KeyCase kKeys[] = {
    {"alt_f4_anywhere", Qt::Key_F4, Qt::AltModifier, 0, TChildKind::Debug, A::Quit, -1},
    {"alt_f4_in_room", Qt::Key_F4, Qt::AltModifier, 6, TChildKind::Room, A::Quit, -1},
    {"alt_f4_no_tab", Qt::Key_F4, Qt::AltModifier, -1, TChildKind::Other, A::Quit, -1},
    {"f3_in_room", Qt::Key_F3, Qt::NoModifier, 6, TChildKind::Room, A::Phrase, 2},
    {"f1_in_private", Qt::Key_F1, Qt::NoModifier, 7, TChildKind::Private, A::Phrase, 0},
    {"f9_in_private", Qt::Key_F9, Qt::NoModifier, 11, TChildKind::Private, A::Phrase, 8},
    {"f3_in_tab_4", Qt::Key_F3, Qt::NoModifier, 4, TChildKind::Infos, A::None, -1},
    {"f3_in_debug", Qt::Key_F3, Qt::NoModifier, 0, TChildKind::Debug, A::None, -1},
    {"f3_in_web_page", Qt::Key_F3, Qt::NoModifier, 8, TChildKind::WebPage, A::Swallow, 2},
    {"f10_in_room", Qt::Key_F10, Qt::NoModifier, 6, TChildKind::Room, A::None, -1},
    {"letter_in_room", Qt::Key_A, Qt::NoModifier, 6, TChildKind::Room, A::None, -1},
    {"ctrl_f3_in_room", Qt::Key_F3, Qt::ControlModifier, 6, TChildKind::Room, A::None, -1},
    {"f4_alone", Qt::Key_F4, Qt::NoModifier, 6, TChildKind::Room, A::Phrase, 3},
    {"keypad_f3", Qt::Key_F3, Qt::KeypadModifier, 6, TChildKind::Room, A::Phrase, 2},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyRouting, ::testing::ValuesIn(kKeys),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
