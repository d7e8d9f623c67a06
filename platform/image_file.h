// Reads an image file into memory without trusting what kind of file it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/bmp_decode.h"

namespace platform {

// The most bytes any picture within the decoder's limits needs: its pixel rows starting as
// late as allowed, at four bytes a pixel (32 bits, or the row padding of a 1-pixel-wide
// picture). A larger file holds nothing more that could be drawn, and is refused unread.
inline constexpr std::size_t MaxImageFileBytes = MaxPixelDataOffset + 4 * MaxImagePixels;

// The bytes of a bitmap file, from its start to the end of its last pixel row, or nothing.
// The headers are read first and the picture they declare is checked against the decoder's
// limits before any pixel is read; bytes after the last row are never read. Only regular
// files are read, and opening never blocks, so a FIFO or a device named like an image cannot
// stall start-up.
std::optional<std::vector<std::uint8_t>> ReadImageFile(const std::string& path);

}  // namespace platform
