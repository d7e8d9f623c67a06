// Turns the bytes of an uncompressed Windows bitmap into pixels, trusting nothing in the file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// A decoded picture: pixels row-major from the top row down, each 0xFFRRGGBB.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// The picture in `file`, or nothing when any header field, the palette or the pixel data is
// malformed, unsupported or out of the file's bounds. Never reads outside `file`.
std::optional<DecodedImage> DecodeBmp(std::span<const std::uint8_t> file);

}  // namespace platform
