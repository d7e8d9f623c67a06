// The menu tree, the shortcuts, the side panel and the board check mark, as the platform gets them.
#include "shell/window_layout.h"

#include <gtest/gtest.h>

#include "game/game_state.h"
#include "tests/test_support.h"

namespace {

using platform::fake::CallsNamed;
using platform::fake::State;
using Calls = std::vector<std::string>;

// Calls the functions that build the window's menus and side panel directly and compares the
// complete list of recorded calls, so an added, missing or moved call fails as surely as a wrong
// id or place. The ids matter beyond this list, because the events of a menu item or control carry
// them back to the shell. The check mark is judged by the state it leaves, not by its calls, so
// the way it is moved may change.
class WindowLayout : public tumblet_test::FakePlatformTest {};

TEST_F(WindowLayout, MenusComeInTreeOrderWithTheirIdsHintsAndShortcuts) {
    shell::BuildMenus();
    // The tab parts an item's name from its key hint, which is just text; the keys are bound by
    // the two AddShortcut calls at the end. A shortcut is 0x20000 plus the key's letter code:
    // 131072 + 78 for N gives 131150, tied to item 11. Item 17 is checked as soon as it is added,
    // to match layout 0.
    EXPECT_EQ(State().calls, (Calls{
                                 "CreateMenuBar()",
                                 "AddMenuTitle(\"File\")",
                                 "AddMenuItem(11,\"New\tCtrl+N\")",
                                 "AddMenuSeparator()",
                                 "AddMenuItem(14,\"Quit\tCtrl+Q\")",
                                 "AddMenuTitle(\"Settings\")",
                                 "OpenSubmenu(\"Boards\")",
                                 "AddMenuItem(17,\"Default\")",
                                 "SetMenuItemChecked(17,1)",
                                 "AddMenuSeparator()",
                                 "AddMenuItem(18,\"Border\")",
                                 "AddMenuItem(19,\"Point\")",
                                 "AddMenuItem(20,\"Circle\")",
                                 "AddMenuSeparator()",
                                 "AddMenuItem(21,\"Cross\")",
                                 "AddMenuItem(22,\"St.Andrew's Cross\")",
                                 "AddMenuSeparator()",
                                 "AddMenuItem(23,\"Chess Board I\")",
                                 "AddMenuItem(24,\"Chess Board II\")",
                                 "AddMenuSeparator()",
                                 "AddMenuItem(25,\"Lines vertical I\")",
                                 "AddMenuItem(26,\"Lines vertical II\")",
                                 "AddMenuSeparator()",
                                 "AddMenuItem(27,\"Lines horizontal I\")",
                                 "AddMenuItem(28,\"Lines horizontal II\")",
                                 "CloseSubmenu()",
                                 "AddMenuTitle(\"Help\")",
                                 "AddMenuItem(30,\"About...\")",
                                 "AddShortcut(131150,11)",  // 0x2004E: Control+N
                                 "AddShortcut(131153,14)",  // 0x20051: Control+Q
                             }));
}

TEST_F(WindowLayout, WithoutAMenuBarNoMenusAndNoShortcutsAreMade) {
    State().create_menu_bar_result = 0;
    shell::BuildMenus();
    // The full list is this one call, so no error message is shown either.
    EXPECT_EQ(State().calls, Calls{"CreateMenuBar()"});
}

TEST_F(WindowLayout, SidePanelControlsStandAtTheirPlacesWithLevelOneSelected) {
    shell::BuildSidePanel();
    // Level n has id 34 + n and stands at y 45 + 15 * n: level 8 is button 42 at 165. The frames
    // start at 194, just right of the 192-pixel board, and end at 194 + 98 = 292, the window's
    // width. Button 35 is selected last, once the buttons exist. Label 32 holds the move count.
    EXPECT_EQ(State().calls, (Calls{
                                 "AddGroupFrame(31,194,2,98,35,\" Moves \")",
                                 "AddTextLabel(32,222,15,40,20,\"0\")",
                                 "AddGroupFrame(33,194,40,98,152,\" Level \")",
                                 "AddRadioButton(35,222,60,40,10,\"1\")",
                                 "AddRadioButton(36,222,75,40,10,\"2\")",
                                 "AddRadioButton(37,222,90,40,10,\"3\")",
                                 "AddRadioButton(38,222,105,40,10,\"4\")",
                                 "AddRadioButton(39,222,120,40,10,\"5\")",
                                 "AddRadioButton(40,222,135,40,10,\"6\")",
                                 "AddRadioButton(41,222,150,40,10,\"7\")",
                                 "AddRadioButton(42,222,165,40,10,\"8\")",
                                 "SetRadioChecked(35,1)",
                             }));
}

TEST_F(WindowLayout, TheCheckMarkEndsOnTheChosenBoardAlone) {
    shell::BuildMenus();
    // The repeated 3 shows that choosing the same board again does not toggle its mark off. 11 and
    // 0 are the two ends of the range, ids 28 and 17, and move the mark both down and up the menu.
    for (int layout : {3, 3, 11, 0}) {
        game::LayoutId = layout;
        shell::ShowLayoutCheck();
        int marked = 0;
        for (int id = 17; id <= 28; ++id) marked += State().checked_items[id] ? 1 : 0;
        EXPECT_EQ(marked, 1) << "after choosing " << layout;
        EXPECT_TRUE(State().checked_items[17 + layout]);
    }
}

}  // namespace
