// Ids of the menu items and side-panel controls: what every MenuEvent and GadgetEvent carries.
#pragma once

namespace shell {

inline constexpr int NewItem = 11;
inline constexpr int QuitItem = 14;
// The Boards submenu's item for layout n.
constexpr int LayoutItem(int layout_id) { return 17 + layout_id; }
inline constexpr int FirstLayoutItem = LayoutItem(0);
inline constexpr int LastLayoutItem = LayoutItem(11);
inline constexpr int AboutItem = 30;

inline constexpr int MovesFrame = 31;
inline constexpr int MovesLabel = 32;
inline constexpr int LevelFrame = 33;
// The side panel's radio button for level k.
constexpr int LevelOption(int level) { return 34 + level; }
inline constexpr int FirstLevelOption = LevelOption(1);
inline constexpr int LastLevelOption = LevelOption(8);

// Items added since are numbered after the last control, so that none takes an id that the
// first items and controls have or leave free.
inline constexpr int UndoItem = 43;
inline constexpr int RedoItem = 44;
inline constexpr int HowToPlayItem = 45;
// What Escape raises: no item's, since it has none, but a menu event all the same, so that it
// reaches the game from any focus as a shortcut does. It clears a box shown over the board.
inline constexpr int CloseBoxCommand = 46;
inline constexpr int HintItem = 47;

}  // namespace shell
