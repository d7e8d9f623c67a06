// The sprite table's rotors: what a rotor draws follows the sprite it is made of, also once
// that sprite is loaded anew after frames were drawn from it.
#include "platform/sprite_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bmp_parts.h"
#include "platform/raster.h"
#include "platform/screen.h"

namespace {

constexpr std::uint32_t Backdrop = 0xFF123456;

// A 24-bit bitmap of 32 x 32 whose every pixel is colour, but for a black band down the left.
tumblet_test::Bytes Square(std::uint32_t colour) {
    tumblet_test::BmpParts parts = tumblet_test::Blank(32, 32, 24);
    for (std::size_t i = 0; i < parts.pixels.size(); i += 3) {
        if ((i / 3) % 32 < 5) continue;
        parts.pixels[i] = std::uint8_t(colour);
        parts.pixels[i + 1] = std::uint8_t(colour >> 8);
        parts.pixels[i + 2] = std::uint8_t(colour >> 16);
    }
    return parts.ToBytes();
}

// What the table's rotor draws on a 96 x 96 backdrop at the angle.
std::vector<std::uint32_t> RotorPicture(platform::SpriteTable& table, int angle) {
    std::vector<std::uint32_t> pixels(96 * 96, Backdrop);
    table.SetRotorAngle(3, angle);
    table.BeginRotors();
    table.DrawRotor({pixels.data(), 96, 96, 96}, 3, 32, 32);
    table.EndRotors();
    return pixels;
}

// The same drawn straight from the decoded file, turning each pixel.
std::vector<std::uint32_t> TurnedPicture(const tumblet_test::Bytes& file, int angle) {
    const auto image = platform::DecodeBmp(file);
    std::vector<std::uint32_t> pixels(96 * 96, Backdrop);
    platform::BlitRotatedKeyed({pixels.data(), 96, 96, 96},
                               {image->pixels.data(), image->width, image->height, image->width},
                               32, 32, angle);
    return pixels;
}

TEST(SpriteTable, ARotorDrawsTheSpriteAsLoadedLastAtEveryAngle) {
    const tumblet_test::Bytes red = Square(0xC01010), blue = Square(0x1010C0);
    platform::SpriteTable table;
    table.Load(1, red, platform::RotorTexture);
    table.MakeRotor(3, 1);
    for (const int angle : {0, 40, 90, 130, 350}) {
        EXPECT_EQ(RotorPicture(table, angle), TurnedPicture(red, angle)) << angle << " degrees";
    }
    // Frames drawn from the red sprite at 40 degrees must not outlive it.
    table.Load(1, blue, platform::RotorTexture);
    table.MakeRotor(3, 1);
    for (const int angle : {40, 130}) {
        EXPECT_EQ(RotorPicture(table, angle), TurnedPicture(blue, angle)) << angle << " degrees";
    }
    // Cleared, the rotor draws nothing at an angle it drew before.
    table.Clear();
    EXPECT_EQ(RotorPicture(table, 40), std::vector<std::uint32_t>(96 * 96, Backdrop));
}

}  // namespace
