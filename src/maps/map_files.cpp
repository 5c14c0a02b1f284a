/*
 * Reads a PNG's size from its header, and looks at what is on disk to say why map files could not
 * be written.
 */
#include "maps/map_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

std::optional<PngSize> pngSize(std::string_view bytes) {
    // The signature, then the IHDR chunk: its length (13), its name, the width and the height.
    constexpr std::string_view Start("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // The 16 checked bytes are followed by four each for width and height, which are read
    // big-endian at 16 and 20.
    if (bytes.size() < 24 || bytes.substr(0, 16) != Start) return std::nullopt;
    const auto bigEndian = [&](std::size_t at) {
        uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    const uint32_t width = bigEndian(16), height = bigEndian(20);
    // PNG allows up to 2^31 - 1 either way.
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) return std::nullopt;
    return PngSize{static_cast<int>(width), static_cast<int>(height)};
}

std::string mapWriteProblem(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        struct stat info {};
        // A path where nothing exists yet is not a problem; only something other than a regular
        // file in its place is.
        if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
            return "something other than a file is in the place of " + path;
        std::filesystem::path folder = std::filesystem::path(path).parent_path();
        if (folder.empty()) folder = ".";
        // A folder that stat cannot find gives no reason, so the loop goes on to the next path and
        // may end at the fallback text.
        if (::stat(folder.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) return folder.string() + " is not a folder";
            if (::access(folder.c_str(), W_OK) != 0) return "its folder " + folder.string() + " cannot be written";
        }
    }
    return "writing them failed";
}
