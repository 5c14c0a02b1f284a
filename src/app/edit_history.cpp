/*
 * Moves changes between the done deque and the undone stack, applying each change to the World
 * before moving it. bytes_ holds the total of both. Only add can raise that total, so it alone
 * trims to the budget.
 */
#include "app/edit_history.h"

#include <utility>

#include "world/world.h"

void EditHistory::add(TownChange change) {
    if (change.empty()) return;
    // The redo changes thrown away leave the total before the new change is counted.
    for (const TownChange& dropped : undone_) bytes_ -= dropped.bytes();
    undone_.clear();
    bytes_ += change.bytes();
    done_.push_back(std::move(change));
    keepWithinBudget();
}

bool EditHistory::undo(World& world) {
    if (done_.empty()) return false;
    world.undoChange(done_.back());
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    return true;
}

bool EditHistory::redo(World& world) {
    if (undone_.empty()) return false;
    world.redoChange(undone_.back());
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    return true;
}

void EditHistory::keepWithinBudget() {
    while (bytes_ > MemoryBudget && !done_.empty()) {
        bytes_ -= done_.front().bytes();
        done_.pop_front();
    }
}
