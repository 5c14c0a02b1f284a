#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

// What the editor takes over from raylib in the window system, in window_hooks_raylib.cpp, the one
// file that speaks to SDL directly (the clipboard's reader, clipboard_reader.h, speaks to Xlib too).
// - The close button: raylib closes the window at once; the editor decides, since a town that could
//   not be kept holds the window open.
// - The loss of the display (logging out, the X server ending or crashing, xkill): Xlib's default
//   ends the program with exit(1) inside the call that found the connection gone, so nothing after
//   it runs and the town is lost. The editor's handler keeps the town first, on the window's
//   connection and on any other the editor opens (watchDisplay).
// - Drops: SDL hands on only what its own reading of a drop's URI list makes of it, and turns a URI
//   without "//" into garbage, so the list is taken as the dropping program gave it, as SDL's window
//   receives it and before SDL reads it, and SDL's own drop events are thrown away.
struct WindowHooks {
    // The close button was clicked since takeCloseClick last looked.
    std::atomic<bool> closeClicked{false};
    // Run when the connection to the display is found broken, inside the raylib call of the frame loop
    // that found it (the window is used from no other thread), so between the frame's edits, with the
    // town whole. The program then ends there with DisplayLostStatus.
    std::function<void()> displayLost;
    void* display = nullptr;  // the X display the handler watches, while the hooks are in
    std::vector<void*> otherDisplays;  // further connections it watches (watchDisplay)
    // The URI list of each drop on the window since takeDrops last looked, as the dropping program
    // handed it over. Gathered while the frame loop's thread reads the window's events.
    std::vector<std::string> drops;
    unsigned long dropSelection = 0;  // the X atom XdndSelection
};

// The program's exit status when the display went away, whether or not the town could be kept.
constexpr int DisplayLostStatus = 1;

// Puts the hooks in; the window must be open. removeWindowHooks takes them out again, before the
// window closes and before the hooks go away.
void installWindowHooks(WindowHooks& hooks);
void removeWindowHooks(WindowHooks& hooks);

// Whether the close button was clicked since the last call.
bool takeCloseClick(WindowHooks& hooks);

// The URI lists dropped on the window since the last call, oldest first.
std::vector<std::string> takeDrops(WindowHooks& hooks);

// The name of the X display the window is on (as XOpenDisplay takes it); empty when the window is not
// on X. The hooks must be in.
std::string windowDisplayName(const WindowHooks& hooks);

// The loss of this other connection to the display keeps the town and ends the program as the
// window's does, until the hooks are taken out. display is an Xlib Display*.
void watchDisplay(WindowHooks& hooks, void* display);
