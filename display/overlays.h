// The About box and the win message, drawn over the board into the back buffer.
#pragma once

#include <string>

namespace display {

// Each also hands its words to screen readers, until the board is next drawn over it.
void ShowAboutBox();
void ShowWinMessage();

// The words a reader hears for the About box as it opens, and once a press has cleared it.
std::string AboutWords();
inline constexpr const char* AboutClosedWords = "About box closed";
// The win message's words, without the blanks that place them.
std::string WinWords();

}  // namespace display
