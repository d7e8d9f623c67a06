// The About box and the win message, drawn over the board into the back buffer.
#pragma once

namespace display {

void ShowAboutBox();
void ShowWinMessage();

}  // namespace display
