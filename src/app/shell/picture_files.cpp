/*
 * Works out which folder the editor's pictures come from, and turns a background that cannot be
 * used into the one line the start prints. findPictureFolder picks the working folder's
 * "resources" or the install's folder next to the program, using runningExecutable's answer.
 * backgroundPath, unusableBackgroundLine and backgroundSizeProblem give the file, the wording and
 * the size test that readBackgroundPicture and the start rely on.
 */
#include "app/shell/picture_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "persistence/safe_file.h"
#include "view/texture_map.h"
#include "view/view.h"

std::string pictureFileProblem(const std::string& path, std::size_t maxBytes) {
    return regularFileProblem(path, maxBytes);
}

namespace {
bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
}  // namespace

std::string findPictureFolder(const std::string& executable) {
    // An empty executable, as runningExecutable gives when /proc/self/exe cannot be read, leaves
    // no install to look for, so the working folder's name is used.
    if (isFolder(DefaultPictureFolder) || executable.empty()) return DefaultPictureFolder;
    const std::filesystem::path program(executable);
    // For /usr/local/bin/brindlewick this is /usr/local/share/brindlewick/resources;
    // lexically_normal then collapses any "." or ".." the program's path carried.
    const std::filesystem::path installed = program.parent_path().parent_path() / "share" / "brindlewick" / "resources";
    // A program in a bin/ folder is an installed one: should its pictures be gone, the start names them
    // and the install, not a working folder that was never meant to hold any.
    const bool inBin = program.parent_path().filename() == "bin";
    return inBin || isFolder(installed.string()) ? installed.lexically_normal().string() : DefaultPictureFolder;
}

// A plain string comparison: it holds only because findPictureFolder returns DefaultPictureFolder
// itself, never another spelling of it.
bool picturesInWorkingFolder(const std::string& pictureFolder) { return pictureFolder == DefaultPictureFolder; }

std::string runningExecutable() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

std::string backgroundPath(const std::string& pictureFolder) { return picturePath(pictureFolder, "background00.png"); }

std::string unusableBackgroundLine(const std::string& pictureFolder, const std::string& problem) {
    const std::string path = backgroundPath(pictureFolder);
    if (!picturesInWorkingFolder(pictureFolder))
        return "Brindlewick cannot start: it could not use its installed picture " + path + ": " + problem +
               "; reinstall it";
    std::error_code error;
    // Only for the message: when the working folder cannot be read, "(unknown)" stands in its
    // place rather than failing the report.
    const std::string folder = std::filesystem::current_path(error).string();
    return "Brindlewick cannot start: it could not use " + path + " in the working folder " +
           (error ? std::string("(unknown)") : folder) + ": " + problem +
           "; start it from the repository root with scripts/start.sh";
}

std::string backgroundSizeProblem(int width, int height) {
    // Both sides must reach TileSize; a picture wide enough but one pixel short in height is still
    // refused.
    if (width >= TileSize && height >= TileSize) return {};
    return "it is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, and the grid needs at least one square of " + std::to_string(TileSize) + " x " +
           std::to_string(TileSize);
}
