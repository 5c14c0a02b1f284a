#pragma once

#include <atomic>

// What the editor takes over from raylib in the window system, in window_hooks_raylib.cpp, the one
// file that speaks to SDL directly.
// - The close button: raylib closes the window at once; the editor decides, since a town that could
//   not be kept holds the window open.
struct WindowHooks {
    // The close button was clicked since takeCloseClick last looked.
    std::atomic<bool> closeClicked{false};
};

// Puts the hooks in; the window must be open. removeWindowHooks takes them out again, before the
// window closes and before the hooks go away.
void installWindowHooks(WindowHooks& hooks);
void removeWindowHooks(WindowHooks& hooks);

// Whether the close button was clicked since the last call.
bool takeCloseClick(WindowHooks& hooks);
