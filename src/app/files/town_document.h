#pragma once

#include <string>

#include "app/files/edit_history.h"
#include "app/files/town_files.h"
#include "world/world.h"

// How an operation on the document's files went: done, or why not in a few words.
struct FileOutcome {
    bool done = false;
    std::string problem;  // empty when done
    std::string kept;     // an open that first kept the unsaved town: the file it went to
};

// The town being edited, as one document: the World, its history of changes, its files and the town
// last saved to them or loaded from them. Every operation keeps the four in step, so that no caller
// has to: a save marks the town saved wherever the history remembers that file; undoing an open brings
// back the file the town came from, and redoing it the file it opened.
class TownDocument {
public:
    TownDocument() = default;
    // A document of the town as it stands, which counts as the one saved to its files.
    TownDocument(World town, TownFiles files);

    const World& world() const { return world_; }
    // For edits, between openChange and closeChange.
    World& world() { return world_; }
    const TownFiles& files() const { return current_.files; }
    const EditHistory& history() const { return history_; }
    // Whether the town differs from the one last saved or loaded (the title's " *").
    bool differs() { return current_.unsaved.differ(world_); }

    // A change gathers every edit between openChange and closeChange into one step of the history (one
    // gesture of the buttons, a cut); opening one that is open, or closing one that is not, does
    // nothing.
    bool changeOpen() const { return world_.changeOpen(); }
    void openChange();
    void closeChange();

    // Takes back the newest change, or brings back the last one taken back, closing an open change
    // first; false when there is none.
    bool undo();
    bool redo();

    // Saves the town to its file; it then counts as saved.
    FileOutcome save();
    // Saves the town to path, which becomes its file (with the companions beside it) unless it is the
    // town's own file already; on failure everything stays as it was.
    FileOutcome saveAs(const std::string& path);
    // Reads the town's own file again, as one change; it then counts as saved. A file that cannot be
    // read leaves everything as it was.
    FileOutcome load();
    // Reads the town kept at an unsaved exit, as one change; it still counts as unsaved.
    FileOutcome restore();
    // Reads the town at path as one change that also carries the files: path becomes the town's file
    // and the town counts as saved. A town that differs from its last save is first kept in its unsaved
    // file, as an exit keeps it, so that no later exit can lose it; when it cannot be kept, or the file
    // cannot be read, everything stays as it was.
    FileOutcome open(const std::string& path);

    // At the end of the program: the town, when it differs, goes to its unsaved file (keepUnsavedTown);
    // with fallbacks, wherever it can (keepUnsavedTownSomewhere).
    KeepResult keepUnsaved();
    KeepResult keepUnsavedSomewhere(const FallbackFolders& fallbacks);

private:
    FileOutcome loadAsOneChange(const std::string& path);
    // The town as it is now is on disk at path: every record of that file's saved town says so.
    void savedTo(const std::string& path);

    World world_{0, 0};
    EditHistory history_;
    TownFileState current_;
};

// Whether the two paths name one file: the same path, or the same file reached two ways.
bool sameFile(const std::string& a, const std::string& b);
