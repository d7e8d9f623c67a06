// Where each pixel of an image turned by one angle comes from, worked out once and drawn from
// for every frame that shows the image at that angle.
#include "platform/turn_map.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

std::optional<TurnMap> TurnMap::Make(int width, int height, int stride, int angle) {
    if (width <= 0 || height <= 0 || stride < width) return std::nullopt;
    // Each pixel's source is found by the turned copy itself, drawn from an image whose
    // pixels are their own indices, plus one so that none is black and keyed out. The map is
    // then the turned copy's very choice of pixels, rounding and all.
    const long long last = static_cast<long long>(height - 1) * stride + (width - 1);
    if (last + 1 > std::numeric_limits<std::uint16_t>::max()) return std::nullopt;
    std::vector<std::uint32_t> indices(static_cast<std::size_t>(height) * stride, 0);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const int index = row * stride + column;
            indices[static_cast<std::size_t>(index)] =
                0xFF000000u | static_cast<std::uint32_t>(index + 1);
        }
    }
    // A scratch buffer that holds the whole turned image unclipped, with the image placed at
    // its middle: the turned image reaches its half diagonal from the centre, and a pixel more.
    const int reach = static_cast<int>(std::ceil(std::hypot(width, height) / 2.0)) + 2;
    const int side = 2 * reach + std::max(width, height);
    std::vector<std::uint32_t> scratch(static_cast<std::size_t>(side) * side, 0);
    const int place = reach;
    BlitRotatedKeyed({scratch.data(), side, side, side}, {indices.data(), width, height, stride},
                     place, place, angle);
    TurnMap map;
    for (int row = 0; row < side; ++row) {
        const std::uint32_t* line = scratch.data() + static_cast<std::size_t>(row) * side;
        for (int column = 0; column < side;) {
            if (line[column] == 0) {
                ++column;
                continue;
            }
            Run run{row - place, column - place, 0, static_cast<int>(map.sources_.size())};
            for (; column < side && line[column] != 0; ++column, ++run.length)
                map.sources_.push_back(static_cast<std::uint16_t>((line[column] & 0xFFFFFFu) - 1));
            map.runs_.push_back(run);
        }
    }
    return map;
}

PixelRect TurnMap::Draw(PixelView dst, ConstPixelView src, int x, int y) const {
    constexpr std::uint32_t RgbMask = 0x00FFFFFF;
    int left = dst.width, right = -1, top = dst.height, bottom = -1;
    for (const Run& run : runs_) {
        const int dy = y + run.top;
        if (dy < 0 || dy >= dst.height) continue;
        const int from = std::max(x + run.left, 0);
        const int to = std::min(x + run.left + run.length, dst.width);
        if (from >= to) continue;
        std::uint32_t* line = dst.pixels + static_cast<std::ptrdiff_t>(dy) * dst.stride;
        const std::uint16_t* source = sources_.data() + run.first_source + (from - x - run.left);
        int run_left = to, run_right = from - 1;
        for (int dx = from; dx < to; ++dx, ++source) {
            const std::uint32_t p = src.pixels[*source];
            if ((p & RgbMask) == 0) continue;
            line[dx] = p;
            run_left = std::min(run_left, dx);
            run_right = dx;
        }
        if (run_right < run_left) continue;
        left = std::min(left, run_left);
        right = std::max(right, run_right);
        top = std::min(top, dy);
        bottom = std::max(bottom, dy);
    }
    if (right < left) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace platform
