// The twelve starting patterns, in menu order.
#pragma once

#include <string_view>

#include "game/board.h"

namespace game {

inline constexpr int LayoutCount = 12;

// The menu text of a layout; empty outside 0 to 11.
std::string_view LayoutName(int layout_id);

// Sets the layout's cells to the solved angle; any other id sets none.
void ApplyLayout(int layout_id, CellGrid& board);

}  // namespace game
