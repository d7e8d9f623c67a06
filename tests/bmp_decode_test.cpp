// Checks that the bitmap decoder reproduces every accepted depth exactly and refuses bad files.
#include "platform/bmp_decode.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/bmp_parts.h"

namespace {

using platform::DecodeBmp;
using tumblet_test::BmpParts;
using tumblet_test::Bytes;

// Copies into a buffer of exactly the file's length, so AddressSanitizer flags any read
// past the end instead of it landing in a vector's spare capacity.
std::optional<platform::DecodedImage> Decode(const Bytes& file, std::size_t length) {
    const Bytes exact(file.begin(), file.begin() + std::ptrdiff_t(length));
    return DecodeBmp(exact);
}
std::optional<platform::DecodedImage> Decode(const Bytes& file) {
    return Decode(file, file.size());
}

// ---- Valid 3 x 2 fixtures, one per depth. Pixel bytes are written by hand (bottom row
// first) so a bit-order, row-order or channel-order slip in the decoder cannot be mirrored
// by the test. Padding is filled with values that would be wrong if decoded.

const std::vector<std::uint32_t> kFourColours = {0x102030, 0xC0FFEE, 0xFF0000, 0x0000FF};

BmpParts OneBit() {
    BmpParts p;
    p.bpp = 1;
    p.palette = {0x000000, 0xFFFFFF};
    // top 1 0 1, bottom 0 1 1; trailing bits of each byte set to 1 and ignored
    p.pixels = {0x7F, 0xAA, 0xAA, 0xAA, 0xBF, 0x55, 0x55, 0x55};
    return p;
}

BmpParts FourBitShortPalette() {
    BmpParts p;
    p.bpp = 4;
    p.coloursUsed = 3;
    p.palette = {kFourColours[0], kFourColours[1], kFourColours[2]};
    // top 0 1 2, bottom 2 2 0; the unused low nibble is 0xF, which would miss the palette
    p.pixels = {0x22, 0x0F, 0xEE, 0xEE, 0x01, 0x2F, 0xEE, 0xEE};
    return p;
}

BmpParts EightBit() {
    BmpParts p;
    p.bpp = 8;
    p.coloursUsed = 4;
    p.palette = kFourColours;
    // top 3 0 1, bottom 2 3 0; padding byte 0xFF would miss the palette
    p.pixels = {2, 3, 0, 0xFF, 3, 0, 1, 0xFF};
    return p;
}

BmpParts SixteenBit() {
    BmpParts p;
    p.bpp = 16;
    // top: pure red, green, blue. bottom: 0xFFFF (bit 15 set, must not leak anywhere),
    // 0xC03F = unused bit + R 16, G 1, B 31, and 0x0421 = R 1, G 1, B 1.
    p.pixels = {0xFF, 0xFF, 0x3F, 0xC0, 0x21, 0x04, 0xEE, 0xEE,
                0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xEE, 0xEE};
    return p;
}

BmpParts TwentyFourBit() {
    BmpParts p;
    p.bpp = 24;
    p.pixels = {0xCC, 0xBB, 0xAA, 0xFF, 0xEE, 0xDD, 0x03, 0x02, 0x01, 0x99, 0x99, 0x99,
                0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x99, 0x88, 0x77, 0x99, 0x99, 0x99};
    return p;
}

BmpParts ThirtyTwoBit() {
    BmpParts p;
    p.bpp = 32;
    // the fourth byte varies and must never reach the output's alpha
    p.pixels = {0xCC, 0xBB, 0xAA, 0x00, 0xFF, 0xEE, 0xDD, 0x7F, 0x03, 0x02, 0x01, 0x80,
                0x33, 0x22, 0x11, 0x01, 0x66, 0x55, 0x44, 0xFF, 0x99, 0x88, 0x77, 0x00};
    return p;
}

const std::vector<std::uint32_t> kDirectExpected = {0xFF112233, 0xFF445566, 0xFF778899,
                                                    0xFFAABBCC, 0xFFDDEEFF, 0xFF010203};

struct AcceptCase {
    std::string name;
    BmpParts parts;
    std::vector<std::uint32_t> expected;  // top row first
};

std::vector<AcceptCase> AcceptCases() {
    auto afterGap = TwentyFourBit();
    afterGap.gap = 6;  // pixel data is found through bfOffBits, not assumed to follow
    auto bigHeader = EightBit();
    bigHeader.infoSize = 124;  // the palette moves with the header
    auto paletteInDirect = TwentyFourBit();
    paletteInDirect.coloursUsed = 300;  // direct-colour files may list colours; never used
    const std::vector<std::uint32_t> eightBitExpected = {0xFF0000FF, 0xFF102030, 0xFFC0FFEE,
                                                         0xFFFF0000, 0xFF0000FF, 0xFF102030};
    return {
        {"OneBit",
         OneBit(),
         {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF}},
        {"FourBitShortPalette",
         FourBitShortPalette(),
         {0xFF102030, 0xFFC0FFEE, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFF102030}},
        {"EightBit", EightBit(), eightBitExpected},
        {"SixteenBit",
         SixteenBit(),
         {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF8408FF, 0xFF080808}},
        {"TwentyFourBit", TwentyFourBit(), kDirectExpected},
        {"ThirtyTwoBit", ThirtyTwoBit(), kDirectExpected},
        {"PixelDataAfterGap", afterGap, kDirectExpected},
        {"V5HeaderMovesPalette", bigHeader, eightBitExpected},
        {"ColoursUsedIgnoredForDirectColour", paletteInDirect, kDirectExpected},
    };
}

class BmpAccepts : public testing::TestWithParam<AcceptCase> {};

TEST_P(BmpAccepts, DecodesPixelExact) {
    const auto image = Decode(GetParam().parts.ToBytes());
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->pixels, GetParam().expected);
}

// Trailing bytes after the last row are not part of the picture and do not spoil it.
TEST_P(BmpAccepts, IgnoresTrailingBytes) {
    auto bytes = GetParam().parts.ToBytes();
    bytes.insert(bytes.end(), 5, 0xFF);
    const auto image = Decode(bytes);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->pixels, GetParam().expected);
}

// Each fixture is exactly as long as it needs to be, so cutting any byte off must refuse it.
TEST_P(BmpAccepts, RefusesEveryShorterPrefix) {
    const auto bytes = GetParam().parts.ToBytes();
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(Decode(bytes, length).has_value()) << "prefix of " << length << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Depths, BmpAccepts, testing::ValuesIn(AcceptCases()),
                         [](const auto& instance) { return instance.param.name; });

// All the info header versions share the first 40 bytes and are accepted alike.
TEST(BmpInfoHeader, AcceptsEveryLaterVersion) {
    for (const std::uint32_t size : {40u, 52u, 56u, 64u, 108u, 124u}) {
        auto parts = FourBitShortPalette();
        parts.infoSize = size;
        const auto image = Decode(parts.ToBytes());
        ASSERT_TRUE(image.has_value()) << "header size " << size;
        EXPECT_EQ(image->pixels.front(), 0xFF102030u) << "header size " << size;
    }
}

// ---- Refusals. Each case starts from a valid file and breaks one thing.

struct RejectCase {
    std::string name;
    Bytes file;
};

template <typename Change>
Bytes With(BmpParts parts, Change change) {
    change(parts);
    return parts.ToBytes();
}
Bytes Truncated(const BmpParts& parts, std::size_t length) {
    auto bytes = parts.ToBytes();
    bytes.resize(length);
    return bytes;
}
// A 24-bit file with room for any depth's rows, so only the named field is at fault.
BmpParts Roomy() {
    auto p = TwentyFourBit();
    p.pixels.resize(256, 0);
    return p;
}

std::vector<RejectCase> SignatureAndTruncationCases() {
    return {
        {"SignatureBA", With(TwentyFourBit(), [](auto& p) { p.signature[1] = 'A'; })},
        {"SignatureMB", With(TwentyFourBit(),
                             [](auto& p) {
                                 p.signature[0] = 'M';
                                 p.signature[1] = 'B';
                             })},
        {"Empty", Bytes{}},
        {"CutInSignature", Truncated(TwentyFourBit(), 1)},
        {"CutInOffBits", Truncated(TwentyFourBit(), 12)},
        {"CutInInfoSize", Truncated(TwentyFourBit(), 16)},
        {"CutInWidth", Truncated(TwentyFourBit(), 20)},
        {"CutInHeight", Truncated(TwentyFourBit(), 24)},
        {"CutInBitsPerPixel", Truncated(TwentyFourBit(), 29)},
        {"CutInCompression", Truncated(TwentyFourBit(), 32)},
        {"CutInColoursUsed", Truncated(EightBit(), 48)},
        {"CutAtEndOfInfoHeader", Truncated(EightBit(), 54)},
        {"CutInPalette", Truncated(EightBit(), 54 + 10)},
        {"CutInFirstStoredRow", Truncated(TwentyFourBit(), 54 + 5)},
        {"CutInLastRowPadding", Truncated(TwentyFourBit(), 54 + 23)},
    };
}

std::vector<RejectCase> HeaderCases() {
    std::vector<RejectCase> cases;
    for (std::uint32_t c : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 0xFFFFFFFFu})
        cases.push_back({"Compression" + std::to_string(c),
                         With(Roomy(), [c](auto& p) { p.compression = c; })});
    for (std::uint32_t bpp : {0u, 2u, 3u, 15u, 48u, 64u})
        cases.push_back(
            {"Depth" + std::to_string(bpp), With(Roomy(), [bpp](auto& p) { p.bpp = bpp; })});
    // The claimed size is the fault; the 40 bytes are still physically present.
    const std::pair<const char*, std::uint32_t> sizes[] = {
        {"InfoSize12", 12},
        {"InfoSize39", 39},
        {"InfoSize0", 0},
        {"InfoSizePastFileEnd", 54 + 24 - 14 + 1},
        {"InfoSizeHuge", 0xFFFFFFF0u}};
    // Plain copies, not structured bindings: clang 14 cannot capture those in a lambda.
    for (const auto& named : sizes) {
        const std::uint32_t size = named.second;
        cases.push_back(
            {named.first, With(TwentyFourBit(), [size](auto& p) { p.infoSizeField = size; })});
    }
    return cases;
}

struct Dimensions {
    std::int32_t width;
    std::int32_t height;
    std::uint32_t bpp;
};

std::vector<RejectCase> DimensionCases() {
    const std::pair<const char*, Dimensions> sizes[] = {
        {"WidthZero", {0, 2, 24}},
        {"HeightZero", {3, 0, 24}},
        {"WidthNegative", {-3, 2, 24}},
        {"HeightNegativeTopDown", {3, -2, 24}},
        {"WidthIntMin", {INT_MIN, 2, 24}},
        {"HeightIntMin", {3, INT_MIN, 24}},
        {"WidthTooBigForFile", {INT_MAX, 2, 24}},
        {"HeightTooBigForFile", {3, 3, 24}},
        // the largest stride x height a header can state, just under 2^64 bytes
        {"StrideTimesHeightMaximal", {INT_MAX, INT_MAX, 32}},
        // width x 32 bpp is 2^35, which wraps to a zero-byte stride in 32 bits
        {"RowBitsWrapIn32Bits", {0x40000000, 1, 32}},
        // stride 12 x height 0x15555556 wraps to 8 bytes in 32 bits
        {"StrideTimesHeightWrapsIn32Bits", {3, 0x15555556, 24}},
    };
    std::vector<RejectCase> cases;
    for (const auto& named : sizes) {
        const Dimensions d = named.second;
        cases.push_back({named.first, With(TwentyFourBit(), [d](auto& p) {
                             p.width = d.width;
                             p.height = d.height;
                             p.bpp = d.bpp;
                         })});
    }
    return cases;
}

std::vector<RejectCase> PaletteAndOffsetCases() {
    return {
        {"ColoursUsedPastOneBitRange", With(OneBit(),
                                            [](auto& p) {
                                                p.coloursUsed = 3;
                                                p.palette.resize(3);
                                            })},
        {"ColoursUsedPastEightBitRange", With(EightBit(),
                                              [](auto& p) {
                                                  p.coloursUsed = 257;
                                                  p.palette.resize(257);
                                              })},
        // a one-entry palette with a pixel set to 1
        {"OneBitIndexPastPalette", With(OneBit(),
                                        [](auto& p) {
                                            p.coloursUsed = 1;
                                            p.palette.resize(1);
                                        })},
        {"FourBitIndexPastPalette",
         With(FourBitShortPalette(), [](auto& p) { p.pixels[1] = 0x3F; })},
        // the very last pixel decoded (bottom right) is the bad one
        {"EightBitIndexPastPaletteInLastPixel", With(EightBit(), [](auto& p) { p.pixels[2] = 4; })},
        // without colours used, 8 bpp implies 256 entries, which this file does not hold
        {"FullPaletteMissing", With(EightBit(), [](auto& p) { p.coloursUsed = 0; })},
        {"OffsetAtFileEnd", With(TwentyFourBit(), [](auto& p) { p.offBits = 78; })},
        {"OffsetLeavesLastRowShort", With(TwentyFourBit(), [](auto& p) { p.offBits = 55; })},
        {"OffsetHuge", With(TwentyFourBit(), [](auto& p) { p.offBits = 0xFFFFFFFFu; })},
        {"OffsetInsideFileHeader", With(Roomy(), [](auto& p) { p.offBits = 0; })},
        {"OffsetInsideInfoHeader", With(Roomy(), [](auto& p) { p.offBits = 53; })},
        {"OffsetInsidePalette", With(EightBit(),
                                     [](auto& p) {
                                         p.offBits = 54 + 12;
                                         p.pixels.resize(64, 0);
                                     })},
    };
}

class BmpRejects : public testing::TestWithParam<RejectCase> {};

TEST_P(BmpRejects, ReturnsNothing) { EXPECT_FALSE(Decode(GetParam().file).has_value()); }

const auto kNamed = [](const auto& instance) { return instance.param.name; };
INSTANTIATE_TEST_SUITE_P(SignatureAndTruncation, BmpRejects,
                         testing::ValuesIn(SignatureAndTruncationCases()), kNamed);
INSTANTIATE_TEST_SUITE_P(Header, BmpRejects, testing::ValuesIn(HeaderCases()), kNamed);
INSTANTIATE_TEST_SUITE_P(Dimensions, BmpRejects, testing::ValuesIn(DimensionCases()), kNamed);
INSTANTIATE_TEST_SUITE_P(PaletteAndOffset, BmpRejects, testing::ValuesIn(PaletteAndOffsetCases()),
                         kNamed);

// ---- Limits. A picture may have at most MaxImagePixels pixels, in any shape and at any
// depth, and its rows must start within MaxPixelDataOffset bytes. Each file below holds all
// its rows, so only the declared size decides, and the headers alone must decide the same.

struct LimitCase {
    std::string name;
    std::int32_t width;
    std::int32_t height;
    std::uint32_t bpp;
    std::uint32_t gap;  // bytes between palette and rows, to move the rows' offset
    bool accepted;
};
void PrintTo(const LimitCase& limit, std::ostream* out) { *out << limit.name; }

constexpr auto kSide = std::int32_t{2048};
constexpr auto kMaxPixels = std::int32_t{platform::MaxImagePixels};
static_assert(std::uint64_t(kSide) * kSide == platform::MaxImagePixels);
// 24-bit 3 x 2 rows straight after the 54 header bytes, moved to start at the largest offset.
constexpr auto kGapToLastOffset = std::uint32_t{platform::MaxPixelDataOffset - 54};

std::vector<LimitCase> LimitCases() {
    return {
        {"Square32BitAtBound", kSide, kSide, 32, 0, true},
        {"Square32BitOneRowPast", kSide, kSide + 1, 32, 0, false},
        {"Square1BitAtBound", kSide, kSide, 1, 0, true},
        {"Square1BitOneColumnPast", kSide + 1, kSide, 1, 0, false},
        // a 1-bit file of about 1 MB that would decode to 33 MB
        {"Wide1BitOfAMegabyte", 8000, 1040, 1, 0, false},
        {"OneRow1BitAtBound", kMaxPixels, 1, 1, 0, true},
        {"OneRow1BitOnePast", kMaxPixels + 1, 1, 1, 0, false},
        {"OneColumn8BitOnePast", 1, kMaxPixels + 1, 8, 0, false},
        {"RowsAtLastOffset", 3, 2, 24, kGapToLastOffset, true},
        {"RowsOneBytePastLastOffset", 3, 2, 24, kGapToLastOffset + 1, false},
    };
}

class BmpLimits : public testing::TestWithParam<LimitCase> {
  protected:
    static BmpParts Parts() {
        auto parts = tumblet_test::Blank(GetParam().width, GetParam().height, GetParam().bpp);
        parts.gap = GetParam().gap;
        return parts;
    }
};

TEST_P(BmpLimits, DecodesOnlyWithinTheLimits) {
    const auto image = Decode(Parts().ToBytes());
    ASSERT_EQ(image.has_value(), GetParam().accepted);
    if (!image) return;
    EXPECT_EQ(image->width, GetParam().width);
    EXPECT_EQ(image->height, GetParam().height);
    EXPECT_EQ(image->pixels.size(), std::size_t(GetParam().width) * GetParam().height);
    EXPECT_EQ(image->pixels.back(), 0xFF000000u);
}

// A reader can decide from the headers alone, before it reads any row.
TEST_P(BmpLimits, HeadersAloneDecide) {
    const auto parts = Parts();
    const auto file = parts.ToBytes();
    const Bytes head(file.begin(), file.end() - std::ptrdiff_t(parts.pixels.size()));
    const auto extent = platform::BmpFileExtent(head);
    ASSERT_EQ(extent.has_value(), GetParam().accepted);
    if (extent) {
        EXPECT_EQ(*extent, file.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Bounds, BmpLimits, testing::ValuesIn(LimitCases()), kNamed);

// The extent is that of the rows, not of the bytes at hand: trailing bytes do not count,
// and a head cut inside the palette is refused, since the palette is part of the headers.
TEST(BmpFileExtent, CountsHeadersAndRowsOnly) {
    auto bytes = EightBit().ToBytes();
    const std::size_t size = bytes.size();
    bytes.insert(bytes.end(), 100, 0xFF);
    EXPECT_EQ(platform::BmpFileExtent(bytes), size);
    const Bytes cut(bytes.begin(), bytes.begin() + 54 + 4 * 4 - 1);
    EXPECT_FALSE(platform::BmpFileExtent(cut).has_value());
}

// Guards the refusal table: its starting files must be valid, or every refusal is hollow.
TEST(BmpRejectsBaseline, StartingFilesDecode) {
    EXPECT_TRUE(Decode(Roomy().ToBytes()).has_value());
    auto roomyEight = EightBit();
    roomyEight.pixels.resize(64, 0);
    EXPECT_TRUE(Decode(roomyEight.ToBytes()).has_value());
}

}  // namespace
