// Checks that image files are read only as far as their headers allow, and no further.
#include "platform/image_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "tests/bmp_parts.h"

namespace {

using platform::ReadImageFile;
using tumblet_test::Blank;
using tumblet_test::Bytes;

// Bytes this process has asked read() for so far, from the kernel's own count.
std::uint64_t BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    ADD_FAILURE() << "no rchar in /proc/self/io";
    return 0;
}

// What the reader hands back, and how many bytes it read to get there.
struct Outcome {
    std::optional<Bytes> bytes;
    std::uint64_t read = 0;
};

class ImageFileTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string dir = testing::TempDir() + "tumblet-image-file-XXXXXX";
        ASSERT_NE(::mkdtemp(dir.data()), nullptr);
        dir_ = dir;
        path_ = dir_ + "/image.bmp";
    }
    void TearDown() override {
        ::unlink(path_.c_str());
        ::rmdir(dir_.c_str());
    }

    void Write(const Bytes& bytes) {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ASSERT_TRUE(out.good());
    }

    Outcome Read() {
        // The count also covers reading /proc/self/io itself, a few hundred bytes.
        const std::uint64_t before = BytesReadSoFar();
        Outcome outcome;
        outcome.bytes = ReadImageFile(path_);
        outcome.read = BytesReadSoFar() - before;
        return outcome;
    }

    std::string dir_;
    std::string path_;
};

constexpr std::uint64_t kSlack = 4096;  // for the reads of /proc/self/io
constexpr std::int32_t kSide = 2048;

// The largest 32-bit square is read whole; one more row and the headers refuse it, so only
// the first bytes are read although every row is in the file.
TEST_F(ImageFileTest, Reads32BitSquareAtTheBoundAndRefusesOneRowMoreUnread) {
    const Bytes atBound = Blank(kSide, kSide, 32).ToBytes();
    Write(atBound);
    const auto accepted = Read();
    ASSERT_TRUE(accepted.bytes.has_value());
    EXPECT_EQ(*accepted.bytes, atBound);

    const Bytes pastBound = Blank(kSide, kSide + 1, 32).ToBytes();
    ASSERT_LT(pastBound.size(), platform::MaxImageFileBytes);  // the file's size is no reason
    Write(pastBound);
    const auto refused = Read();
    EXPECT_FALSE(refused.bytes.has_value());
    EXPECT_LE(refused.read, platform::MaxPixelDataOffset + kSlack);
}

// A 1-bit file is small for its pixel count; it is refused by that count, not by its size.
TEST_F(ImageFileTest, Refuses1BitFileOnePastTheBoundUnread) {
    Write(Blank(kSide, kSide, 1).ToBytes());
    EXPECT_TRUE(Read().bytes.has_value());
    Write(Blank(kSide + 1, kSide, 1).ToBytes());
    const auto refused = Read();
    EXPECT_FALSE(refused.bytes.has_value());
    EXPECT_LE(refused.read, platform::MaxPixelDataOffset + kSlack);
}

// The largest file the limits allow: a 32-bit square whose rows start at the last offset.
TEST_F(ImageFileTest, ReadsFileOfTheLargestAllowedSize) {
    auto parts = Blank(kSide, kSide, 32);
    parts.gap = std::uint32_t(platform::MaxPixelDataOffset - 54);
    const Bytes file = parts.ToBytes();
    ASSERT_EQ(file.size(), platform::MaxImageFileBytes);
    Write(file);
    const auto read = Read();
    ASSERT_TRUE(read.bytes.has_value());
    EXPECT_EQ(*read.bytes, file);
}

// Bytes after the last row are not part of the picture and are not read past the first
// block; they are left out of what is handed back.
TEST_F(ImageFileTest, StopsAtTheLastRow) {
    const Bytes picture = Blank(3, 2, 24).ToBytes();
    Bytes file = picture;
    file.resize(4 << 20, 0x5A);
    Write(file);
    const auto read = Read();
    ASSERT_TRUE(read.bytes.has_value());
    EXPECT_EQ(*read.bytes, picture);
    EXPECT_LE(read.read, platform::MaxPixelDataOffset + kSlack);
}

// A file whose rows end before the headers say is refused without reading on.
TEST_F(ImageFileTest, RefusesFileShorterThanItsHeadersSay) {
    Bytes file = Blank(kSide, kSide, 32).ToBytes();
    file.pop_back();
    Write(file);
    const auto read = Read();
    EXPECT_FALSE(read.bytes.has_value());
    EXPECT_LE(read.read, platform::MaxPixelDataOffset + kSlack);
}

// A file larger than any allowed picture could need is refused before anything is read.
TEST_F(ImageFileTest, RefusesFileOnePastTheLargestAllowedSizeUnread) {
    Write(Blank(3, 2, 24).ToBytes());
    ASSERT_EQ(::truncate(path_.c_str(), off_t(platform::MaxImageFileBytes) + 1), 0);
    const auto read = Read();
    EXPECT_FALSE(read.bytes.has_value());
    EXPECT_LE(read.read, kSlack);
}

}  // namespace
