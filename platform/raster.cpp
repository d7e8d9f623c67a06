// Pixel copies onto a 32-bit back buffer: opaque sprite copies and turned, colour-keyed rotors.
#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>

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

// The pixels of a row of the destination, [from, to) within [x0, x1), that can take a pixel of
// the turned image: where the source position, linear along the row, lies in the image. A pixel
// to spare on each side covers the rounding of the division; each pixel is still tested.
std::pair<int, int> RowSpan(double c_ry, double s_ry, double c, double s, ConstPixelView src,
                            double cx, int x0, int x1) {
    double low = -1e18, high = 1e18;  // the span of rx = dx + 0.5 - cx
    // a * rx + b must lie in [0, length).
    const auto keep = [&](double a, double b, int length) {
        if (a == 0) {
            if (b < 0 || b >= length) high = low - 1;
            return;
        }
        double first = -b / a, last = (length - b) / a;
        if (a < 0) std::swap(first, last);
        low = std::max(low, first);
        high = std::min(high, last);
    };
    keep(c, s_ry + src.width / 2, src.width);
    keep(-s, c_ry + src.height / 2, src.height);
    if (high < low) return {x0, x0};
    const double from = std::max(std::floor(low + cx - 0.5) - 1, static_cast<double>(x0));
    const double to = std::min(std::ceil(high + cx - 0.5) + 2, static_cast<double>(x1));
    if (to <= from) return {x0, x0};
    return {static_cast<int>(from), static_cast<int>(to)};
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
    const bool quarter_turn = s == 0 || c == 0;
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
    for (int dy = y0; dy < y1; ++dy) {
        const double ry = dy + 0.5 - cy;
        const double s_ry = s * ry, c_ry = c * ry;
        // Inverse of the clockwise turn (y grows downwards): where a pixel of this row came
        // from. Along the row each coordinate only grows or only shrinks, so the pixels whose
        // source lies in the image are one unbroken run; once its ends are found, the pixels
        // between them need no test.
        const auto source_x = [&](int dx) { return c * (dx + 0.5 - cx) + s_ry + half_w; };
        const auto source_y = [&](int dx) { return -s * (dx + 0.5 - cx) + c_ry + half_h; };
        const auto inside = [&](int dx) {
            const double sx = source_x(dx), sy = source_y(dx);
            return sx >= 0 && sy >= 0 && sx < src.width && sy < src.height;
        };
        auto [first, end] = RowSpan(c_ry, s_ry, c, s, src, cx, x0, x1);
        while (first < end && !inside(first)) ++first;
        while (end > first && !inside(end - 1)) --end;
        std::uint32_t* row = dst.pixels + dy * dst.stride;
        int row_left = end, row_right = first - 1;
        const auto put = [&](int dx, std::uint32_t p) {
            if ((p & RgbMask) == 0) return;
            row[dx] = p;
            row_left = std::min(row_left, dx);
            row_right = dx;
        };
        if (quarter_turn && first < end) {
            // The source positions are whole numbers and a half, exactly, and step by a
            // whole pixel from one destination pixel to the next: the same pixels by counting.
            std::ptrdiff_t at = static_cast<std::ptrdiff_t>(source_y(first)) * src.stride +
                                static_cast<std::ptrdiff_t>(source_x(first));
            const std::ptrdiff_t step = static_cast<int>(c) - static_cast<int>(s) * src.stride;
            for (int dx = first; dx < end; ++dx, at += step) put(dx, src.pixels[at]);
        } else {
            for (int dx = first; dx < end; ++dx) {
                put(dx, src.pixels[static_cast<int>(source_y(dx)) * src.stride +
                                   static_cast<int>(source_x(dx))]);
            }
        }
        if (row_right < row_left) continue;
        left = std::min(left, row_left);
        right = std::max(right, row_right);
        top = std::min(top, dy);
        bottom = dy;
    }
    if (right < left) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace platform
