#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "app/files/town_files.h"
#include "world/town_change.h"

class World;

// The town's file and the town last saved to it or loaded from it: what opening another town changes
// besides the town.
struct TownFileState {
    TownFiles files;
    UnsavedChanges unsaved;
};

// The changes to the town that undo and redo step through. It keeps every change while they fit in
// its memory budget, dropping the oldest first: at 64 MB that is many thousands of ordinary edits,
// and a few dozen loads of the largest town.
class EditHistory {
public:
    static constexpr std::size_t MemoryBudget = std::size_t{64} << 20;

    // Adds a finished change as the newest; an empty one adds nothing. The changes that could have
    // been redone are gone.
    void add(TownChange change);
    // Adds the change an open made, with the file state from before it and the one it opened; added
    // even when the town stayed as it was, since the file changed.
    void add(TownChange change, TownFileState before, TownFileState opened);
    // Takes back the newest change, or brings back the last one taken back; false when there is none.
    // When that change opened a town, files becomes the file state on its other side: before the open
    // for an undo, the one opened for a redo.
    bool undo(World& world, TownFileState& files);
    bool redo(World& world, TownFileState& files);
    // Every file state the history keeps, to be brought up to date when a file is saved.
    void forEachFileState(const std::function<void(TownFileState&)>& visit);

    std::size_t undoSteps() const { return done_.size(); }
    std::size_t redoSteps() const { return undone_.size(); }
    // The memory the changes hold, as counted when each was added.
    std::size_t bytes() const { return bytes_; }

private:
    struct FileSwitch {
        TownFileState before;
        TownFileState opened;
    };
    struct Step {
        TownChange change;
        std::unique_ptr<FileSwitch> files;  // for an open only
        // Counted once, when added: a saved town brought up to date later changes none of the counts.
        std::size_t bytes = 0;
    };
    void push(Step step);
    void keepWithinBudget();

    std::deque<Step> done_;      // oldest first
    std::vector<Step> undone_;   // the next to redo last
    std::size_t bytes_ = 0;
};
