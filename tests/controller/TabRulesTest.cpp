/*
 * Tests TabRules and MenuState as pure functions. The functions cover what selecting a tab does
 * for a window of a given kind at a given position, and when a tab shows activity. They also cover
 * which tabs close on a middle click, how tall the tab strip is, and which menu items are named or
 * disabled. The selection cases form one table, run through a single parameterised test that is
 * named after each row.
 */
#include "TabRules.h"
#include "MenuState.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using M = TabRules::Multilines;
using T = TabRules::SendTarget;

// One row: tab position, window kind and maximised flag go in; the six expected fields of the
// returned Selection come out.
struct SelectCase {
    const char *name;
    int tab;
    TChildKind kind;
    bool maximised;
    bool focus;
    bool clearActivity;
    bool repaint;
    bool maximiseChildren;
    M multilines;
    T target;
};

class TabSelection : public ::testing::TestWithParam<SelectCase>
{
};

TEST_P(TabSelection, FollowsPositionAndKind)
{
    const SelectCase &c = GetParam();
    const TabRules::Selection s = TabRules::select(c.tab, c.kind, c.maximised);
    EXPECT_EQ(s.focusWindow, c.focus);
    EXPECT_EQ(s.clearActivity, c.clearActivity);
    EXPECT_EQ(s.repaintStrip, c.repaint);
    EXPECT_EQ(s.maximiseChildren, c.maximiseChildren);
    EXPECT_EQ(s.multilines, c.multilines);
    EXPECT_EQ(s.target, c.target);
}

// The rows show each kind acting only at its own position: Debug 0, Connex and News 1, RoomList 2,
// UserSearch 3, Infos 4, Friends 5, Room 6, Private 7 or later. Only the maximised private row
// expects maximiseChildren. A web page at 8 expects no action.
const SelectCase kSelect[] = {
    {"debug", 0, TChildKind::Debug, false, true, false, false, false, M::Disable, T::Unchanged},
    {"connex", 1, TChildKind::Connex, false, false, false, false, false, M::Unchanged, T::Unchanged},
    {"news", 1, TChildKind::News, false, false, false, false, false, M::Unchanged, T::Unchanged},
    {"room_list", 2, TChildKind::RoomList, false, true, false, false, false, M::Disable, T::Unchanged},
    {"user_search", 3, TChildKind::UserSearch, false, true, false, false, false, M::Disable, T::Unchanged},
    {"infos", 4, TChildKind::Infos, false, false, true, true, false, M::Disable, T::Unchanged},
    {"friends", 5, TChildKind::Friends, false, true, true, true, false, M::Disable, T::Unchanged},
    {"room", 6, TChildKind::Room, false, true, true, false, false, M::Enable, T::Room},
    {"private", 7, TChildKind::Private, false, true, true, true, false, M::Enable, T::Private},
    {"private_maximised", 9, TChildKind::Private, true, true, true, true, true, M::Enable, T::Private},
    {"web_page", 8, TChildKind::WebPage, false, false, false, false, false, M::Unchanged, T::Unchanged},
    // A window at a position that is not its own is left alone.
    {"room_at_tab_4", 4, TChildKind::Room, false, false, false, false, false, M::Unchanged, T::Unchanged},
    {"private_at_tab_6", 6, TChildKind::Private, false, false, false, false, false, M::Unchanged,
     T::Unchanged},
    {"debug_at_tab_2", 2, TChildKind::Debug, false, false, false, false, false, M::Unchanged, T::Unchanged},
    {"negative", -1, TChildKind::Other, false, false, false, false, false, M::Unchanged, T::Unchanged},
};

// The lambda names each instance after its row, so a failure reports as, for example,
// Tabs/TabSelection.FollowsPositionAndKind/room_at_tab_4.
INSTANTIATE_TEST_SUITE_P(Tabs, TabSelection, ::testing::ValuesIn(kSelect),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TabRulesTest, ActivityColourOnlyForFlaggedWindowsAtTheirPlace)
{
    // Activity shows only when the flag is set and the kind sits at a position the selection table
    // accepts. A private window counts at 12 but not at 6, while Debug and WebPage never show it.
    EXPECT_TRUE(TabRules::showsActivity(4, TChildKind::Infos, true));
    EXPECT_TRUE(TabRules::showsActivity(5, TChildKind::Friends, true));
    EXPECT_TRUE(TabRules::showsActivity(6, TChildKind::Room, true));
    EXPECT_TRUE(TabRules::showsActivity(12, TChildKind::Private, true));
    EXPECT_FALSE(TabRules::showsActivity(6, TChildKind::Room, false));
    EXPECT_FALSE(TabRules::showsActivity(0, TChildKind::Debug, true));
    EXPECT_FALSE(TabRules::showsActivity(8, TChildKind::WebPage, true));
    EXPECT_FALSE(TabRules::showsActivity(6, TChildKind::Private, true));
}

TEST(TabRulesTest, MiddleClickClosesOnlyPrivateAndWebPages)
{
    for (TChildKind kind : {TChildKind::Debug, TChildKind::Connex, TChildKind::News, TChildKind::RoomList,
                            TChildKind::UserSearch, TChildKind::Infos, TChildKind::Friends, TChildKind::Room,
                            TChildKind::Other})
        EXPECT_FALSE(TabRules::closesOnMiddleClick(kind)) << static_cast<int>(kind);
    EXPECT_TRUE(TabRules::closesOnMiddleClick(TChildKind::Private));
    EXPECT_TRUE(TabRules::closesOnMiddleClick(TChildKind::WebPage));
}

TEST(TabRulesTest, StripHeightIsRowsOf24PlusOne)
{
    // Each row adds 24 plus one: three rows give 3 × 24 + 1 = 73. Zero rows gives the same height
    // as one row.
    EXPECT_EQ(TabRules::stripHeight(1), 25);
    EXPECT_EQ(TabRules::stripHeight(2), 49);
    EXPECT_EQ(TabRules::stripHeight(3), 73);
    EXPECT_EQ(TabRules::stripHeight(0), 25);
}

TEST(MenuStateTest, DisplayItemsAndStartStates)
{
    EXPECT_EQ(MenuState::displayItemFor(TChildKind::Infos), u"SM_A_Infos"_s);
    EXPECT_EQ(MenuState::displayItemFor(TChildKind::Friends), u"SM_A_Amis"_s);
    EXPECT_TRUE(MenuState::displayItemFor(TChildKind::Private).isEmpty());
    // Fourteen items start disabled. Every session item is among them, but the connection item is
    // not.
    const QStringList disabled = MenuState::disabledAtStart();
    EXPECT_EQ(disabled.size(), 14);
    EXPECT_TRUE(disabled.contains(u"Concepteurdescripts1"_s));
    EXPECT_FALSE(disabled.contains(u"SM_Connexion"_s));
    for (const QString &item : MenuState::sessionItems())
        EXPECT_TRUE(disabled.contains(item)) << item.toStdString();
}

} // namespace
