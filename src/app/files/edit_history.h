#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "app/files/town_files.h"
#include "world/town_change.h"

class World;

// What opening another town changed besides the town: which files it is saved to and the town last
// saved or loaded there. A step of the history that opened a town keeps the other side's, so that an
// undo brings back the file the town came from (a Ctrl+S after it writes that file, never the one
// opened), and a redo the file opened.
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
    // Adds the change an open made, with the file state from before it; added even when the town
    // stayed as it was, since the file changed.
    void add(TownChange change, TownFileState before);
    // Takes back the newest change, or brings back the last one taken back; false when there is none.
    bool undo(World& world);
    bool redo(World& world);
    // The file state kept by the step the last undo or redo went over, when that step opened a town:
    // to be swapped with the editor's (swapFilesBroughtBack), which leaves the step holding the other
    // side for the way back. Null otherwise, and after the first call.
    TownFileState* takeFilesToSwap();

    std::size_t undoSteps() const { return done_.size(); }
    std::size_t redoSteps() const { return undone_.size(); }
    // The memory the changes hold.
    std::size_t bytes() const { return bytes_; }

private:
    struct Step {
        TownChange change;
        std::unique_ptr<TownFileState> files;  // for an open only
        std::size_t bytes() const;
    };
    void push(Step step);
    void keepWithinBudget();

    std::deque<Step> done_;      // oldest first
    std::vector<Step> undone_;   // the next to redo last
    std::size_t bytes_ = 0;
    TownFileState* filesToSwap_ = nullptr;
};

// Swaps the file state the last undo or redo brought back, if any, with the editor's.
void swapFilesBroughtBack(EditHistory& history, TownFiles& files, UnsavedChanges& unsaved);
