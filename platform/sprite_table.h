// The numbered sprites and rotors of a drawing screen, and how they are drawn into its buffer.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <utility>

#include "platform/bmp_decode.h"
#include "platform/raster.h"
#include "platform/screen.h"
#include "platform/turn_map.h"

namespace platform {

class SpriteTable {
  public:
    static constexpr int Slots = 16;

    // Decodes the file's bytes into the sprite; undecodable bytes leave it absent.
    void Load(int sprite, std::span<const std::uint8_t> file, int usage);
    void MakeRotor(int rotor, int sprite);
    void SetRotorAngle(int rotor, int angle);
    void BeginRotors() { in_rotor_bracket_ = true; }
    void EndRotors() { in_rotor_bracket_ = false; }
    // Each reports the rectangle of dst it drew into, empty where it drew nothing.
    PixelRect DrawRotor(PixelView dst, int rotor, int x, int y) const;
    PixelRect DrawSprite(PixelView dst, int sprite, int x, int y) const;
    void Clear();

    bool HasRotor(int rotor) const;

  private:
    struct SpriteSlot {
        std::optional<DecodedImage> image;
        int usage = 0;
    };
    struct RotorSlot {
        int sprite = -1;  // -1: absent; the rotor shares that sprite's pixels.
        int angle = 0;
    };

    const DecodedImage* Sprite(int sprite) const;
    static bool InRange(int number) { return number >= 0 && number < Slots; }

    // The map of a sprite at an angle, made the first time a rotor draws it so: a turn's nine
    // frames, and every later turn through the same angles, then only look their pixels up.
    // None where the sprite cannot be mapped, which is then drawn turning pixel by pixel.
    const std::optional<TurnMap>& MapOf(int sprite, int angle) const;

    std::array<SpriteSlot, Slots> sprites_{};
    std::array<RotorSlot, Slots> rotors_{};
    // Keyed by sprite and angle; a sprite loaded anew drops its maps.
    mutable std::map<std::pair<int, int>, std::optional<TurnMap>> maps_;
    bool in_rotor_bracket_ = false;
};

}  // namespace platform
