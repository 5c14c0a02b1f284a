#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "world/town_change.h"

class World;

// The changes to the town that undo and redo step through. It keeps every change while they fit in
// its memory budget, dropping the oldest first: at 64 MB that is many thousands of ordinary edits,
// and a few dozen loads of the largest town.
class EditHistory {
public:
    static constexpr std::size_t MemoryBudget = std::size_t{64} << 20;

    // Adds a finished change as the newest; an empty one adds nothing. The changes that could have
    // been redone are gone.
    void add(TownChange change);
    // Takes back the newest change, or brings back the last one taken back; false when there is none.
    bool undo(World& world);
    bool redo(World& world);

    std::size_t undoSteps() const { return done_.size(); }
    std::size_t redoSteps() const { return undone_.size(); }
    // The memory the changes hold.
    std::size_t bytes() const { return bytes_; }

private:
    void keepWithinBudget();

    std::deque<TownChange> done_;      // oldest first
    std::vector<TownChange> undone_;   // the next to redo last
    std::size_t bytes_ = 0;
};
