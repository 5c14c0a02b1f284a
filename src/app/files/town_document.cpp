#include "app/files/town_document.h"

#include <filesystem>
#include <utility>

#include "persistence/world_file.h"

bool sameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

TownDocument::TownDocument(World town, TownFiles files) : world_(std::move(town)) {
    current_.files = std::move(files);
    current_.unsaved.markSaved(world_);
}

void TownDocument::openChange() {
    if (!world_.changeOpen()) world_.beginChange();
}

void TownDocument::closeChange() {
    if (world_.changeOpen()) history_.add(world_.endChange());
}

bool TownDocument::undo() {
    closeChange();
    return history_.undo(world_, current_);
}

bool TownDocument::redo() {
    closeChange();
    return history_.redo(world_, current_);
}

void TownDocument::savedTo(const std::string& path) {
    current_.unsaved.markSaved(world_);
    history_.forEachFileState([&](TownFileState& state) {
        if (sameFile(state.files.world, path)) state.unsaved.markSaved(world_);
    });
}

FileOutcome TownDocument::save() {
    if (!saveWorld(world_, current_.files.world)) return {false, "it could not be written", {}};
    savedTo(current_.files.world);
    return {true, {}, {}};
}

FileOutcome TownDocument::saveAs(const std::string& path) {
    if (!saveWorld(world_, path)) return {false, "it could not be written", {}};
    // Saved to its own file, the town keeps its files (the default town its saves/ names); saved to
    // any other, it takes that file's.
    if (!sameFile(path, current_.files.world)) current_.files = townFilesFor(path);
    savedTo(path);
    return {true, {}, {}};
}

FileOutcome TownDocument::loadAsOneChange(const std::string& path) {
    closeChange();
    world_.beginChange();
    WorldFileReport report;
    const bool loaded = loadWorld(world_, path, &report);
    history_.add(world_.endChange());
    if (!loaded) return {false, report.problem, {}};
    return {true, {}, {}};
}

FileOutcome TownDocument::load() {
    FileOutcome outcome = loadAsOneChange(current_.files.world);
    if (outcome.done) current_.unsaved.markSaved(world_);
    return outcome;
}

// A restored town is not the one on disk: it still counts as differing from the last save.
FileOutcome TownDocument::restore() { return loadAsOneChange(current_.files.unsaved); }

FileOutcome TownDocument::open(const std::string& path) {
    closeChange();
    // Undo would bring the town back, but an exit keeps only the town shown.
    const bool differed = differs();
    if (differed) {
        const KeepResult kept = keepUnsaved();
        if (!kept.safe) return {false, "the unsaved town could not be kept in " + current_.files.unsaved, {}};
    }
    world_.beginChange();
    WorldFileReport report;
    const bool loaded = loadWorld(world_, path, &report);
    TownChange change = world_.endChange();
    if (!loaded) return {false, report.problem, {}};  // the change is empty: the town is as it was
    TownFileState opened{townFilesFor(path), {}};
    opened.unsaved.markSaved(world_);
    TownFileState before = std::exchange(current_, opened);
    std::string kept = differed ? before.files.unsaved : std::string();
    history_.add(std::move(change), std::move(before), std::move(opened));
    return {true, {}, std::move(kept)};
}

KeepResult TownDocument::keepUnsaved() { return keepUnsavedTown(world_, differs(), current_.files); }

KeepResult TownDocument::keepUnsavedSomewhere(const FallbackFolders& fallbacks) {
    return keepUnsavedTownSomewhere(world_, differs(), current_.files, fallbacks);
}
