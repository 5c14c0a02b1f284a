/*
 * Explains in words why a picture file or a background picture cannot be used, and returns an
 * empty string when no problem is found. The file check goes from stat's answer to the file's
 * kind, then to its size, then to a trial open that is closed at once.
 */
#include "app/picture_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "view/view.h"

std::string pictureFileProblem(const std::string& path, std::size_t maxBytes) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? "it is missing" : std::string("it cannot be looked at: ") + std::strerror(errno);
    if (S_ISDIR(info.st_mode)) return "it is a folder, not a file";
    if (S_ISFIFO(info.st_mode)) return "it is a FIFO, not a regular file";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "it is a device, not a regular file";
    if (!S_ISREG(info.st_mode)) return "it is not a regular file";
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return "it is larger than " + std::to_string(maxBytes >> 20) + " MiB";
    const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) return std::string("it cannot be opened: ") + std::strerror(errno);
    ::close(file);
    return {};
}

std::string backgroundSizeProblem(int width, int height) {
    if (width >= TileSize && height >= TileSize) return {};
    return "it is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, and the grid needs at least one square of " + std::to_string(TileSize) + " x " +
           std::to_string(TileSize);
}
