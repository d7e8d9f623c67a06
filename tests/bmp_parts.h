// Writes bitmap files field by field, so a test can make any one field lie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tumblet_test {

using Bytes = std::vector<std::uint8_t>;

inline void PutU16(Bytes& out, std::size_t at, std::uint32_t v) {
    out[at] = std::uint8_t(v);
    out[at + 1] = std::uint8_t(v >> 8);
}
inline void PutU32(Bytes& out, std::size_t at, std::uint32_t v) {
    PutU16(out, at, v);
    PutU16(out, at + 2, v >> 16);
}

// The fields of a bitmap file, written out by Bytes(). Everything defaults to a valid
// file; the knobs exist so a test can make exactly one field lie.
struct BmpParts {
    char signature[2] = {'B', 'M'};
    std::uint32_t infoSize = 40;                 // bytes actually written for the info header
    std::optional<std::uint32_t> infoSizeField;  // what the header claims, if not infoSize
    std::int32_t width = 3;
    std::int32_t height = 2;
    std::uint32_t bpp = 24;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    std::vector<std::uint32_t> palette;    // 0x00RRGGBB, written as B, G, R, 0xA5
    std::uint32_t gap = 0;                 // bytes between palette and pixel data
    std::optional<std::uint32_t> offBits;  // replaces the true pixel data offset
    Bytes pixels;                          // stored rows, bottom row first, padded

    Bytes ToBytes() const {
        const std::size_t pixelsAt = 14 + infoSize + 4 * palette.size() + gap;
        Bytes out(pixelsAt, 0);
        out[0] = std::uint8_t(signature[0]);
        out[1] = std::uint8_t(signature[1]);
        PutU32(out, 2, std::uint32_t(pixelsAt + pixels.size()));
        PutU32(out, 10, offBits.value_or(std::uint32_t(pixelsAt)));
        PutU32(out, 14, infoSizeField.value_or(infoSize));
        PutU32(out, 18, std::uint32_t(width));
        PutU32(out, 22, std::uint32_t(height));
        PutU16(out, 26, 1);
        PutU16(out, 28, bpp);
        PutU32(out, 30, compression);
        PutU32(out, 34, std::uint32_t(pixels.size()));
        PutU32(out, 46, coloursUsed);
        for (std::size_t i = 0; i < palette.size(); ++i)
            PutU32(out, 14 + infoSize + 4 * i, 0xA5000000u | (palette[i] & 0xFFFFFFu));
        out.insert(out.end(), pixels.begin(), pixels.end());
        return out;
    }
};

// A file of the given shape whose rows are all present and all zero: palette index 0 for
// the palette depths, which get a two-entry palette, and black otherwise.
inline BmpParts Blank(std::int32_t width, std::int32_t height, std::uint32_t bpp) {
    BmpParts p;
    p.width = width;
    p.height = height;
    p.bpp = bpp;
    if (bpp <= 8) {
        p.coloursUsed = 2;
        p.palette = {0x000000, 0xFFFFFF};
    }
    const std::size_t stride = (std::size_t(width) * bpp + 31) / 32 * 4;
    p.pixels.assign(stride * std::size_t(height), 0);
    return p;
}

}  // namespace tumblet_test
