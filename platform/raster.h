// Pixel copies onto a 32-bit back buffer: opaque sprite copies and turned, colour-keyed rotors.
#pragma once

#include <cstdint>

namespace platform {

// A view of 0xFFRRGGBB pixels; stride counts pixels from one row to the next.
struct PixelView {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

struct ConstPixelView {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// Copies every source pixel, black included, with its top-left corner at (x, y); clipped.
void BlitOpaque(PixelView dst, ConstPixelView src, int x, int y);

// Draws src turned clockwise by angle degrees about (x + w/2, y + h/2), the halves rounded
// down, sampling the nearest source pixel; pure black source pixels are left out. Clipped.
void BlitRotatedKeyed(PixelView dst, ConstPixelView src, int x, int y, int angle);

}  // namespace platform
