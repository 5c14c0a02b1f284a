#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/editing/clipboard_answer.h"
#include "app/editing/window_scale.h"
#include "raylib.h"

// Something dropped on the window that names no file the editor can open, and why ("is not a file").
struct RefusedDrop {
    std::string uri;
    std::string why;

    bool operator==(const RefusedDrop&) const = default;
};

// How the shell's recording of the town at play (Left Control + G) stood at the end of the last frame:
// how far it is while it works, and, in the one frame after it ended, how it ended.
struct RecordingNews {
    float progress = 0.0f;  // from 0 to 1
    bool ended = false;
    bool written = false;   // it ended with its file written
    std::string path;       // the file it writes
    std::string problem;    // it ended unwritten: why, in a few words
};

// Everything the frame's update steps read from the keyboard and mouse, and the requests to end the
// program, gathered once per frame (readFrameInput and the frame loop), so that the steps themselves
// are plain logic.
struct FrameInput {
    float dt = 0.0f;  // frame time, seconds

    // The mouse in the window's pixels, as the window system reports it; updateEditor takes it into the
    // picture's pixels (window_controls.h) before any step sees it.
    Vector2 mousePosition{0.0f, 0.0f};
    Vector2 mouseDelta{0.0f, 0.0f};
    float wheelMove = 0.0f;

    // "Pressed" and "released" are true only in the frame the button or key changed;
    // "down" in every frame it is held, the pressing frame included.
    bool leftPressed = false;
    bool leftDown = false;
    bool leftReleased = false;
    bool rightPressed = false;
    bool rightDown = false;
    bool middleDown = false;

    bool leftControlDown = false;
    bool shiftDown = false;  // either Shift key
    bool leftShiftDown = false;
    bool leftAltDown = false;
    bool sPressed = false;
    bool lPressed = false;
    bool rPressed = false;
    bool zPressed = false;
    bool yPressed = false;
    bool ePressed = false;
    bool gPressed = false;
    bool tPressed = false;
    bool digitPressed[9] = {};  // digitPressed[d] for the keys 1 to 8; [0] unused
    bool f1Pressed = false;
    bool pPressed = false;
    bool cPressed = false;
    bool xPressed = false;
    bool vPressed = false;
    bool deletePressed = false;
    bool backspacePressed = false;
    bool f2Pressed = false;
    bool tabPressed = false;
    bool f11Pressed = false;
    bool equalsPressed = false;  // = (+ with Shift), or the keypad's +
    bool minusPressed = false;   // -, or the keypad's -

    // Asking for a town file (town_file_controls.h): Left Control with O, and the prompt's keys; Backspace
    // and the arrows also while they repeat.
    bool oPressed = false;
    bool enterPressed = false;
    bool backspaceRepeated = false;         // held down long enough to repeat
    bool arrowLeftPressed = false;
    bool arrowRightPressed = false;
    std::string typed;                      // the text typed in this frame, UTF-8
    // Dropped on the window in this frame, in the order given: the files, and what names no file.
    std::vector<std::string> droppedFiles;
    std::vector<RefusedDrop> refusedDrops;

    bool escapePressed = false;
    bool closeClicked = false;  // the window's close button (or the window manager's close)
    bool endSignal = false;     // SIGINT, SIGTERM or SIGHUP arrived

    // The window's size in pixels (unknown: the window is the picture, at scale 1), and the usable area
    // of its monitor, read only in a frame where = or - goes down with Left Control held (none where
    // the monitor's size is not known).
    PixelSize window;
    std::optional<PixelSize> screenArea;

    // The answer of the clipboard read the editor asked for (FrameEffects::readClipboard), in the first
    // frame after it ended.
    std::optional<ClipboardAnswer> clipboard;

    // How the shell's recording stood at the end of the last frame, filled in by the frame loop.
    RecordingNews recording;
};

// Reads this frame's keys and mouse from raylib; in frame_input_raylib.cpp. The frame loop adds what
// comes from the window system itself: the close button, the end signals, the clipboard's answer and
// what was dropped; and the news of its recording.
FrameInput readFrameInput();
