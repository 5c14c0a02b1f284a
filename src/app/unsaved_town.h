#pragma once

#include <cstdint>
#include <string>

#include "world/world.h"

// The files of the town, relative to the editor's working folder.
struct TownFiles {
    std::string world = "saves/world.json";
    // Where the town goes when the program ends while it differs from the last save.
    std::string unsaved = "saves/world-unsaved.json";
};

// Whether the town differs from the one last saved or loaded (at start-up, the empty town).
class UnsavedChanges {
public:
    // The town as it is now is the one on disk.
    void markSaved(const World& world);
    // Compares the town with the saved one only when its revision moved since the last question.
    bool differ(const World& world);

private:
    World saved_{0, 0};
    uint64_t checkedRevision_ = 0;
    bool differ_ = false;
};

// A town kept at an earlier unsaved exit waits to be restored when its file exists and is newer than
// the world file, or the world file is missing.
bool unsavedTownWaiting(const TownFiles& files);

// At the end of the program: when the town differs from the last save, writes it to the unsaved
// file, as Ctrl+S would write the world file. Returns the line that tells the user, or an empty text
// when there was nothing to keep.
std::string keepUnsavedTown(const World& world, bool differs, const TownFiles& files);
