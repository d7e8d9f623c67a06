// Reads an image file into memory without trusting what kind of file it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// No 32 x 32 bitmap of any accepted depth comes near this; larger files are refused whole.
inline constexpr std::size_t MaxImageFileBytes = 1 << 20;

// The bytes of a regular file of at most MaxImageFileBytes, or nothing. Opening never blocks,
// so a FIFO or a device named like an image cannot stall start-up.
std::optional<std::vector<std::uint8_t>> ReadImageFile(const std::string& path);

}  // namespace platform
