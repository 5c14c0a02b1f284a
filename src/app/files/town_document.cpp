#include "app/files/town_document.h"

#include <algorithm>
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

namespace {
// What a failed or partial read says: why, where, and whether the file is no town.
FileOutcome readOutcome(bool loaded, const WorldFileReport& report) {
    FileOutcome outcome;
    outcome.done = loaded;
    if (!loaded) {
        outcome.problem = problemWithPlace(report);
        outcome.placed = report.problemLine > 0;
        outcome.notATown = report.notATown;
    }
    outcome.damagedLine = report.damagedLine;
    return outcome;
}

FileOutcome succeeded() {
    FileOutcome outcome;
    outcome.done = true;
    return outcome;
}

FileOutcome writeFailed(std::string problem) {
    FileOutcome outcome;
    outcome.problem = std::move(problem);
    return outcome;
}
}  // namespace

bool TownDocument::refused(const std::string& path) const {
    return std::any_of(refused_.begin(), refused_.end(), [&](const std::string& file) { return sameFile(file, path); });
}

FileOutcome TownDocument::save() {
    const std::string& path = current_.files.world;
    if (refused(path)) return writeFailed("it holds no town, and is left as it is: save the town under another name");
    std::string problem;
    if (!saveWorld(world_, path, &problem)) return writeFailed(std::move(problem));
    savedTo(path);
    return succeeded();
}

FileOutcome TownDocument::saveAs(const std::string& path) {
    std::string problem;
    if (!saveWorld(world_, path, &problem)) return writeFailed(std::move(problem));
    // Replaced by asking first, it is a town file now.
    std::erase_if(refused_, [&](const std::string& file) { return sameFile(file, path); });
    // Saved to its own file, the town keeps its files (the default town its saves/ names); saved to
    // any other, it takes that file's.
    if (!sameFile(path, current_.files.world)) current_.files = townFilesFor(path);
    savedTo(path);
    return succeeded();
}

FileOutcome TownDocument::loadAsOneChange(const std::string& path) {
    closeChange();
    world_.beginChange();
    WorldFileReport report;
    const bool loaded = loadWorld(world_, path, &report, TownReading::Lenient);
    history_.add(world_.endChange());
    if (report.notATown && !refused(path)) refused_.push_back(path);
    if (loaded) std::erase_if(refused_, [&](const std::string& file) { return sameFile(file, path); });
    return readOutcome(loaded, report);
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
    // Read first, so that nothing is kept or changed for a file that is not opened.
    World opened(world_.rows(), world_.cols());
    WorldFileReport report;
    if (!loadWorld(opened, path, &report, TownReading::Strict)) return readOutcome(false, report);
    // Undo would bring the town back, but an exit keeps only the town shown.
    const bool differed = differs();
    if (differed && !keepUnsaved().safe)
        return writeFailed("the unsaved town could not be kept in " + current_.files.unsaved);
    world_.beginChange();
    world_.swapTown(opened);
    TownChange change = world_.endChange();
    TownFileState openedFiles{townFilesFor(path), {}};
    openedFiles.unsaved.markSaved(world_);
    TownFileState before = std::exchange(current_, openedFiles);
    FileOutcome outcome = succeeded();
    if (differed) outcome.kept = before.files.unsaved;
    history_.add(std::move(change), std::move(before), std::move(openedFiles));
    return outcome;
}

KeepResult TownDocument::keepUnsaved() {
    if (!differs() || !refused(current_.files.unsaved)) return keepUnsavedTown(world_, differs(), current_.files);
    return {false, "Brindlewick: the unsaved town could not be kept: " + current_.files.unsaved +
                       " holds no town, and is left as it is"};
}

KeepResult TownDocument::keepUnsavedSomewhere(const FallbackFolders& fallbacks) {
    if (!differs() || !refused(current_.files.unsaved))
        return keepUnsavedTownSomewhere(world_, differs(), current_.files, fallbacks);
    return keepUnsavedTownInFallbacks(world_, current_.files, fallbacks);
}
