// The twelve starting patterns, in menu order.
#pragma once

#include <string_view>

#include "display/board_geometry.h"

namespace game {

// The menu text of a layout; empty outside 0 to 11.
std::string_view LayoutName(int layout_id);

// Sets the layout's cells to the solved angle; any other id sets none.
void ApplyLayout(int layout_id, display::CellGrid& board);

}  // namespace game
