/*
 * Builds the status line's notes for the town's file actions: each note is a first line, a second
 * line and a tone, Done for success and Failed for a failure. Successes name the file, some with
 * its full path on the second line; failures put the bare file name and the outcome's problem
 * there. Open and load both word a file that is no town through notATown, which puts the problem
 * after a colon when outcome.placed marks a place in the file, else in parentheses.
 */
#include "app/editing/file_messages.h"

#include <filesystem>

namespace {
StatusNote told(std::string text, std::string detail = {}) { return StatusNote{std::move(text), std::move(detail), StatusTone::Done}; }
StatusNote failed(std::string text, std::string why) { return StatusNote{std::move(text), std::move(why), StatusTone::Failed}; }

// "Not a town file: package.json (no "tiles" or "buildings")", or, with a place in the file,
// "Not a town file: a.json: line 12, column 5: expected ','".
std::string notATown(const FileOutcome& outcome, const std::string& path) {
    const std::string name = fileNameOf(path);
    return "Not a town file: " + name + (outcome.placed ? ": " + outcome.problem : " (" + outcome.problem + ")");
}
}  // namespace

std::string fileNameOf(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    // A path whose last part is empty, such as "saves/", has no filename, so the whole path is
    // shown rather than nothing.
    return name.empty() ? path : name;
}

StatusNote saveNote(const FileOutcome& outcome, const std::string& path) {
    if (outcome.done) return told("World saved!", path);
    return failed("Failed to save!", fileNameOf(path) + ": " + outcome.problem);
}

StatusNote loadNote(const FileOutcome& outcome, const std::string& path, const char* done, const char* failedText) {
    if (outcome.done) {
        // A damagedLine of 0 means the file was read whole; any other number still counts as
        // loaded, and the second line names that line instead of the path.
        if (outcome.damagedLine == 0) return told(done, path);
        return told(done, fileNameOf(path) + " is damaged at line " + std::to_string(outcome.damagedLine) +
                        ": loaded what could be read");
    }
    if (outcome.notATown) return failed(failedText, notATown(outcome, path));
    return failed(failedText, fileNameOf(path) + ": " + outcome.problem);
}

StatusNote openNote(const FileOutcome& outcome, const std::string& path) {
    const std::string name = fileNameOf(path);
    if (outcome.done) {
        // When kept is empty the note has no second line.
        if (outcome.kept.empty()) return told("Opened " + name);
        return told("Opened " + name, "The unsaved town was kept in " + outcome.kept);
    }
    // A file that is no town carries its whole reason on the first line and leaves the second
    // empty.
    if (outcome.notATown) return failed(notATown(outcome, path), {});
    return failed("Failed to open " + name + "!", outcome.problem);
}

StatusNote saveAsNote(const FileOutcome& outcome, const std::string& path) {
    if (outcome.done) return told("Saved as " + fileNameOf(path));
    return failed("Failed to save!", fileNameOf(path) + ": " + outcome.problem);
}

StatusNote pictureNote(bool saved, const std::string& path, const std::string& problem) {
    if (saved) return told("Picture saved: " + fileNameOf(path));
    return failed("Failed to save picture!", fileNameOf(path) + ": " + problem);
}

StatusNote mapNote(bool saved, const std::string& path, const std::string& problem) {
    if (saved) return told("Map saved: " + fileNameOf(path), path);
    return failed("Failed to save map!", fileNameOf(path) + ": " + problem);
}

StatusNote movieNote(bool saved, const std::string& path, const std::string& problem) {
    if (saved) return told("Moving picture saved: " + fileNameOf(path), path);
    return failed("Failed to save moving picture!", fileNameOf(path) + ": " + problem);
}
