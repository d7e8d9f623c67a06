// Turns the bytes of an uncompressed Windows bitmap into pixels, trusting nothing in the file.
#include "platform/bmp_decode.h"

#include <cstddef>

namespace platform {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint64_t kFileHeaderSize = 14;
// Every info header from BITMAPINFOHEADER on starts with the same 40-byte layout; only that
// prefix is read, so the later versions are accepted without parsing their extra fields.
constexpr std::uint64_t kMinInfoHeaderSize = 40;
constexpr std::uint64_t kPaletteEntrySize = 4;

// Offsets of the fields read, counted from the start of the file.
constexpr std::size_t kOffBitsAt = 10;
constexpr std::size_t kInfoSizeAt = 14;
constexpr std::size_t kWidthAt = 18;
constexpr std::size_t kHeightAt = 22;
constexpr std::size_t kBitsPerPixelAt = 28;
constexpr std::size_t kCompressionAt = 30;
constexpr std::size_t kColoursUsedAt = 46;

// Where everything lives once the headers have been checked against the limits.
struct Layout {
    int width = 0;
    int height = 0;
    int bpp = 0;
    std::uint64_t paletteAt = 0;
    std::uint32_t paletteCount = 0;  // zero for the direct-colour depths
    std::uint64_t pixelsAt = 0;
    std::uint64_t stride = 0;
    std::uint64_t extent = 0;  // bytes from the file's start to the end of the last row
};

// Callers check bounds first; these only assemble little-endian values.
std::uint32_t U16(Bytes b, std::size_t at) { return b[at] | (std::uint32_t{b[at + 1]} << 8); }
std::uint32_t U32(Bytes b, std::size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }

bool IsPaletteDepth(int bpp) { return bpp == 1 || bpp == 4 || bpp == 8; }
bool IsSupportedDepth(int bpp) {
    return IsPaletteDepth(bpp) || bpp == 16 || bpp == 24 || bpp == 32;
}

// Palette size from the colours-used field, or nothing when it claims more than the depth
// can index (such entries could never be used, so the file is not what it says it is).
std::optional<std::uint32_t> PaletteCount(int bpp, std::uint32_t coloursUsed) {
    if (!IsPaletteDepth(bpp)) return 0;  // an optional palette here is never looked at
    const std::uint32_t most = std::uint32_t{1} << bpp;
    if (coloursUsed == 0) return most;
    if (coloursUsed > most) return std::nullopt;
    return coloursUsed;
}

// Checks the size-independent header fields; the 40-byte info header is known to be present.
std::optional<Layout> ReadFields(Bytes file) {
    const auto width = static_cast<std::int32_t>(U32(file, kWidthAt));
    const auto height = static_cast<std::int32_t>(U32(file, kHeightAt));
    const int bpp = static_cast<int>(U16(file, kBitsPerPixelAt));
    // Negative heights (top-down rows) are refused too: nothing this program loads uses them.
    if (U32(file, kCompressionAt) != 0 || width <= 0 || height <= 0 || !IsSupportedDepth(bpp))
        return std::nullopt;
    // What the picture will cost is known from here on; refuse it before anything is sized
    // by it. Both factors are below 2^31, so the product is exact.
    if (std::uint64_t(width) * std::uint64_t(height) > MaxImagePixels) return std::nullopt;
    const auto count = PaletteCount(bpp, U32(file, kColoursUsedAt));
    if (!count) return std::nullopt;
    Layout layout;
    layout.width = width;
    layout.height = height;
    layout.bpp = bpp;
    layout.paletteCount = *count;
    return layout;
}

// Everything the headers say, checked against the bytes at hand up to the end of the
// palette; the pixel rows themselves need not be there yet.
std::optional<Layout> ReadHeaders(Bytes file) {
    const std::uint64_t size = file.size();
    if (size < kFileHeaderSize + 4 || file[0] != 'B' || file[1] != 'M') return std::nullopt;
    const std::uint64_t infoSize = U32(file, kInfoSizeAt);
    if (infoSize < kMinInfoHeaderSize || kFileHeaderSize + infoSize > size) return std::nullopt;
    auto layout = ReadFields(file);
    if (!layout) return std::nullopt;
    layout->paletteAt = kFileHeaderSize + infoSize;
    const std::uint64_t paletteEnd = layout->paletteAt + layout->paletteCount * kPaletteEntrySize;
    layout->pixelsAt = U32(file, kOffBitsAt);
    if (paletteEnd > size || layout->pixelsAt < paletteEnd || layout->pixelsAt > MaxPixelDataOffset)
        return std::nullopt;
    const std::uint64_t rowBits = std::uint64_t(layout->width) * std::uint64_t(layout->bpp);
    layout->stride = (rowBits + 31) / 32 * 4;
    // No overflow: the offset is at most 64 KiB and a stride at most 4 bytes a pixel, so the
    // rows take at most 4 x MaxImagePixels bytes.
    layout->extent = layout->pixelsAt + layout->stride * std::uint64_t(layout->height);
    return layout;
}

std::vector<std::uint32_t> ReadPalette(Bytes file, const Layout& layout) {
    std::vector<std::uint32_t> colours(layout.paletteCount);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const std::size_t at = std::size_t(layout.paletteAt) + i * kPaletteEntrySize;
        colours[i] = U32(file, at) & 0xFFFFFFu;  // B, G, R land as 0xRRGGBB; drop the reserved
    }
    return colours;
}

// The stored value of pixel x: a palette index for 1/4/8 bpp, else the packed colour bits.
// Sub-byte pixels are packed most significant bits first.
std::uint32_t Sample(Bytes row, std::size_t x, int bpp) {
    switch (bpp) {
        case 1:
            return (row[x / 8] >> (7 - x % 8)) & 0x1u;
        case 4:
            return (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xFu;
        case 8:
            return row[x];
        case 16:
            return U16(row, 2 * x);
        case 24:
            return U16(row, 3 * x) | (std::uint32_t{row[3 * x + 2]} << 16);
        default:
            return U32(row, 4 * x) & 0xFFFFFFu;  // 32 bpp: the fourth byte is unused
    }
}

// Widens a 5-bit channel so 0 maps to 0 and 31 to 255, spreading the steps evenly.
std::uint32_t Expand5(std::uint32_t v) { return (v << 3) | (v >> 2); }

std::uint32_t From555(std::uint32_t v) {
    return (Expand5((v >> 10) & 0x1Fu) << 16) | (Expand5((v >> 5) & 0x1Fu) << 8) |
           Expand5(v & 0x1Fu);
}

// Converts one stored row into output pixels; false when an index misses the palette.
bool DecodeRow(Bytes row, const Layout& layout, const std::vector<std::uint32_t>& palette,
               std::uint32_t* out) {
    for (std::size_t x = 0; x < std::size_t(layout.width); ++x) {
        std::uint32_t rgb = Sample(row, x, layout.bpp);
        if (IsPaletteDepth(layout.bpp)) {
            if (rgb >= palette.size()) return false;
            rgb = palette[rgb];
        } else if (layout.bpp == 16) {
            rgb = From555(rgb);
        }
        out[x] = 0xFF000000u | rgb;
    }
    return true;
}

}  // namespace

std::optional<std::size_t> BmpFileExtent(std::span<const std::uint8_t> head) {
    const auto layout = ReadHeaders(head);
    if (!layout) return std::nullopt;
    return std::size_t(layout->extent);
}

std::optional<DecodedImage> DecodeBmp(std::span<const std::uint8_t> file) {
    const auto layout = ReadHeaders(file);
    if (!layout || layout->extent > file.size()) return std::nullopt;
    const auto palette = ReadPalette(file, *layout);
    DecodedImage image;
    image.width = layout->width;
    image.height = layout->height;
    // Safe to allocate now: the headers are within the limits and every row is in the file.
    image.pixels.resize(std::size_t(layout->width) * std::size_t(layout->height));
    for (std::size_t y = 0; y < std::size_t(layout->height); ++y) {
        const std::size_t stored = std::size_t(layout->height) - 1 - y;  // rows run bottom-up
        const Bytes row = file.subspan(std::size_t(layout->pixelsAt + stored * layout->stride),
                                       std::size_t(layout->stride));
        if (!DecodeRow(row, *layout, palette, image.pixels.data() + y * layout->width))
            return std::nullopt;
    }
    return image;
}

}  // namespace platform
