#pragma once

#include <optional>
#include <string>

#include "app/files/edit_history.h"
#include "app/editing/editor_state.h"
#include "app/files/file_dialog.h"
#include "app/files/file_prompt.h"
#include "app/shell/frame_input.h"
#include "app/files/town_files.h"

class World;

// Opening a town and saving it under another name: Left Control with O asks which town to open, Left
// Control with Shift and S asks for a name to save the town under (which then becomes the town's file;
// replacing another file asks first), and a file dropped on the window is opened. The asking is done by
// the desktop's file dialog when there is one (file_dialog.h), else by the editor's own prompt
// (file_prompt.h). While it asks, the editor draws its frames and watches for its ways out as ever,
// but its keys and buttons do nothing else.
struct FileAsking {
    DialogTool tool;                  // how to ask, chosen at start-up
    std::optional<FilePrompt> prompt; // the editor's own prompt, while it is up
    DialogProcess dialog;             // the desktop's dialog, while it runs
    FileQuestion question = FileQuestion::Open;  // what the dialog asks
    std::string replacing;            // the file a Replace question is about

    bool active() const { return prompt.has_value() || dialog.running(); }
};

// The frame's asking and answering, before the frame's other steps. Gives back the input those steps
// are to see: the frame's own, or, while a file is asked for (or the frame's keys asked or answered),
// the same without its keys, buttons, wheel and drops, so that text typed into the prompt, Enter or
// Escape edits nothing and quits nothing. The window's close button and end signals go through.
FrameInput handleTownFileRequests(FileAsking& asking, EditorState& state, World& world, EditHistory& history,
                                  UnsavedChanges& unsaved, TownFiles& files, const FrameInput& input);

// Reads the town at path into the World as one change of the history, which also keeps the files
// that were current, so that its undo brings them back; the file becomes the current one and the
// town counts as saved. A town that cannot be read leaves everything as it was. Sets the status
// message either way; true when the town was opened.
bool openTown(EditorState& state, World& world, EditHistory& history, UnsavedChanges& unsaved, TownFiles& files,
              const std::string& path);

// Saves the town to path, which then becomes the current file (its companions beside it), the town
// counting as saved. On failure everything stays as it was. Sets the status message; true when saved.
bool saveTownAs(EditorState& state, const World& world, UnsavedChanges& unsaved, TownFiles& files,
                const std::string& path);
