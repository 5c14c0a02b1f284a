#pragma once

#include <optional>

#include "app/editing/editing_controls.h"
#include "app/editing/editor.h"

// Left Control + G, the town at play recorded as a moving picture, as the editor decides it: when one
// starts, that a second waits, that Escape cancels it, how far it is and how it ended. The shell makes
// the recording and drives it (editor_app.h); its news comes back in each frame's input.

// The shell's news of the last frame: the progress moves on, and at the end the recording is over and
// the status line says where the file went, or why it was not written.
void followRecording(Editor& editor, const RecordingNews& news);

// Left Control with G starts a recording beside the town's file (TownFiles::movie), with the path
// network as shown, from the play as it is while the town plays, else from the start of play; while
// one is under way it only says so. Escape's route CancelRecording cancels it: nothing is written.
std::optional<RecordingRequest> handleRecordingKeys(Editor& editor, const FrameInput& input, EscapeRoute escape);
