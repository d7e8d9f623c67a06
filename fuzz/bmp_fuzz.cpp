// libFuzzer target holding the bitmap decoder to its contract against a second reading of it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <vector>

#include "platform/bmp_decode.h"

namespace {

using Bytes = std::span<const std::uint8_t>;
using u128 = unsigned __int128;

// A fuzzer finding must stop the run at the broken rule, with the rule named in the log.
void Require(bool ok, const char* rule) {
    if (ok) return;
    std::fprintf(stderr, "bmp_fuzz: broken invariant: %s\n", rule);
    std::fflush(stderr);
    __builtin_trap();
}

std::uint64_t Le(Bytes b, std::size_t at, std::size_t n) {
    std::uint64_t v = 0;
    for (std::size_t i = n; i-- > 0;) v = (v << 8) | b[at + i];
    return v;
}

// What a well-formed file says about itself. Deliberately written apart from the decoder
// (128-bit products instead of divisions, bit offsets instead of per-depth cases) so a
// slip made in one is unlikely to be repeated in the other.
struct Reference {
    std::int64_t width = 0;
    std::int64_t height = 0;
    unsigned bpp = 0;
    std::uint64_t paletteAt = 0;
    std::uint64_t paletteCount = 0;
    std::uint64_t pixelsAt = 0;
    std::uint64_t stride = 0;
    u128 extent = 0;  // bytes from the file's start to the end of the last row
};

// What the headers declare, judged without the pixel rows, within the decoder's limits.
std::optional<Reference> ReadReferenceHeaders(Bytes f) {
    const std::uint64_t size = f.size();
    if (size < 54 || f[0] != 'B' || f[1] != 'M') return std::nullopt;
    Reference r;
    const std::uint64_t infoSize = Le(f, 14, 4);
    if (infoSize < 40 || u128(14) + infoSize > size) return std::nullopt;
    r.width = static_cast<std::int32_t>(Le(f, 18, 4));
    r.height = static_cast<std::int32_t>(Le(f, 22, 4));
    r.bpp = static_cast<unsigned>(Le(f, 28, 2));
    if (Le(f, 30, 4) != 0 || r.width <= 0 || r.height <= 0) return std::nullopt;
    if (u128(r.width) * u128(r.height) > platform::MaxImagePixels) return std::nullopt;
    const bool indexed = r.bpp == 1 || r.bpp == 4 || r.bpp == 8;
    if (!indexed && r.bpp != 16 && r.bpp != 24 && r.bpp != 32) return std::nullopt;
    if (indexed) {
        const std::uint64_t used = Le(f, 46, 4);
        const std::uint64_t most = std::uint64_t{1} << r.bpp;
        if (used > most) return std::nullopt;
        r.paletteCount = used == 0 ? most : used;
    }
    r.paletteAt = 14 + infoSize;
    const std::uint64_t paletteEnd = r.paletteAt + 4 * r.paletteCount;
    r.pixelsAt = Le(f, 10, 4);
    if (paletteEnd > size || r.pixelsAt < paletteEnd) return std::nullopt;
    if (r.pixelsAt > platform::MaxPixelDataOffset) return std::nullopt;
    const std::uint64_t rowBits = std::uint64_t(r.width) * r.bpp;
    r.stride = (rowBits / 32 + (rowBits % 32 != 0)) * 4;
    r.extent = u128(r.pixelsAt) + u128(r.stride) * u128(r.height);
    return r;
}

std::optional<Reference> ReadReference(Bytes f) {
    auto r = ReadReferenceHeaders(f);
    if (!r || r->extent > f.size()) return std::nullopt;
    return r;
}

// The stored value of pixel x in the row starting at `rowAt`; sub-byte values are packed
// from the most significant bit, wider ones are little-endian.
std::uint32_t StoredValue(Bytes f, const Reference& r, std::uint64_t rowAt, std::uint64_t x) {
    const std::uint64_t bit = x * r.bpp;
    const std::size_t at = std::size_t(rowAt + bit / 8);
    if (r.bpp < 8) {
        const unsigned shift = 8 - r.bpp - unsigned(bit % 8);
        return (f[at] >> shift) & ((1u << r.bpp) - 1);
    }
    return static_cast<std::uint32_t>(Le(f, at, r.bpp / 8));
}

// 5-bit channels widen by repeating their top bits below them: 0 -> 0, 31 -> 255.
std::uint32_t Widen5(std::uint32_t v) { return v * 8 + v / 4; }

// The expected picture, or nothing when some palette index misses the palette.
std::optional<std::vector<std::uint32_t>> ReferencePixels(Bytes f, const Reference& r) {
    std::vector<std::uint32_t> out;
    out.reserve(std::size_t(r.width * r.height));
    for (std::int64_t y = 0; y < r.height; ++y) {
        const std::uint64_t rowAt = r.pixelsAt + std::uint64_t(r.height - 1 - y) * r.stride;
        for (std::int64_t x = 0; x < r.width; ++x) {
            std::uint32_t v = StoredValue(f, r, rowAt, std::uint64_t(x));
            std::uint32_t rgb = 0;
            if (r.paletteCount != 0) {
                if (v >= r.paletteCount) return std::nullopt;
                rgb = static_cast<std::uint32_t>(Le(f, std::size_t(r.paletteAt + 4 * v), 3));
            } else if (r.bpp == 16) {
                rgb =
                    (Widen5((v >> 10) & 31) << 16) | (Widen5((v >> 5) & 31) << 8) | Widen5(v & 31);
            } else {
                rgb = v & 0xFFFFFFu;
            }
            out.push_back(0xFF000000u | rgb);
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes file(data, size);

    // Judging by the headers alone: the reader relies on it to refuse before reading rows.
    const auto extent = platform::BmpFileExtent(file);
    const auto head = ReadReferenceHeaders(file);
    Require(extent.has_value() == head.has_value(), "headers judged alike without the rows");
    if (extent) Require(*extent == head->extent, "extent is the rows' offset plus their bytes");
    const auto image = platform::DecodeBmp(file);

    if (image) {
        // The shape of any picture handed back, whatever the file said.
        Require(image->width > 0 && image->height > 0, "positive width and height");
        const std::uint64_t count = std::uint64_t(image->width) * std::uint64_t(image->height);
        Require(image->pixels.size() == count, "pixels.size() == width * height");
        Require(count <= platform::MaxImagePixels, "pixel count within the bound");
        for (const std::uint32_t p : image->pixels)
            Require((p >> 24) == 0xFFu, "every pixel opaque");
        // Bytes must back every pixel. Every file spends 54 bytes on headers. The densest
        // depth, 1 bpp, packs 8 pixels a byte but carries a palette of at least one 4-byte
        // entry; 16 bpp carries none but spends 2 bytes a pixel. The other depths fall under
        // one of these two bounds, and each bound is reached by some valid file.
        Require(size >= 58, "no picture from a file shorter than the smallest valid one");
        Require(count <= 8 * (size - 58) || 2 * count <= size - 54,
                "pixel count backed by the file's bytes");
    }

    // Both readings must agree on whether the file is a picture and, if so, which one.
    const auto ref = ReadReference(file);
    std::optional<std::vector<std::uint32_t>> expected;
    if (ref) expected = ReferencePixels(file, *ref);
    Require(image.has_value() == expected.has_value(), "accepts exactly the well-formed files");
    if (!image) return 0;
    Require(image->width == ref->width && image->height == ref->height,
            "dimensions are the header's");
    Require(image->pixels == *expected, "pixels match the reference reading");
    return 0;
}
