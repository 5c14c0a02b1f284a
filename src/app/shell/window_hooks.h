#pragma once

#include <atomic>
#include <functional>

// What the editor takes over from raylib in the window system, in window_hooks_raylib.cpp, the one
// file that speaks to SDL and Xlib directly.
// - The close button: raylib closes the window at once; the editor decides, since a town that could
//   not be kept holds the window open.
// - The loss of the display (logging out, the X server ending or crashing, xkill): Xlib's default
//   ends the program with exit(1) inside the call that found the connection gone, so nothing after
//   it runs and the town is lost. The editor's handler keeps the town first.
struct WindowHooks {
    // The close button was clicked since takeCloseClick last looked.
    std::atomic<bool> closeClicked{false};
    // Run when the connection to the display is found broken, inside the raylib call of the frame loop
    // that found it (the window is used from no other thread), so between the frame's edits, with the
    // town whole. The program then ends there with DisplayLostStatus.
    std::function<void()> displayLost;
    void* display = nullptr;  // the X display the handler watches, while the hooks are in
};

// The program's exit status when the display went away, whether or not the town could be kept.
constexpr int DisplayLostStatus = 1;

// Puts the hooks in; the window must be open. removeWindowHooks takes them out again, before the
// window closes and before the hooks go away.
void installWindowHooks(WindowHooks& hooks);
void removeWindowHooks(WindowHooks& hooks);

// Whether the close button was clicked since the last call.
bool takeCloseClick(WindowHooks& hooks);
