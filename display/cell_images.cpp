// The six cell images and the two arrow rotors: their numbers, files and loading.
#include "display/cell_images.h"

#include <string>

#include "platform/screen.h"

namespace display {

void LoadBoardImages() {
    const std::string folder = AssetFolder;
    // The arrows load as rotor textures because they are drawn turned; the four backgrounds are
    // only ever drawn upright, as plain sprites.
    platform::LoadSpriteImage(ArrowImage, folder + "arrow.bmp", platform::RotorTexture);
    platform::LoadSpriteImage(GreenArrowImage, folder + "arrow_green.bmp", platform::RotorTexture);
    platform::LoadSpriteImage(RedBack, folder + "backr.bmp", platform::PlainSprite);
    platform::LoadSpriteImage(GreenBack, folder + "backg.bmp", platform::PlainSprite);
    platform::LoadSpriteImage(RedPressed, folder + "PressR.bmp", platform::PlainSprite);
    platform::LoadSpriteImage(GreenPressed, folder + "PressG.bmp", platform::PlainSprite);
    // Each rotor is built on an image number, so this follows the loads. DrawCellAt uses the rotor
    // numbers for arrows, not the image numbers.
    platform::MakeRotor(ArrowRotor, ArrowImage);
    platform::MakeRotor(GreenArrowRotor, GreenArrowImage);
}

}  // namespace display
