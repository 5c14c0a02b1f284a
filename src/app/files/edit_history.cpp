#include "app/files/edit_history.h"

#include <utility>

#include "world/world.h"

std::size_t EditHistory::Step::bytes() const {
    std::size_t total = change.bytes();
    // The town last saved is a whole World: its grid and buildings are most of it.
    if (files != nullptr)
        total += sizeof(TownFileState) + files->unsaved.savedBytes() + files->files.world.size() +
                 files->files.unsaved.size() + files->files.picture.size() + files->files.titleName.size();
    return total;
}

void EditHistory::push(Step step) {
    for (const Step& dropped : undone_) bytes_ -= dropped.bytes();
    undone_.clear();
    filesToSwap_ = nullptr;
    bytes_ += step.bytes();
    done_.push_back(std::move(step));
    keepWithinBudget();
}

void EditHistory::add(TownChange change) {
    if (change.empty()) return;
    push(Step{std::move(change), nullptr});
}

void EditHistory::add(TownChange change, TownFileState before) {
    push(Step{std::move(change), std::make_unique<TownFileState>(std::move(before))});
}

bool EditHistory::undo(World& world) {
    if (done_.empty()) return false;
    world.undoChange(done_.back().change);
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    filesToSwap_ = undone_.back().files.get();
    return true;
}

bool EditHistory::redo(World& world) {
    if (undone_.empty()) return false;
    world.redoChange(undone_.back().change);
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    filesToSwap_ = done_.back().files.get();
    return true;
}

TownFileState* EditHistory::takeFilesToSwap() { return std::exchange(filesToSwap_, nullptr); }

void EditHistory::keepWithinBudget() {
    while (bytes_ > MemoryBudget && !done_.empty()) {
        bytes_ -= done_.front().bytes();
        done_.pop_front();
    }
}

void swapFilesBroughtBack(EditHistory& history, TownFiles& files, UnsavedChanges& unsaved) {
    TownFileState* const other = history.takeFilesToSwap();
    if (other == nullptr) return;
    std::swap(other->files, files);
    std::swap(other->unsaved, unsaved);
    unsaved.recheck();
}
