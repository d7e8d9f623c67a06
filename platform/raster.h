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

// A rectangle of buffer pixels; one without width or height covers nothing.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The smallest rectangle that holds both; an empty one adds nothing.
PixelRect United(const PixelRect& a, const PixelRect& b);

// Each copy reports the rectangle of the buffer it wrote to, clipped to the buffer, so that
// a screen can show again only what changed; empty when it wrote nothing.

// Copies every source pixel, black included, with its top-left corner at (x, y); clipped.
PixelRect BlitOpaque(PixelView dst, ConstPixelView src, int x, int y);

// Draws src turned clockwise by angle degrees about (x + w/2, y + h/2), the halves rounded
// down, sampling the nearest source pixel; pure black source pixels are left out. Clipped.
// The rectangle is the one round the pixels it drew, the keyed-out ones left out.
PixelRect BlitRotatedKeyed(PixelView dst, ConstPixelView src, int x, int y, int angle);

}  // namespace platform
