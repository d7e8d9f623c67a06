// Pixel copies onto a 32-bit back buffer: opaque sprite copies and turned, colour-keyed rotors.
#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr std::uint32_t RgbMask = 0x00FFFFFF;

// Sine and cosine with exact values at the quarter turns, so that the four arrow directions
// map pixel for pixel instead of by rounding a 6e-17.
void SinCos(int angle, double& s, double& c) {
    angle %= 360;
    if (angle < 0) angle += 360;
    switch (angle) {
        case 0:
            s = 0;
            c = 1;
            return;
        case 90:
            s = 1;
            c = 0;
            return;
        case 180:
            s = 0;
            c = -1;
            return;
        case 270:
            s = -1;
            c = 0;
            return;
        default:
            break;
    }
    const double rad = angle * std::numbers::pi / 180.0;
    s = std::sin(rad);
    c = std::cos(rad);
}

}  // namespace

PixelRect United(const PixelRect& a, const PixelRect& b) {
    if (a.Empty()) return b.Empty() ? PixelRect{} : b;
    if (b.Empty()) return a;
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

PixelRect BlitOpaque(PixelView dst, ConstPixelView src, int x, int y) {
    const int x0 = std::max(x, 0), x1 = std::min(x + src.width, dst.width);
    const int y0 = std::max(y, 0), y1 = std::min(y + src.height, dst.height);
    if (x0 >= x1 || y0 >= y1) return {};
    for (int dy = y0; dy < y1; ++dy) {
        const std::uint32_t* from = src.pixels + (dy - y) * src.stride + (x0 - x);
        std::copy(from, from + (x1 - x0), dst.pixels + dy * dst.stride + x0);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect BlitRotatedKeyed(PixelView dst, ConstPixelView src, int x, int y, int angle) {
    if (src.width <= 0 || src.height <= 0) return {};
    double s = 0, c = 1;
    SinCos(angle, s, c);
    const int half_w = src.width / 2, half_h = src.height / 2;
    const double cx = x + half_w, cy = y + half_h;
    // The turned image fits in a square whose half side is the image's half diagonal.
    const int reach = static_cast<int>(std::ceil(std::hypot(src.width, src.height) / 2.0)) + 1;
    const int x0 = std::max(static_cast<int>(cx) - reach, 0);
    const int x1 = std::min(static_cast<int>(cx) + reach, dst.width);
    const int y0 = std::max(static_cast<int>(cy) - reach, 0);
    const int y1 = std::min(static_cast<int>(cy) + reach, dst.height);
    // Wholly off the buffer: nothing drawn, and no box, not one of negative size.
    if (x0 >= x1 || y0 >= y1) return {};
    // The drawn pixels' extent, from an empty one: left above right, top below bottom.
    int left = x1, right = x0 - 1, top = y1, bottom = y0 - 1;
    // Each pixel in reach asks where it came from, so the choice of pixels is the plain
    // mapping's, rounding and all. Rotor frames are drawn from a map made this way once per
    // angle, so this runs seldom and stays simple.
    for (int dy = y0; dy < y1; ++dy) {
        const double ry = dy + 0.5 - cy;
        std::uint32_t* row = dst.pixels + dy * dst.stride;
        for (int dx = x0; dx < x1; ++dx) {
            const double rx = dx + 0.5 - cx;
            // Inverse of the clockwise turn (y grows downwards): where this pixel came from.
            const double sx = c * rx + s * ry + half_w;
            const double sy = -s * rx + c * ry + half_h;
            if (sx < 0 || sy < 0 || sx >= src.width || sy >= src.height) continue;
            const std::uint32_t p =
                src.pixels[static_cast<int>(sy) * src.stride + static_cast<int>(sx)];
            if ((p & RgbMask) == 0) continue;
            row[dx] = p;
            left = std::min(left, dx);
            right = std::max(right, dx);
            top = std::min(top, dy);
            bottom = dy;
        }
    }
    if (right < left) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace platform
