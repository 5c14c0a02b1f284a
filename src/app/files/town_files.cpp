/*
 * Tracks whether a town differs from its last save, names a town's companion files, and writes an
 * unsaved town out at exit. UnsavedChanges keeps a copy of the last saved World and compares with
 * it only when the world's revision has moved, so asking every frame stays cheap.
 * keepUnsavedTownSomewhere tries keepUnsavedTown and, when that fails, keepUnsavedTownInFallbacks.
 * That one tries the data folder and then a new private folder in the temporary folder, naming
 * every place tried when all fail. The remaining functions turn paths and environment values into
 * file names, folders, messages and the window title.
 */
#include "app/files/town_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "persistence/world_file.h"

namespace {
// Only an absolute path is taken from the environment; a null or relative one gives false.
bool absolute(const char* path) { return path != nullptr && path[0] == '/'; }

std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// A new folder, only the user's, in the temporary folder: a fixed name there could be taken by
// anyone beforehand, a link to a file of the user's among them. Empty when none could be made.
std::string makePrivateFolder(const std::string& parent) {
    // mkdtemp replaces the six X characters in place and makes the folder with mode 0700; a fixed
    // name would let another user place it first.
    std::string pattern = (std::filesystem::path(parent) / "brindlewick-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

std::string joinedList(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // {a, b, c} gives "a, b and c"; {a} gives "a"; an empty list gives "".
        if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}
}  // namespace

void UnsavedChanges::markSaved(const World& world) {
    // The copy is what differ compares against; recording the revision lets differ skip the
    // comparison until the world changes.
    saved_ = world;
    checkedRevision_ = world.revision();
    differ_ = false;
}

bool UnsavedChanges::differ(const World& world) {
    // The comparison runs only when the revision has moved since the last check; otherwise the
    // cached answer is returned.
    if (world.revision() != checkedRevision_) {
        checkedRevision_ = world.revision();
        differ_ = !world.sameTown(saved_);
    }
    return differ_;
}

std::size_t UnsavedChanges::savedBytes() const {
    // An estimate: the World object plus the capacity of four of the copy's vectors times their
    // element sizes.
    return sizeof(World) + saved_.grid().capacity() * sizeof(Cell) + saved_.buildings().capacity() * sizeof(Building) +
           saved_.pathNetwork().nodes.capacity() * sizeof(PathNode) +
           saved_.pathNetwork().nodeAtCell.capacity() * sizeof(int32_t);
}

bool unsavedTownWaiting(const TownFiles& files) {
    struct stat unsaved {};
    // No unsaved file means nothing is waiting.
    if (::stat(files.unsaved.c_str(), &unsaved) != 0) return false;
    struct stat saved {};
    // An unsaved file with no saved one beside it is waiting.
    if (::stat(files.world.c_str(), &saved) != 0) return true;
    // Compares modification times by seconds, then nanoseconds; equal times give false.
    return unsaved.st_mtim.tv_sec > saved.st_mtim.tv_sec ||
           (unsaved.st_mtim.tv_sec == saved.st_mtim.tv_sec && unsaved.st_mtim.tv_nsec > saved.st_mtim.tv_nsec);
}

KeepResult keepUnsavedTown(const World& world, bool differs, const TownFiles& files) {
    // An unchanged town is not written: the default KeepResult is returned.
    if (!differs) return {};
    if (saveWorld(world, files.unsaved))
        return {true, "Brindlewick: the unsaved town was kept in " + files.unsaved + " (Ctrl+R restores it)"};
    return {false, "Brindlewick: the unsaved town could not be kept: writing " + files.unsaved + " failed"};
}

KeepResult keepUnsavedTownSomewhere(const World& world, bool differs, const TownFiles& files,
                                    const FallbackFolders& fallbacks) {
    KeepResult result = keepUnsavedTown(world, differs, files);
    if (result.safe) return result;
    return keepUnsavedTownInFallbacks(world, files, fallbacks);
}

KeepResult keepUnsavedTownInFallbacks(const World& world, const TownFiles& files, const FallbackFolders& fallbacks) {
    // The town's own unsaved file heads the list of failures, as callers come here once that one
    // failed or was refused.
    std::vector<std::string> failed{files.unsaved};
    // Each fallback keeps the file under the same name, so it can be moved back into place as it
    // is.
    const std::string name = fileName(files.unsaved);
    const auto keptIn = [&](const std::string& path) {
        return KeepResult{true, "Brindlewick: writing " + files.unsaved + " failed; the unsaved town was kept in " +
                                    path + " (put it in place of " + files.unsaved + " for Ctrl+R to restore it)"};
    };
    // An empty data folder is not tried.
    if (!fallbacks.data.empty()) {
        const std::string path = (std::filesystem::path(fallbacks.data) / name).string();
        if (saveWorld(world, path)) return keptIn(path);
        failed.push_back(path);
    }
    if (!fallbacks.temporary.empty()) {
        const std::string folder = makePrivateFolder(fallbacks.temporary);
        if (!folder.empty()) {
            const std::string path = (std::filesystem::path(folder) / name).string();
            if (saveWorld(world, path)) return keptIn(path);
            ::rmdir(folder.c_str());
        }
        failed.push_back("a new folder in " + fallbacks.temporary);
    }
    return {false, "Brindlewick: the unsaved town could not be kept: writing " + joinedList(failed) + " failed"};
}

std::string fileWriteProblem(const std::string& path) {
    struct stat info {};
    // A folder, device or the like in the file's place cannot be written over.
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return "something other than a file is in its place";
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name is in the working folder.
    if (folder.empty()) folder = ".";
    // When the folder cannot be examined at all, the generic message below is given.
    if (::stat(folder.c_str(), &info) == 0) {
        if (!S_ISDIR(info.st_mode)) return folder.string() + " is not a folder";
        if (::access(folder.c_str(), W_OK) != 0) return "its folder " + folder.string() + " cannot be written";
    }
    return "writing it failed";
}

TownFiles defaultTownFilesIn(const std::string& folder) {
    const std::filesystem::path base(folder);
    // The default files leave titleName empty, so the title shows no file name.
    return TownFiles{(base / "world.json").string(), (base / "world-unsaved.json").string(),
                     (base / "town.png").string(), (base / "town.tmj").string(),
                     (base / "town.gif").string(), {}};
}

TownFiles townFilesFor(const std::string& path) {
    const std::filesystem::path file(path);
    std::string name = file.filename().string();
    // ".json" is stripped only when something comes before it: "towns/river.json" gives
    // towns/river-unsaved.json, river.png, river.tmj and river.gif, with the title name
    // "river.json"; ".json" alone gives ".json-unsaved.json".
    if (name.size() > 5 && name.ends_with(".json")) name.resize(name.size() - 5);
    TownFiles files;
    files.world = path;
    files.unsaved = std::filesystem::path(file).replace_filename(name + "-unsaved.json").string();
    files.picture = std::filesystem::path(file).replace_filename(name + ".png").string();
    files.map = std::filesystem::path(file).replace_filename(name + ".tmj").string();
    files.movie = std::filesystem::path(file).replace_filename(name + ".gif").string();
    files.titleName = file.filename().string();
    return files;
}

std::string unreadableTownLine(const std::string& path, const WorldFileReport& report) {
    return "brindlewick: cannot load " + path + ": " + (report.notATown ? "not a town file: " : "") +
           problemWithPlace(report);
}

std::string windowTitle(const TownFiles& files, bool unsaved) {
    std::string title = "Brindlewick";
    if (!files.titleName.empty()) title += " - " + files.titleName;
    if (unsaved) title += " *";
    return title;
}

std::string userDataFolder(const char* xdgDataHome, const char* home) {
    // XDG_DATA_HOME comes first, then HOME; empty when neither is absolute.
    if (absolute(xdgDataHome)) return (std::filesystem::path(xdgDataHome) / "brindlewick").string();
    if (absolute(home)) return (std::filesystem::path(home) / ".local/share/brindlewick").string();
    return {};
}

// /tmp is used when TMPDIR is unset or not absolute.
std::string temporaryFolder(const char* tmpdir) { return absolute(tmpdir) ? std::string(tmpdir) : "/tmp"; }
