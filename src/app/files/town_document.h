#pragma once

#include <string>
#include <vector>

#include "app/files/edit_history.h"
#include "app/files/town_files.h"
#include "world/world.h"

// How an operation on the document's files went: done, or why not in a few words.
struct FileOutcome {
    bool done = false;
    std::string problem;          // why not, with its place in the file first where it has one
    bool placed = false;          // the problem has a place (a line, and perhaps a column)
    bool notATown = false;        // the file was read, and is no town: it was refused
    std::size_t damagedLine = 0;  // a load of text that is not whole JSON: the line where it breaks
    std::string kept;             // an open that first kept the unsaved town: the file it went to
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

    // Saves the town to its file; it then counts as saved. A file the document refused as no town is
    // never written over: the save fails.
    FileOutcome save();
    // Saves the town to path, which becomes its file (with the companions beside it) unless it is the
    // town's own file already; on failure everything stays as it was.
    FileOutcome saveAs(const std::string& path);
    // Reads the town's own file again, as one change; it then counts as saved. Text that is not whole
    // JSON is read as far as it goes (damagedLine says where it breaks); a file that cannot be read,
    // or that is no town, leaves everything as it was, and one that is no town is never written over.
    FileOutcome load();
    // Reads the town kept at an unsaved exit the same way, as one change; it still counts as unsaved.
    FileOutcome restore();
    // Reads the town at path as one change that also carries the files: path becomes the town's file
    // and the town counts as saved. Only a town opens: a file that is not one is refused. A town that
    // differs from its last save is first kept in its unsaved file, as an exit keeps it, so that no
    // later exit can lose it; when it cannot be kept, or the file cannot be read, everything stays as
    // it was.
    FileOutcome open(const std::string& path);

    // At the end of the program: the town, when it differs, goes to its unsaved file (keepUnsavedTown);
    // with fallbacks, wherever it can (keepUnsavedTownSomewhere). An unsaved file refused as no town is
    // not written over: the keep fails, or goes to the fallbacks.
    KeepResult keepUnsaved();
    KeepResult keepUnsavedSomewhere(const FallbackFolders& fallbacks);

    // Whether the document refused the file at path as no town, and so never writes over it.
    bool refused(const std::string& path) const;

private:
    FileOutcome loadAsOneChange(const std::string& path);
    // The town as it is now is on disk at path: every record of that file's saved town says so.
    void savedTo(const std::string& path);

    World world_{0, 0};
    EditHistory history_;
    TownFileState current_;
    std::vector<std::string> refused_;  // files read and found to be no town
};

// Whether the two paths name one file: the same path, or the same file reached two ways.
bool sameFile(const std::string& a, const std::string& b);
