// Turns the bytes of an uncompressed Windows bitmap into pixels, trusting nothing in the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// The most pixels (width x height, in any shape) a picture may have: 2048 x 2048. A decoded
// pixel costs four bytes whatever the file's depth, so one picture costs at most 16 MiB, and a
// 1-bit file of a few hundred KiB cannot claim hundreds of MiB.
inline constexpr std::uint64_t MaxImagePixels = 2048 * 2048;

// The pixel rows must start within this many bytes of the file's start. Headers and a full
// palette need 1162; the rest leaves room for writers that put other data before the rows.
inline constexpr std::uint64_t MaxPixelDataOffset = 64 * 1024;

// A decoded picture: pixels row-major from the top row down, each 0xFFRRGGBB.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// How many bytes from the file's start the picture needs, its last pixel row included, as
// the headers at the start of a file declare it; `head` needs to hold only the headers and
// the palette. Nothing when they are malformed or unsupported, or declare a picture past the
// limits above, so a reader can refuse a file before reading its pixels.
std::optional<std::size_t> BmpFileExtent(std::span<const std::uint8_t> head);

// The picture in `file`, or nothing when any header field, the palette or the pixel data is
// malformed, unsupported, past the limits above or out of the file's bounds. Never reads
// outside `file`, and allocates only after the headers have passed.
std::optional<DecodedImage> DecodeBmp(std::span<const std::uint8_t> file);

}  // namespace platform
