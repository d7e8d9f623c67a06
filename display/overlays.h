// The boxes and the win message drawn over the board into the back buffer: the About box, How
// to play and the win message.
#pragma once

#include <string>

namespace display {

// Each also hands its words to screen readers, until the board is next drawn over it.
void ShowAboutBox();
void ShowHowToPlay();
void ShowWinMessage();

// The words a reader hears for each box as it opens, and once it has been cleared.
std::string AboutWords();
inline constexpr const char* AboutClosedWords = "About box closed";
std::string HowToPlayWords();
inline constexpr const char* HowToPlayClosedWords = "How to play closed";
// The win message's words, without the blanks that place them.
std::string WinWords();

}  // namespace display
