#pragma once

#include <string>
#include <vector>

#include "raylib.h"

// Everything the frame's update steps read from the keyboard and mouse, and the requests to end the
// program, gathered once per frame (readFrameInput and the frame loop), so that the steps themselves
// are plain logic.
struct FrameInput {
    float dt = 0.0f;  // frame time, seconds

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
    bool sPressed = false;
    bool lPressed = false;
    bool rPressed = false;
    bool zPressed = false;
    bool yPressed = false;
    bool ePressed = false;
    bool digitPressed[9] = {};  // digitPressed[d] for the keys 1 to 8; [0] unused
    bool f1Pressed = false;
    bool pPressed = false;

    // Asking for a town file (town_file_controls.h): Left Control with O, and the prompt's keys; Backspace
    // and the arrows also while they repeat.
    bool oPressed = false;
    bool enterPressed = false;
    bool backspacePressed = false;
    bool arrowLeftPressed = false;
    bool arrowRightPressed = false;
    std::string typed;                      // the text typed in this frame, UTF-8
    std::vector<std::string> droppedFiles;  // files dropped on the window in this frame

    bool escapePressed = false;
    bool closeClicked = false;  // the window's close button (or the window manager's close)
    bool endSignal = false;     // SIGINT, SIGTERM or SIGHUP arrived
};

// Reads this frame's input from raylib; in frame_input_raylib.cpp.
FrameInput readFrameInput();
