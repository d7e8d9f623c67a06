// The fixed furniture of the main window: the menu bar, its shortcuts and the side panel.
#include "shell/window_layout.h"

#include <string>

#include "display/board_geometry.h"
#include "display/game_words.h"
#include "game/game.h"
#include "game/layouts.h"
#include "platform/window.h"
#include "shell/ids.h"

namespace shell {
namespace {

using display::BoardWidth;
using display::ScreenHeight;

// The boards submenu groups its layouts; a separator follows each of these ids.
bool SeparatorAfter(int layout_id) {
    // Each id listed is the last of its group: layout 0 stands alone, 1 to 3 go together, then 4
    // and 5, 6 and 7, 8 and 9, and whatever follows 9 closes the list.
    return layout_id == 0 || layout_id == 3 || layout_id == 5 || layout_id == 7 || layout_id == 9;
}

// Items and separators go to the submenu that is open, so the whole loop has to run between
// OpenSubmenu and CloseSubmenu.
void AddBoardsSubmenu() {
    platform::OpenSubmenu("Boards");
    for (int layout = 0; layout < game::LayoutCount; ++layout) {
        // The id is 17 plus the layout, so layout 3 is item 20. ShowLayoutCheck clears ids 17 to
        // 28 alone, so a thirteenth layout would need LastLayoutItem raised, and id 30 is already
        // About.
        platform::AddMenuItem(LayoutItem(layout), std::string(game::LayoutName(layout)));
        if (layout == 0) platform::SetMenuItemChecked(FirstLayoutItem, true);
        if (SeparatorAfter(layout)) platform::AddMenuSeparator();
    }
    platform::CloseSubmenu();
}

}  // namespace

void BuildMenus() {
    if (platform::CreateMenuBar() == 0) return;
    using platform::ShortcutControl;
    using platform::ShortcutShift;
    platform::AddMenuTitle("File");
    // The key after the tab is only part of the item's text; the AddShortcut calls below bind it.
    // Changing a key means changing both.
    platform::AddMenuItem(NewItem, "New\tCtrl+N");
    platform::AddMenuItem(UndoItem, "Undo\tCtrl+Z");
    platform::AddMenuItem(RedoItem, "Redo\tCtrl+Shift+Z");
    platform::AddMenuItem(HintItem, "Hint\tH");
    platform::AddMenuSeparator();
    platform::AddMenuItem(QuitItem, "Quit\tCtrl+Q");
    platform::AddMenuTitle("Settings");
    AddBoardsSubmenu();
    platform::AddMenuTitle("Help");
    platform::AddMenuItem(HowToPlayItem, "How to play\tF1");
    platform::AddMenuItem(AboutItem, "About...");
    platform::AddShortcut(ShortcutControl | 'N', NewItem);
    platform::AddShortcut(ShortcutControl | 'Q', QuitItem);
    platform::AddShortcut(ShortcutControl | 'Z', UndoItem);
    // Redo has the key of GNOME's and KDE's own programs, and Control+Y, which players
    // coming from other desktops' programs reach for.
    platform::AddShortcut(ShortcutControl | ShortcutShift | 'Z', RedoItem);
    // Both Redo keys raise the same id, so the game handles them alike; the menu text names only
    // the first.
    platform::AddShortcut(ShortcutControl | 'Y', RedoItem);
    platform::AddShortcut(platform::KeyF1, HowToPlayItem);
    // A letter alone, as S is on the board: a key asked for again and again, from any focus.
    platform::AddShortcut('H', HintItem);
    platform::AddShortcut(platform::KeyEscape, CloseBoxCommand);
}

void BuildSidePanel() {
    const int frame_x = BoardWidth + 2;
    const int frame_width = 98;
    // Labels and buttons start 28 to the right of the frames' left edge, which lies at BoardWidth
    // + 2.
    const int control_x = BoardWidth + PanelIndent;
    platform::AddGroupFrame(MovesFrame, frame_x, 2, frame_width, 35, " Moves ");
    platform::AddTextLabel(MovesLabel, control_x, 15, 40, 20, "0");
    // The frame runs from y 40, just under the Moves frame that ends at 37, down to ScreenHeight -
    // 20.
    platform::AddGroupFrame(LevelFrame, frame_x, LevelBase - 10, frame_width,
                            ScreenHeight - LevelBase - 10, " Level ");
    for (int level = 1; level <= game::MaxLevel; ++level) {
        // Buttons are 10 high and 15 apart: level 1 sits at y 60, level 8 at 165.
        platform::AddRadioButton(LevelOption(level), control_x, LevelBase + 10 + 15 * (level - 1),
                                 40, 10, std::to_string(level));
    }
    platform::SetRadioChecked(FirstLevelOption, true);
}

void DescribeWindow() {
    platform::SetAccessibleText(platform::DrawingScreenId, "Board", display::GoalWords());
    platform::SetAccessibleText(MovesFrame, "Moves", "Moves made in this game");
    platform::SetAccessibleText(MovesLabel, "Moves", "Moves made in this game");
    platform::SetAccessibleText(LevelFrame, "Level", "How many cells one click turns");
    // The ids come from the same LevelOption and range as in BuildSidePanel, so every button built
    // there gets its words here.
    for (int level = 1; level <= game::MaxLevel; ++level) {
        platform::SetAccessibleText(LevelOption(level), "Level " + std::to_string(level),
                                    "New game in which one click turns up to " +
                                        std::to_string(level) + (level == 1 ? " cell" : " cells"));
    }
    platform::SetAccessibleText(NewItem, "New", "Deal the chosen board again");
    platform::SetAccessibleText(UndoItem, "Undo", "Take the last move back");
    platform::SetAccessibleText(RedoItem, "Redo", "Make the move taken back again");
    platform::SetAccessibleText(HintItem, "Hint", "Put the cursor on the next move to win");
    platform::SetAccessibleText(QuitItem, "Quit", "End the game");
    platform::SetAccessibleText(HowToPlayItem, "How to play", "Show the rules and the keys");
    platform::SetAccessibleText(AboutItem, "About", "Show who made the game");
    for (int layout = 0; layout < game::LayoutCount; ++layout) {
        platform::SetAccessibleText(LayoutItem(layout), std::string(game::LayoutName(layout)),
                                    "New game on this board");
    }
}

// Clearing every layout item first means the caller need not know which was checked. The id must
// be 0 to 11: 12 would give item 29, outside the range cleared here.
void ShowLayoutCheck(int layout_id) {
    for (int id = FirstLayoutItem; id <= LastLayoutItem; ++id)
        platform::SetMenuItemChecked(id, false);
    platform::SetMenuItemChecked(LayoutItem(layout_id), true);
}

// Sets both items on each call, so callers pass the full state: true and false after a new move,
// which leaves nothing to redo, and two falses after a deal.
void ShowUndoRedo(bool can_undo, bool can_redo) {
    platform::SetMenuItemEnabled(UndoItem, can_undo);
    platform::SetMenuItemEnabled(RedoItem, can_redo);
}

// PlayTurn calls this after the turns are animated, so the old count stays up while the chain
// runs.
void ShowMoveCount(int move_count) {
    platform::SetControlText(MovesLabel, std::to_string(move_count));
}

}  // namespace shell
