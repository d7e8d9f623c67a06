// The About box and the win message, drawn over the board into the back buffer.
#pragma once

namespace display {

// Each also hands its words to screen readers, until the board is next drawn over it.
void ShowAboutBox();
void ShowWinMessage();

}  // namespace display
