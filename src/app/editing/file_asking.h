#pragma once

#include <string>

#include "app/editing/editing_controls.h"

// Opening a town and saving it under another name: Left Control with O asks which town to open, Left
// Control with Shift and S asks for a name to save the town under (which then becomes the town's file;
// replacing another file asks first), and the first file dropped on the window is opened, the status
// line saying what else was dropped and not opened (more files, or what names no file). The asking is
// done by the desktop's file dialog when there is one (file_dialog.h), else by the editor's own prompt
// (file_prompt.h), as the mode Asking. While it asks, the editor draws its frames and watches for its
// ways out as ever, but its keys and buttons do nothing else.

// The frame's asking and answering, before the frame's other steps: the prompt takes its keys (Escape
// when the route gives it), a dialog's answer is acted on, Left Control with O or with Shift and S
// starts asking, and a drop is opened (while it asks, a drop only says that it opens nothing). True
// when the frame's keys and buttons were the asking's: the frame's later steps then see none of them,
// so that text typed into the prompt, Enter or Escape edits nothing and quits nothing.
bool handleTownFileRequests(Editor& editor, const FrameInput& input, EscapeRoute escape);

// Opens the town at path as one change of the history, whose undo brings back the files that were
// current; says so in the status message either way. True when the town was opened.
bool openTown(Editor& editor, const std::string& path);

// Saves the town to path, which then becomes its file; says so in the status message. True when saved.
bool saveTownAs(Editor& editor, const std::string& path);
