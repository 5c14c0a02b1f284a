#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "persistence/world_file.h"
#include "world/world.h"

// The files of the town, relative to the editor's working folder: by default those of saves/; for a
// town named on the command line, opened or saved under another name, that file and its companions
// beside it (townFilesFor).
struct TownFiles {
    std::string world = "saves/world.json";
    // Where the town goes when the program ends while it differs from the last save.
    std::string unsaved = "saves/world-unsaved.json";
    // Where Left Control with E writes the town's picture.
    std::string picture = "saves/town.png";
    // Where Left Control with T writes the town as a Tiled map, its pictures beside it.
    std::string map = "saves/town.tmj";
    // Where Left Control with G writes the town at play as a moving picture.
    std::string movie = "saves/town.gif";
    // The name the window's title gives the town; empty for the default town, whose title is plain.
    std::string titleName;

    bool operator==(const TownFiles&) const = default;
};

// The default town's files in a folder other than saves/ (the user's data folder, for an installed
// editor started where there are no pictures): world.json, world-unsaved.json, town.png, town.tmj and
// town.gif there.
TownFiles defaultTownFilesIn(const std::string& folder);

// The files of the town at path: the file itself, "<name>-unsaved.json", "<name>.png", "<name>.tmj" and
// "<name>.gif" beside it, where <name> is its file name without ".json"; the title names the file.
TownFiles townFilesFor(const std::string& path);

// The line for the error stream when a town file cannot be loaded: "brindlewick: cannot load FILE:
// WHY", WHY beginning "not a town file: " for a file that is no town.
std::string unreadableTownLine(const std::string& path, const WorldFileReport& report);

// "Brindlewick", or "Brindlewick - TOWN.json" for a named town, with " *" while the town differs from
// the one last saved or loaded.
std::string windowTitle(const TownFiles& files, bool unsaved);

// Where the town goes when the unsaved file cannot be written and there is nobody to ask (an end
// signal, the display gone): a file of the unsaved file's name in the user's data folder, else one in a
// new folder of its own in the temporary folder. An empty folder is not tried.
struct FallbackFolders {
    std::string data;
    std::string temporary;
};

// Whether the town differs from the one last saved or loaded (at start-up, the empty town).
class UnsavedChanges {
public:
    // The town as it is now is the one on disk.
    void markSaved(const World& world);
    // Compares the town with the saved one only when its revision moved since the last question.
    bool differ(const World& world);
    // Compares again at the next question, whatever the revision: the town compared with was swapped
    // in from elsewhere.
    void recheck() { checkedRevision_ = UINT64_MAX; }
    // The memory the town last saved takes.
    std::size_t savedBytes() const;

private:
    World saved_{0, 0};
    uint64_t checkedRevision_ = 0;
    bool differ_ = false;
};

// A town kept at an earlier unsaved exit waits to be restored when its file exists and is newer than
// the world file, or the world file is missing.
bool unsavedTownWaiting(const TownFiles& files);

// How keeping the town at the end went.
struct KeepResult {
    bool safe = true;  // the town was kept, or did not differ from the last save
    std::string line;  // what to tell the user on the console; empty when there was nothing to keep
};

// At the end of the program: when the town differs from the last save, writes it to the unsaved
// file, as Ctrl+S would write the world file.
KeepResult keepUnsavedTown(const World& world, bool differs, const TownFiles& files);

// As keepUnsavedTown, for an end with nobody to ask: when the unsaved file cannot be written, tries
// the fallback folders in turn. The line names where the town went, or every place that failed.
KeepResult keepUnsavedTownSomewhere(const World& world, bool differs, const TownFiles& files,
                                    const FallbackFolders& fallbacks);
// The fallback folders alone, the unsaved file counting as failed: for an unsaved file that holds no
// town, which is never written over.
KeepResult keepUnsavedTownInFallbacks(const World& world, const TownFiles& files, const FallbackFolders& fallbacks);

// Why a file (a picture) could not be written at path, as far as can be told from what is there.
std::string fileWriteProblem(const std::string& path);

// The folder of the user's data for Brindlewick, by the XDG rules: $XDG_DATA_HOME/brindlewick, or
// $HOME/.local/share/brindlewick when XDG_DATA_HOME is unset, empty or relative (the rules say to
// ignore a relative one). Empty when HOME is needed and is unset, empty or relative too.
std::string userDataFolder(const char* xdgDataHome, const char* home);

// The system's temporary folder: $TMPDIR when it is an absolute path, else /tmp.
std::string temporaryFolder(const char* tmpdir);
