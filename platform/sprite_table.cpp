// The numbered sprites and rotors of a drawing screen, and how they are drawn into its buffer.
#include "platform/sprite_table.h"

namespace platform {
namespace {

// Sprites sit decoded in numbered slots, while a rotor holds only a sprite's number and an angle,
// so turning one touches no pixels. DrawRotor looks up a turn map for that pair, made on first
// use, and turns pixel by pixel where none can be made. Rotors draw only between BeginRotors and
// EndRotors; DrawSprite does not look at that bracket.
ConstPixelView ViewOf(const DecodedImage& image) {
    return {image.pixels.data(), image.width, image.height, image.width};
}

}  // namespace

void SpriteTable::Load(int sprite, std::span<const std::uint8_t> file, int usage) {
    if (!InRange(sprite)) return;
    sprites_[sprite] = SpriteSlot{DecodeBmp(file), usage};
    // A map holds indices worked out for the old image's size; on a new image of another size they
    // would pick wrong pixels or run past its end.
    std::erase_if(maps_, [sprite](const auto& entry) { return entry.first.first == sprite; });
}

void SpriteTable::MakeRotor(int rotor, int sprite) {
    if (!InRange(rotor)) return;
    const bool usable = Sprite(sprite) != nullptr && sprites_[sprite].usage == RotorTexture;
    rotors_[rotor] = RotorSlot{usable ? sprite : -1, 0};
}

void SpriteTable::SetRotorAngle(int rotor, int angle) {
    // The remainder keeps its sign: 450 is stored as 90, but -90 stays -90 and gets a map apart
    // from 270's.
    if (InRange(rotor)) rotors_[rotor].angle = angle % 360;
}

bool SpriteTable::HasRotor(int rotor) const { return InRange(rotor) && rotors_[rotor].sprite >= 0; }

PixelRect SpriteTable::DrawRotor(PixelView dst, int rotor, int x, int y) const {
    if (!in_rotor_bracket_ || !HasRotor(rotor)) return {};
    const RotorSlot& slot = rotors_[rotor];
    const DecodedImage* image = Sprite(slot.sprite);
    if (image == nullptr) return {};
    if (const std::optional<TurnMap>& map = MapOf(slot.sprite, slot.angle))
        return map->Draw(dst, ViewOf(*image), x, y);
    return BlitRotatedKeyed(dst, ViewOf(*image), x, y, slot.angle);
}

const std::optional<TurnMap>& SpriteTable::MapOf(int sprite, int angle) const {
    const auto key = std::pair{sprite, angle};
    if (const auto found = maps_.find(key); found != maps_.end()) return found->second;
    // Dereferenced unchecked: DrawRotor has already made sure that the sprite has an image.
    const DecodedImage& image = *Sprite(sprite);
    // An empty result is stored too, so an unmappable image is not tried again at this angle.
    return maps_.emplace(key, TurnMap::Make(image.width, image.height, image.width, angle))
        .first->second;
}

PixelRect SpriteTable::DrawSprite(PixelView dst, int sprite, int x, int y) const {
    const DecodedImage* image = Sprite(sprite);
    if (image == nullptr) return {};
    return BlitOpaque(dst, ViewOf(*image), x, y);
}

void SpriteTable::Clear() {
    sprites_ = {};
    rotors_ = {};
    maps_.clear();
    in_rotor_bracket_ = false;
}

const DecodedImage* SpriteTable::Sprite(int sprite) const {
    if (!InRange(sprite) || !sprites_[sprite].image) return nullptr;
    return &*sprites_[sprite].image;
}

}  // namespace platform
