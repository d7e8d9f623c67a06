// The fixed furniture of the main window: the menu bar, its shortcuts and the side panel.
#pragma once

namespace shell {

inline constexpr int PanelIndent = 30;
inline constexpr int LevelBase = 50;

// The menus and their shortcuts, with Escape's; without a menu bar the game runs without them.
void BuildMenus();
// The move count and the eight level buttons, "1" selected.
void BuildSidePanel();
// Names and describes the board, the panel and the menu items for screen readers.
void DescribeWindow();
// Moves the board menu's check mark to the layout.
void ShowLayoutCheck(int layout_id);
// Greys Undo and Redo out while there is nothing for them to do, shortcuts and all.
void ShowUndoRedo(bool can_undo, bool can_redo);
// Writes the move count in decimal into the move label, whether or not it changed.
void ShowMoveCount(int move_count);

}  // namespace shell
