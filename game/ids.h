// Ids of the menu items and side-panel controls, shared by the shell and the turn rules.
#pragma once

namespace game {

inline constexpr int NewItem = 11;
inline constexpr int QuitItem = 14;
inline constexpr int FirstLayoutItem = 17;  // LayoutItem for LayoutId n is 17 + n
inline constexpr int LastLayoutItem = 28;
inline constexpr int AboutItem = 30;

inline constexpr int MovesFrame = 31;
inline constexpr int MovesLabel = 32;
inline constexpr int LevelFrame = 33;
inline constexpr int LevelOptionBase = 34;  // LevelOption for Level k is 34 + k
inline constexpr int FirstLevelOption = 35;
inline constexpr int LastLevelOption = 42;

}  // namespace game
