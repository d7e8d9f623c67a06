// The six cell images and the two arrow rotors: their numbers, files and loading.
#pragma once

namespace display {

// Sprites and rotors live in separate numbering tables.
inline constexpr int ArrowImage = 1;
inline constexpr int GreenArrowImage = 2;
inline constexpr int ArrowRotor = 3;
inline constexpr int GreenArrowRotor = 4;
inline constexpr int RedBack = 5;
inline constexpr int GreenBack = 6;
inline constexpr int RedPressed = 7;
inline constexpr int GreenPressed = 8;

// The images are looked up in the current working directory, not beside the program.
inline constexpr const char* AssetFolder = "./";

// Loads the six images and makes the two rotors; a missing file simply leaves a gap.
void LoadBoardImages();

}  // namespace display
