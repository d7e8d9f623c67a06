// Reads an image file into memory without trusting what kind of file it is.
#include "platform/image_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <span>

namespace platform {
namespace {

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// Fills `into` from the file's current position; false when the file ends first or fails.
bool ReadExactly(int fd, std::span<std::uint8_t> into) {
    std::size_t filled = 0;
    while (filled < into.size()) {
        const ssize_t got = ::read(fd, into.data() + filled, into.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        filled += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadImageFile(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    if (info.st_size < 0 || static_cast<std::size_t>(info.st_size) > MaxImageFileBytes)
        return std::nullopt;
    const auto size = static_cast<std::size_t>(info.st_size);

    // The headers and palette of any acceptable file lie before its pixel rows, which start
    // within MaxPixelDataOffset bytes; a small file is whole after this one read.
    std::vector<std::uint8_t> bytes(std::min<std::size_t>(size, MaxPixelDataOffset));
    if (!ReadExactly(fd.get(), bytes)) return std::nullopt;
    const auto extent = BmpFileExtent(bytes);
    if (!extent || *extent > size) return std::nullopt;
    // Only the rows past what the first read brought in are still to come, if any.
    const std::size_t have = std::min(bytes.size(), *extent);
    bytes.resize(*extent);
    if (!ReadExactly(fd.get(), std::span(bytes).subspan(have))) return std::nullopt;
    return bytes;
}

}  // namespace platform
