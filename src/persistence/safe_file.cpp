#include "persistence/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace {

// A file descriptor, closed when it goes out of scope.
struct Descriptor {
    int fd = -1;

    explicit Descriptor(int fd) : fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

bool readRegularFile(const std::string& path, std::size_t maxBytes, FileBytes& out) {
    try {
        // Looked at before opening as well: opening a FIFO or a device may wait or act on the device.
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
        // Without blocking, should the path have become a FIFO meanwhile.
        const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
        maxBytes = std::min<std::size_t>(maxBytes, std::size_t{1} << 62);
        if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return false;

        // One byte more than the file holds, so that a file that grows meanwhile is noticed; a file
        // that reports no size (those of /proc) is read in growing steps.
        std::size_t capacity = std::min<std::size_t>(std::max<std::size_t>(info.st_size, 4096), maxBytes) + 1;
        FileBytes bytes;
        bytes.data = std::make_unique_for_overwrite<char[]>(capacity);
        for (;;) {
            if (bytes.size == capacity) {
                if (bytes.size > maxBytes) return false;
                const std::size_t larger = std::min(capacity * 2, maxBytes + 1);
                auto grown = std::make_unique_for_overwrite<char[]>(larger);
                std::copy_n(bytes.data.get(), bytes.size, grown.get());
                bytes.data = std::move(grown);
                capacity = larger;
            }
            const ssize_t got = ::read(file.fd, bytes.data.get() + bytes.size, capacity - bytes.size);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return false;
            if (got == 0) break;
            bytes.size += static_cast<std::size_t>(got);
        }
        out = std::move(bytes);
        return true;
    } catch (...) {
        return false;
    }
}
