// Drawing-screen operations: a back buffer with sprites, rotors, boxes and text, and presenting.
#pragma once

#include <string>

#include "platform/window.h"

namespace platform {

// LoadSpriteImage usages: a plain sprite, or one that a rotor can be made of.
inline constexpr int PlainSprite = 0;
inline constexpr int RotorTexture = 4;

// Opens a black back buffer of width x height shown at (x, y) of the window's inner area.
int OpenDrawingScreen(WindowHandle window, int x, int y, int width, int height);

// A file that cannot be read or decoded leaves the sprite absent.
void LoadSpriteImage(int sprite, const std::string& path, int usage);
// Only a sprite loaded as RotorTexture can become a rotor.
void MakeRotor(int rotor, int sprite);
void SetRotorAngle(int rotor, int angle);
void BeginRotors();
// Draws the rotor turned clockwise about the centre of its image placed at (x, y).
void DrawRotor(int rotor, int x, int y);
void EndRotors();
// Opaque copy with its top-left corner at (x, y), clipped at the buffer's edges.
void DrawSprite(int sprite, int x, int y);
// Shows the whole back buffer in the window, at most 61 times a second.
void PresentScreen();

// Box and text drawing pass; every pass starts with black text.
void BeginScreenDrawing();
// Colour packed as red + 256 * green + 65536 * blue.
void FillBox(int x, int y, int width, int height, int colour);
void SetTextColour(int red, int green, int blue);
void SetTextPosition(int x, int y);
void DrawTextString(const std::string& text);
void EndScreenDrawing();

// Words for screen readers about what the screen shows; they change nothing that is drawn.
// Names the area of width x height at (x, y) so that a reader finds it there; naming the same
// area again renames it.
void NameScreenArea(int x, int y, int width, int height, const std::string& name);
// Marks the area as the keyboard's place on the screen. While the screen has the keyboard focus
// the area is framed over the shown picture (never in the back buffer, whose pixels stay the
// game's alone), and the named area there is the one a reader finds focused. An empty area
// marks no place: no frame, and no area focused.
void ShowScreenCursor(int x, int y, int width, int height);
// Tells a reader, once, what the latest action on the screen did: while the screen has the
// keyboard focus, since the words are about what the keyboard did there.
void AnnounceOnScreen(const std::string& text);
// The same wherever the focus is: for what a menu item or a window's shortcut did to the
// screen, which the player may ask for from any control, and for the game's news, a move made
// with the pointer among it.
void AnnounceFromAnyFocus(const std::string& text);
// How the game stands, in words that a reader hears after the screen's name as the focus
// enters it; the same words again change nothing.
void SetScreenStatus(const std::string& text);
// The text of what is drawn over the named areas (a box, a message); empty once nothing is.
void SetScreenOverlayText(const std::string& text);

}  // namespace platform
