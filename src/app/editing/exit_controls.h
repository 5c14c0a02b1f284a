#pragma once

#include "app/editing/editing_controls.h"

// Shown when Escape or the close button found that the town could not be kept; another Escape or
// close while it shows quits all the same.
constexpr const char* KeepFailedMessage = "Could not keep the unsaved town: Ctrl+S to save, Escape again to quit";
constexpr float KeepFailedMessageSeconds = 5.0f;

// The program's exit status after an end signal when the town differed from the last save and could
// be kept nowhere.
constexpr int TownLostStatus = 1;

// The ways out, after the frame's edits, so that an edit of the same frame is kept.
// - Escape (when its route is to quit) or the close button: a town that differs from the last save is
//   kept in the unsaved file first. When that fails the window stays, with KeepFailedMessage, and only
//   an Escape or close while that message shows quits (after one more try at keeping).
// - An end signal: nobody is there to ask, so the town is kept wherever it can be
//   (keepUnsavedTownSomewhere), and the program ends, with TownLostStatus when it was kept nowhere.
ExitDecision handleExitRequests(Editor& editor, const FrameInput& input, EscapeRoute escape);
