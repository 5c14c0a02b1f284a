#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "persistence/world_file.h"
#include "world/world.h"

namespace {

// Upper bounds of one entry's text, separator included: an int32 takes at most 11 characters and a
// rotation at most 16 ("-1.17549e-38", "-nan").
constexpr std::size_t MaxTileEntry = 96;
constexpr std::size_t MaxBuildingEntry = 64;
constexpr std::size_t MaxFrame = 160;

char* put(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* putInt(char* out, int32_t value) { return std::to_chars(out, out + 11, value).ptr; }

// The rotation as printf's "%g" writes it, whatever the locale.
char* putRotation(char* out, float value) {
    // Whole degrees below a million, which is all that editing makes, read the same as plain integers.
    if (std::fabs(value) < 1e6f) {
        const auto whole = static_cast<int32_t>(value);
        if (static_cast<float>(whole) == value && !(whole == 0 && std::signbit(value))) return putInt(out, whole);
    }
    return std::to_chars(out, out + 16, value, std::chars_format::general, 6).ptr;
}

// "saves/world.json" -> "saves"; empty when there is no folder part.
std::string folderOf(const std::string& path) {
    std::size_t end = path.find_last_of('/');
    if (end == std::string::npos) return {};
    while (end > 0 && path[end - 1] == '/') --end;
    return path.substr(0, end);
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// A file beside the target that becomes the target only once all of it is on disk; until then
// (and on any failure) the target keeps its old contents and the temporary file is removed.
class PendingFile {
public:
    explicit PendingFile(const std::string& target) {
        const std::string stem = target + ".tmp-" + std::to_string(::getpid()) + "-";
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            name_ = stem + std::to_string(attempt);
            fd_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno != EEXIST) break;
        }
        if (fd_ < 0) name_.clear();
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!name_.empty()) ::unlink(name_.c_str());
    }

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    bool commit(const std::string& target) {
        const int fd = fd_;
        fd_ = -1;
        if (::fsync(fd) != 0) {
            ::close(fd);
            return false;
        }
        if (::close(fd) != 0) return false;
        if (::rename(name_.c_str(), target.c_str()) != 0) return false;
        name_.clear();
        return true;
    }

private:
    std::string name_;
    int fd_ = -1;
};

bool replaceFile(std::string path, std::string_view text) {
    if (path.empty()) return false;
    // '\' separates folders as '/' does.
    for (char& c : path)
        if (c == '\\') c = '/';
    const std::string folder = folderOf(path);
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) return false;
    }
    struct stat old {};
    const bool hadFile = ::stat(path.c_str(), &old) == 0;
    if (hadFile && S_ISDIR(old.st_mode)) return false;
    // A file the user may not write stays as it is, as it would if it were opened for writing.
    if (hadFile && ::access(path.c_str(), W_OK) != 0) return false;

    PendingFile file(path);
    if (!file.isOpen()) return false;
    // The new file keeps the permissions the user gave the old one.
    if (hadFile && S_ISREG(old.st_mode)) (void)::fchmod(file.fd(), old.st_mode & 07777);
    if (!writeAll(file.fd(), text.data(), text.size())) return false;
    return file.commit(path);
}

// The file's text, formatted straight into one buffer sized for the longest possible text. The
// buffer is left uninitialised: only the pages the text reaches are ever touched.
struct FormattedWorld {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
};

FormattedWorld formatWorld(const World& world) {
    std::size_t tileCount = 0;
    for (const Cell& cell : world.grid()) tileCount += cell.type != TileType::Empty;
    std::size_t buildingCount = 0;
    for (const Building& building : world.buildings()) buildingCount += building.type != BuildingType::None;

    FormattedWorld text;
    text.data = std::make_unique_for_overwrite<char[]>(MaxFrame + tileCount * MaxTileEntry +
                                                       buildingCount * MaxBuildingEntry);
    char* out = text.data.get();
    out = put(out, "{\n  \"rows\": ");
    out = putInt(out, world.rows);
    out = put(out, ",\n  \"cols\": ");
    out = putInt(out, world.cols);
    out = put(out, ",\n  \"tiles\": [\n");
    bool first = true;
    for (int32_t row = 0; row < world.rows; ++row) {
        const Cell* cells = world.grid().data() + static_cast<std::size_t>(row) * world.cols;
        for (int32_t col = 0; col < world.cols; ++col) {
            const Cell& cell = cells[col];
            if (cell.type == TileType::Empty) continue;
            if (!first) out = put(out, ",\n");
            first = false;
            out = put(out, "    {\"x\": ");
            out = putInt(out, col);
            out = put(out, ", \"y\": ");
            out = putInt(out, row);
            out = put(out, ", \"type\": ");
            out = putInt(out, static_cast<int32_t>(cell.type));
            out = put(out, ", \"rotation\": ");
            out = putRotation(out, cell.rotation);
            out = put(out, "}");
        }
    }
    out = put(out, "\n  ],\n  \"buildings\": [\n");
    first = true;
    for (const Building& building : world.buildings()) {
        if (building.type == BuildingType::None) continue;
        if (!first) out = put(out, ",\n");
        first = false;
        out = put(out, "    {\"x\": ");
        out = putInt(out, building.x);
        out = put(out, ", \"y\": ");
        out = putInt(out, building.y);
        out = put(out, ", \"type\": ");
        out = putInt(out, static_cast<int32_t>(building.type));
        out = put(out, "}");
    }
    out = put(out, "\n  ]\n}\n");
    text.size = static_cast<std::size_t>(out - text.data.get());
    return text;
}

}  // namespace

std::string worldFileText(const World& world) {
    const FormattedWorld text = formatWorld(world);
    return std::string(text.data.get(), text.size);
}

bool saveWorld(const World& world, const std::string& path) {
    // Nothing may escape into the frame loop: running out of memory is a failed save like any other.
    try {
        const FormattedWorld text = formatWorld(world);
        return replaceFile(path, std::string_view(text.data.get(), text.size));
    } catch (...) {
        return false;
    }
}
