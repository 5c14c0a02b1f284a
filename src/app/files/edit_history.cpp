/*
 * Keeps undo and redo stacks of town changes, each with the bytes it holds counted once when
 * pushed; the oldest done steps are dropped while the total passes the budget. A step made by an
 * open carries the file states from both sides, which undo and redo put back into the caller's
 * state.
 */
#include "app/files/edit_history.h"

#include <utility>

#include "world/world.h"

namespace {
std::size_t fileStateBytes(const TownFileState& state) {
    const TownFiles& files = state.files;
    return sizeof(TownFileState) + state.unsaved.savedBytes() + files.world.size() + files.unsaved.size() +
           files.picture.size() + files.titleName.size();
}
}  // namespace

void EditHistory::push(Step step) {
    // A new step ends the redo branch, so the dropped steps' bytes leave the total before they go.
    for (const Step& dropped : undone_) bytes_ -= dropped.bytes;
    undone_.clear();
    step.bytes = step.change.bytes();
    // An open's step also counts both file states, their strings and saved copy included.
    if (step.files != nullptr) step.bytes += fileStateBytes(step.files->before) + fileStateBytes(step.files->opened);
    bytes_ += step.bytes;
    done_.push_back(std::move(step));
    keepWithinBudget();
}

void EditHistory::add(TownChange change) {
    if (change.empty()) return;
    push(Step{std::move(change), nullptr});
}

void EditHistory::add(TownChange change, TownFileState before, TownFileState opened) {
    push(Step{std::move(change), std::make_unique<FileSwitch>(FileSwitch{std::move(before), std::move(opened)})});
}

bool EditHistory::undo(World& world, TownFileState& files) {
    if (done_.empty()) return false;
    Step& step = done_.back();
    world.undoChange(step.change);
    if (step.files != nullptr) {
        files = step.files->before;
        files.unsaved.recheck();
    }
    undone_.push_back(std::move(step));
    done_.pop_back();
    return true;
}

bool EditHistory::redo(World& world, TownFileState& files) {
    if (undone_.empty()) return false;
    Step& step = undone_.back();
    world.redoChange(step.change);
    if (step.files != nullptr) {
        files = step.files->opened;
        files.unsaved.recheck();
    }
    done_.push_back(std::move(step));
    undone_.pop_back();
    return true;
}

void EditHistory::forEachFileState(const std::function<void(TownFileState&)>& visit) {
    const auto visitStep = [&](Step& step) {
        if (step.files == nullptr) return;
        visit(step.files->before);
        visit(step.files->opened);
    };
    for (Step& step : done_) visitStep(step);
    for (Step& step : undone_) visitStep(step);
}

void EditHistory::keepWithinBudget() {
    // Only done steps are dropped, oldest first; a single step larger than the budget drops itself
    // too, leaving the history empty.
    while (bytes_ > MemoryBudget && !done_.empty()) {
        bytes_ -= done_.front().bytes;
        done_.pop_front();
    }
}
