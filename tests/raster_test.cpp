// Opaque sprite copies and turned, colour-keyed rotor copies onto a pixel buffer.
#include "platform/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <utility>
#include <vector>

#include "platform/turn_map.h"

namespace platform {
// Spells a rectangle out in a failure message, instead of its bytes.
void PrintTo(const PixelRect& r, std::ostream* out) {
    *out << "{" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "}";
}
}  // namespace platform

namespace {

using platform::BlitOpaque;
using platform::BlitRotatedKeyed;
using platform::PixelRect;

constexpr std::uint32_t Backdrop = 0xFF123456;
constexpr std::uint32_t Black = 0xFF000000;

struct Buffer {
    Buffer(int w, int h, std::uint32_t fill) : width(w), height(h), pixels(w * h, fill) {}
    platform::PixelView View() { return {pixels.data(), width, height, width}; }
    platform::ConstPixelView Const() const { return {pixels.data(), width, height, width}; }
    std::uint32_t At(int x, int y) const { return pixels[y * width + x]; }
    int width, height;
    std::vector<std::uint32_t> pixels;
};

// The smallest rectangle round every pixel that differs from the fill, empty where none does.
PixelRect ChangedFrom(const Buffer& buffer, std::uint32_t fill) {
    int left = buffer.width, right = -1, top = buffer.height, bottom = -1;
    for (int y = 0; y < buffer.height; ++y) {
        for (int x = 0; x < buffer.width; ++x) {
            if (buffer.At(x, y) == fill) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

// A 32 x 32 arrow stand-in: a red top row, a blue left column, black elsewhere but one
// green pixel near the top-left corner, so every turn and the keying show.
Buffer Marker() {
    Buffer image(32, 32, Black);
    for (int x = 0; x < 32; ++x) image.pixels[x] = 0xFFFF0000;
    for (int y = 1; y < 32; ++y) image.pixels[y * 32] = 0xFF0000FF;
    image.pixels[2 * 32 + 3] = 0xFF00FF00;
    return image;
}

TEST(Raster, QuarterTurnsAreExactAndClockwise) {
    const Buffer marker = Marker();
    struct Case {
        int angle;
        int top_x, top_y;      // where the source's top row, at x = 10, lands
        int green_x, green_y;  // where source (3, 2) lands
    };
    const Case cases[] = {
        {0, 10, 0, 3, 2},    {90, 31, 10, 29, 3}, {180, 21, 31, 28, 29},
        {270, 0, 21, 2, 28}, {360, 10, 0, 3, 2},  {-90, 0, 21, 2, 28},
    };
    for (const Case& c : cases) {
        Buffer target(32, 32, Backdrop);
        BlitRotatedKeyed(target.View(), marker.Const(), 0, 0, c.angle);
        EXPECT_EQ(target.At(c.top_x, c.top_y), 0xFFFF0000u) << c.angle;
        EXPECT_EQ(target.At(c.green_x, c.green_y), 0xFF00FF00u) << c.angle;
        EXPECT_EQ(target.At(16, 16), Backdrop) << "black is keyed out, at " << c.angle;
        int drawn = 0;
        for (std::uint32_t p : target.pixels) drawn += p != Backdrop;
        EXPECT_EQ(drawn, 32 + 31 + 1) << "a quarter turn neither loses nor doubles pixels";
    }
}

TEST(Raster, OnlyPureBlackIsKeyedOutNotTheColoursNextToIt) {
    // One step above black in each channel, beside pure black, in an image's top row.
    Buffer image(32, 32, Black);
    const std::uint32_t near_black[] = {0xFF000001, 0xFF000100, 0xFF010000};
    for (int i = 0; i < 3; ++i) image.pixels[2 * i] = near_black[i];
    for (int angle : {0, 180}) {
        Buffer target(32, 32, Backdrop);
        BlitRotatedKeyed(target.View(), image.Const(), 0, 0, angle);
        for (int i = 0; i < 3; ++i) {
            const int x = angle == 0 ? 2 * i : 31 - 2 * i, y = angle == 0 ? 0 : 31;
            EXPECT_EQ(target.At(x, y), near_black[i])
                << std::hex << near_black[i] << " at " << std::dec << angle;
            EXPECT_EQ(target.At(angle == 0 ? x + 1 : x - 1, y), Backdrop) << "black between";
        }
    }
}

TEST(Raster, InBetweenAnglesReachIntoNeighboursAndClipAtTheEdges) {
    Buffer full(32, 32, 0xFFFFFFFF);
    Buffer target(96, 96, Backdrop);
    BlitRotatedKeyed(target.View(), full.Const(), 32, 32, 45);
    int left = 96, right = -1;
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 96; ++x) {
            if (target.At(x, y) == Backdrop) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    // Half diagonal 22.6 about x = 48: about 6.6 pixels past the cell on each side.
    EXPECT_GE(left, 25);
    EXPECT_LE(left, 26);
    EXPECT_GE(right, 69);
    EXPECT_LE(right, 70);
    // Drawn at the corner of a small buffer, the turned square is cut, not wrapped.
    Buffer small(20, 20, Backdrop);
    BlitRotatedKeyed(small.View(), full.Const(), -16, -16, 40);
    EXPECT_NE(small.At(0, 0), Backdrop);
    EXPECT_EQ(small.At(19, 19), Backdrop);
}

TEST(Raster, OpaqueCopyKeepsBlackAndClips) {
    const Buffer marker = Marker();
    Buffer target(40, 40, Backdrop);
    BlitOpaque(target.View(), marker.Const(), 20, 30);
    EXPECT_EQ(target.At(20, 30), 0xFFFF0000u);
    EXPECT_EQ(target.At(25, 35), Black) << "black is copied like any colour";
    EXPECT_EQ(target.At(19, 30), Backdrop);
    BlitOpaque(target.View(), marker.Const(), -31, -31);
    EXPECT_EQ(target.At(0, 0), Black);
    BlitOpaque(target.View(), marker.Const(), 40, 0);  // wholly outside: nothing
    BlitOpaque(target.View(), marker.Const(), -32, 0);
    EXPECT_EQ(target.At(0, 5), Backdrop);
}

// The turned copy as plainly as it can be written: every pixel of the square round the centre
// that the turned image can reach, mapped back into the image. The copy itself skips what
// cannot be reached; it must draw exactly these pixels.
void PlainTurnedCopy(Buffer& dst, const Buffer& src, int x, int y, int angle) {
    const int turn = ((angle % 360) + 360) % 360;
    const double rad = turn * 3.14159265358979323846 / 180.0;
    double s = std::sin(rad), c = std::cos(rad);
    switch (turn) {
        case 0:
            s = 0, c = 1;
            break;
        case 90:
            s = 1, c = 0;
            break;
        case 180:
            s = 0, c = -1;
            break;
        case 270:
            s = -1, c = 0;
            break;
        default:
            break;
    }
    const int half_w = src.width / 2, half_h = src.height / 2;
    const double cx = x + half_w, cy = y + half_h;
    const int reach = static_cast<int>(std::ceil(std::hypot(src.width, src.height) / 2.0)) + 1;
    for (int dy = std::max(static_cast<int>(cy) - reach, 0);
         dy < std::min(static_cast<int>(cy) + reach, dst.height); ++dy) {
        for (int dx = std::max(static_cast<int>(cx) - reach, 0);
             dx < std::min(static_cast<int>(cx) + reach, dst.width); ++dx) {
            const double rx = dx + 0.5 - cx, ry = dy + 0.5 - cy;
            const double sx = c * rx + s * ry + half_w;
            const double sy = -s * rx + c * ry + half_h;
            if (sx < 0 || sy < 0 || sx >= src.width || sy >= src.height) continue;
            const std::uint32_t p = src.At(static_cast<int>(sx), static_cast<int>(sy));
            if ((p & 0xFFFFFF) != 0) dst.pixels[dy * dst.width + dx] = p;
        }
    }
}

TEST(Raster, ATurnedCopyDrawsExactlyThePixelsOfThePlainMapping) {
    // Square and oblong images, of even and odd sides, every source pixel coloured, so that a
    // pixel lost or gained at a turned edge shows.
    std::vector<Buffer> images;
    for (const auto& [w, h] : {std::pair{32, 32}, std::pair{31, 31}, std::pair{32, 17}}) {
        Buffer image(w, h, Black);
        for (int i = 0; i < w * h; ++i) image.pixels[i] = 0xFF000000u | (0x010203u * (i + 1));
        images.push_back(image);
    }
    images.push_back(Marker());
    const std::pair<int, int> places[] = {{40, 40}, {-13, -9}, {100, 90}, {3, 100}};
    for (const Buffer& image : images) {
        for (int angle = -90; angle < 360; angle += 5) {
            for (const auto& [x, y] : places) {
                Buffer copied(120, 120, Backdrop), plain(120, 120, Backdrop);
                const PixelRect reported =
                    BlitRotatedKeyed(copied.View(), image.Const(), x, y, angle);
                PlainTurnedCopy(plain, image, x, y, angle);
                ASSERT_EQ(copied.pixels, plain.pixels)
                    << image.width << "x" << image.height << " at " << x << "," << y << ", "
                    << angle << " degrees";
                ASSERT_EQ(reported, ChangedFrom(plain, Backdrop));
            }
        }
    }
}

// Frames are drawn from a map of the turn made once per angle; a map that differed from the
// turned copy by one pixel at a rounded edge would leave a frame unlike the others. Every
// angle, images of odd and oblong shapes, and places cut at each of the four edges.
TEST(Raster, ATurnDrawnFromItsMapIsTheTurnedCopyExactly) {
    std::vector<Buffer> images;
    for (const auto& [w, h] : {std::pair{32, 32}, std::pair{31, 31}, std::pair{32, 17}}) {
        Buffer image(w, h, Black);
        for (int i = 0; i < w * h; ++i) image.pixels[i] = 0xFF000000u | (0x010203u * (i + 1));
        // Keyed-out pixels inside the image too, as an arrow's background is.
        for (int i = 0; i < w * h; i += 7) image.pixels[i] = Black;
        images.push_back(image);
    }
    images.push_back(Marker());
    const std::pair<int, int> places[] = {{40, 40}, {-13, -9}, {100, 90}, {3, 100}, {-40, 50}};
    for (const Buffer& image : images) {
        for (int angle = -90; angle < 360; ++angle) {
            const auto map = platform::TurnMap::Make(image.width, image.height, image.width, angle);
            ASSERT_TRUE(map.has_value());
            for (const auto& [x, y] : places) {
                Buffer mapped(120, 120, Backdrop), turned(120, 120, Backdrop);
                const PixelRect from_map = map->Draw(mapped.View(), image.Const(), x, y);
                const PixelRect direct =
                    BlitRotatedKeyed(turned.View(), image.Const(), x, y, angle);
                ASSERT_EQ(mapped.pixels, turned.pixels)
                    << image.width << "x" << image.height << " at " << x << "," << y << ", "
                    << angle << " degrees";
                ASSERT_EQ(from_map, direct) << angle << " degrees at " << x << "," << y;
            }
        }
    }
    // Too many pixels to index in 16 bits: no map, and the copy turns as before.
    EXPECT_FALSE(platform::TurnMap::Make(300, 300, 300, 40).has_value());
    EXPECT_FALSE(platform::TurnMap::Make(0, 32, 32, 40).has_value());
}

// A screen shows again only what a copy reports, so a report that misses one drawn pixel
// leaves a stale one in the window. On the board's 192 x 212 screen: each rotor reports the
// exact box round what it drew, keyed-out black left out and cut at the screen's edges.
TEST(Raster, ARotorReportsTheBoxRoundWhatItDrewClipped) {
    const Buffer full(32, 32, 0xFFFFFFFF);
    const Buffer marker = Marker();
    struct Case {
        const char* where;
        int x, y, angle;
        PixelRect expected;  // where it is known whole; otherwise only the box drawn is
    };
    const Case cases[] = {
        {"a quarter turn in the board", 64, 96, 90, {64, 96, 32, 32}},
        {"40 degrees in the board", 64, 96, 40, {}},
        {"40 degrees in the top right cell", 160, 0, 40, {}},
        {"50 degrees in the bottom left cell, into the band", 0, 160, 50, {}},
        {"45 degrees below the screen's last row", 0, 212 + 7, 45, {}},
        {"40 degrees wholly off the left edge", -60, 96, 40, {}},
        {"40 degrees wholly below the screen", 64, 212 + 40, 40, {}},
    };
    for (const Case& c : cases) {
        for (const Buffer* image : {&full, &marker}) {
            Buffer screen(192, 212, Backdrop);
            const PixelRect reported =
                BlitRotatedKeyed(screen.View(), image->Const(), c.x, c.y, c.angle);
            const PixelRect drawn = ChangedFrom(screen, Backdrop);
            EXPECT_EQ(reported, drawn) << c.where << (image == &full ? ", full" : ", marker");
            if (image == &full && !c.expected.Empty()) {
                EXPECT_EQ(reported, c.expected) << c.where;
            }
            if (reported.Empty()) continue;
            EXPECT_GE(reported.x, 0) << c.where;
            EXPECT_GE(reported.y, 0) << c.where;
            EXPECT_LE(reported.x + reported.width, 192) << c.where;
            EXPECT_LE(reported.y + reported.height, 212) << c.where;
        }
    }
    // The top right cell at 40 degrees: cut at the top and right edges, about 6.5 pixels over
    // into the cell on its left and the one below.
    Buffer screen(192, 212, Backdrop);
    const PixelRect corner = BlitRotatedKeyed(screen.View(), full.Const(), 160, 0, 40);
    EXPECT_EQ(corner.y, 0);
    EXPECT_EQ(corner.x + corner.width, 192);
    EXPECT_GE(corner.x, 160 - 7);
    EXPECT_LE(corner.x, 160 - 6);
    EXPECT_GE(corner.height, 32 + 6);
    EXPECT_LE(corner.height, 32 + 7);
    // Only the image's black pixels in reach: nothing drawn, nothing reported.
    const Buffer black(32, 32, Black);
    EXPECT_TRUE(BlitRotatedKeyed(screen.View(), black.Const(), 64, 64, 40).Empty());
}

TEST(Raster, AnOpaqueCopyReportsItsBoxClippedToTheBuffer) {
    const Buffer marker = Marker();
    struct Case {
        int x, y;
        PixelRect expected;
    };
    const Case cases[] = {
        {4, 2, {4, 2, 32, 32}},      // wholly inside
        {20, 30, {20, 30, 20, 10}},  // cut at the right and bottom
        {-31, -31, {0, 0, 1, 1}},    // one pixel left at the top left
        {40, 0, {}},                 // wholly outside
        {0, -32, {}},
    };
    for (const Case& c : cases) {
        Buffer target(40, 40, Backdrop);
        EXPECT_EQ(BlitOpaque(target.View(), marker.Const(), c.x, c.y), c.expected)
            << c.x << "," << c.y;
    }
}

TEST(Raster, UnitedHoldsBothRectanglesAndIgnoresEmptyOnes) {
    struct Case {
        PixelRect a, b, expected;
    };
    const Case cases[] = {
        {{}, {}, {}},
        {{}, {3, 4, 5, 6}, {3, 4, 5, 6}},
        {{3, 4, 5, 6}, {}, {3, 4, 5, 6}},
        // An empty rectangle far away must not stretch the union towards itself.
        {{3, 4, 5, 6}, {100, 100, 0, 7}, {3, 4, 5, 6}},
        {{0, 0, 32, 32}, {16, 16, 32, 32}, {0, 0, 48, 48}},
        {{160, 0, 32, 32}, {0, 180, 10, 10}, {0, 0, 192, 190}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::United(c.a, c.b), c.expected)
            << testing::PrintToString(c.a) << " | " << testing::PrintToString(c.b);
    }
}

}  // namespace
