// The menu tree, the shortcuts, the side panel and the board check mark, as the platform gets them.
#include "shell/window_layout.h"

#include <gtest/gtest.h>

#include <set>

#include "shell/ids.h"
#include "tests/test_support.h"

namespace {

using platform::fake::CallsNamed;
using platform::fake::State;
using tumblet_test::FormatCall;
using Calls = std::vector<std::string>;

// Calls the functions that build the window's menus and side panel directly and compares the
// complete list of recorded calls, so an added, missing or moved call fails as surely as a wrong
// id or place. The ids matter beyond this list, because the events of a menu item or control carry
// them back to the shell. The check mark is judged by the state it leaves, not by its calls, so
// the way it is moved may change.
class WindowLayout : public tumblet_test::FakePlatformTest {};

TEST_F(WindowLayout, MenusComeInTreeOrderWithTheirIdsHintsAndShortcuts) {
    using shell::LayoutItem;
    shell::BuildMenus();
    const auto item = [](int id, const char* text) { return FormatCall("AddMenuItem", id, text); };
    const std::string separator = FormatCall("AddMenuSeparator");
    EXPECT_EQ(State().calls,
              (Calls{
                  FormatCall("CreateMenuBar"),
                  FormatCall("AddMenuTitle", "File"),
                  item(shell::NewItem, "New\tCtrl+N"),
                  item(shell::UndoItem, "Undo\tCtrl+Z"),
                  item(shell::RedoItem, "Redo\tCtrl+Shift+Z"),
                  item(shell::HintItem, "Hint\tH"),
                  separator,
                  item(shell::QuitItem, "Quit\tCtrl+Q"),
                  FormatCall("AddMenuTitle", "Settings"),
                  FormatCall("OpenSubmenu", "Boards"),
                  item(LayoutItem(0), "Default"),
                  FormatCall("SetMenuItemChecked", LayoutItem(0), true),
                  separator,
                  item(LayoutItem(1), "Border"),
                  item(LayoutItem(2), "Point"),
                  item(LayoutItem(3), "Circle"),
                  separator,
                  item(LayoutItem(4), "Cross"),
                  item(LayoutItem(5), "St.Andrew's Cross"),
                  separator,
                  item(LayoutItem(6), "Chess Board I"),
                  item(LayoutItem(7), "Chess Board II"),
                  separator,
                  item(LayoutItem(8), "Lines vertical I"),
                  item(LayoutItem(9), "Lines vertical II"),
                  separator,
                  item(LayoutItem(10), "Lines horizontal I"),
                  item(LayoutItem(11), "Lines horizontal II"),
                  FormatCall("CloseSubmenu"),
                  FormatCall("AddMenuTitle", "Help"),
                  item(shell::HowToPlayItem, "How to play\tF1"),
                  item(shell::AboutItem, "About..."),
                  FormatCall("AddShortcut", 0x2004E, shell::NewItem),   // Control+N
                  FormatCall("AddShortcut", 0x20051, shell::QuitItem),  // Control+Q
                  FormatCall("AddShortcut", 0x2005A, shell::UndoItem),  // Control+Z
                  // Control+Shift+Z and Control+Y
                  FormatCall("AddShortcut", 0x3005A, shell::RedoItem),
                  FormatCall("AddShortcut", 0x20059, shell::RedoItem),
                  FormatCall("AddShortcut", platform::KeyF1, shell::HowToPlayItem),
                  FormatCall("AddShortcut", 0x48, shell::HintItem),  // H alone
                  FormatCall("AddShortcut", platform::KeyEscape, shell::CloseBoxCommand),
              }));
}

TEST_F(WindowLayout, WithoutAMenuBarNoMenusAndNoShortcutsAreMade) {
    State().create_menu_bar_result = 0;
    shell::BuildMenus();
    EXPECT_EQ(State().calls, Calls{FormatCall("CreateMenuBar")});
}

TEST_F(WindowLayout, SidePanelControlsStandAtTheirPlacesWithLevelOneSelected) {
    shell::BuildSidePanel();
    using shell::LevelOption;
    const auto button = [](int level, int y) {
        return FormatCall("AddRadioButton", LevelOption(level), 222, y, 40, 10,
                          std::to_string(level));
    };
    EXPECT_EQ(State().calls,
              (Calls{
                  FormatCall("AddGroupFrame", shell::MovesFrame, 194, 2, 98, 35, " Moves "),
                  FormatCall("AddTextLabel", shell::MovesLabel, 222, 15, 40, 20, "0"),
                  FormatCall("AddGroupFrame", shell::LevelFrame, 194, 40, 98, 152, " Level "),
                  button(1, 60),
                  button(2, 75),
                  button(3, 90),
                  button(4, 105),
                  button(5, 120),
                  button(6, 135),
                  button(7, 150),
                  button(8, 165),
                  FormatCall("SetRadioChecked", LevelOption(1), true),
              }));
}

// The id a recorded call names first.
int IdOf(const std::string& call) { return std::stoi(call.substr(call.find('(') + 1)); }
// The id an AddShortcut call binds, its last argument.
int ShortcutIdOf(const std::string& call) { return std::stoi(call.substr(call.rfind(',') + 1)); }

// Events and a reader's texts find an item or a control by its id alone, so no two share one,
// and none takes the drawing screen's. The ids the game had from the start keep their numbers
// and the gaps between them; every later one comes after the last control's, 42, so that none
// falls into a gap. A shortcut raises either an item's id or one that nothing else has.
TEST_F(WindowLayout, EveryItemAndControlHasAnIdOfItsOwn) {
    shell::BuildMenus();
    shell::BuildSidePanel();
    std::set<int> first_ids = {11, 14, 30, 31, 32, 33};
    for (int id = 17; id <= 28; ++id) first_ids.insert(id);
    for (int id = 35; id <= 42; ++id) first_ids.insert(id);
    std::set<int> ids;
    for (const std::string& call : platform::fake::CallsNamed(
             {"AddMenuItem", "AddGroupFrame", "AddTextLabel", "AddRadioButton"})) {
        const int id = IdOf(call);
        EXPECT_NE(id, platform::DrawingScreenId) << call;
        EXPECT_TRUE(ids.insert(id).second) << call << " takes an id already given";
        EXPECT_TRUE(first_ids.count(id) == 1 || id > 42) << call;
    }
    EXPECT_EQ(ids.size(), 7u + 12 + 3 + 8)
        << "New, Undo, Redo, Hint, Quit, How to play, About, the boards, the panel's controls";
    std::set<int> commands;  // raised by a shortcut alone
    for (const std::string& call : platform::fake::CallsNamed({"AddShortcut"})) {
        const int id = ShortcutIdOf(call);
        if (ids.count(id) == 0) commands.insert(id);
    }
    EXPECT_EQ(commands, std::set<int>{shell::CloseBoxCommand});
    EXPECT_GT(shell::CloseBoxCommand, 42);
}

TEST_F(WindowLayout, TheCheckMarkEndsOnTheChosenBoardAlone) {
    shell::BuildMenus();
    for (int layout : {3, 3, 11, 0}) {
        shell::ShowLayoutCheck(layout);
        int marked = 0;
        for (int id = shell::FirstLayoutItem; id <= shell::LastLayoutItem; ++id) {
            marked += State().checked_items[id] ? 1 : 0;
        }
        EXPECT_EQ(marked, 1) << "after choosing " << layout;
        EXPECT_TRUE(State().checked_items[shell::LayoutItem(layout)]);
    }
}

}  // namespace
