#pragma once

#include <array>

#include "raylib.h"

struct FrameInput;

enum class ToyboxState {
    Closed = 0,
    Opening = 1,
    Open = 2,
    Closing = 3,
};

// The draggable toy box in the top-right corner; a click opens it into the tray or closes it again.
struct Toybox {
    ToyboxState state = ToyboxState::Closed;
    int frame = 0;              // 0 to 26, into the toy box frames
    float frameTimer = 0.0f;    // frame time gathered towards the next animation step
    Vector2 position{0.0f, 0.0f};  // anchor: the picture's top-left corner is 83 left of and 248 above it
    bool pressed = false;       // the left button went down on the toy box and is still down
    bool dragging = false;      // the toy box follows the cursor
    Vector2 pressPosition{0.0f, 0.0f};
    Vector2 grabOffset{0.0f, 0.0f};  // cursor minus position at the press
    Vector2 window{0.0f, 0.0f};      // the size of the window it lives in, which a drag keeps it inside
};

constexpr float ToyboxStepSeconds = 0.03f;
// The pictures of the toy box opening: frames of ToyboxFrameWidth pixels side by side in one strip.
constexpr int ToyboxFrameCount = 27;
constexpr int ToyboxFrameWidth = 167;
constexpr int ToyboxLastFrame = ToyboxFrameCount - 1;
using ToyboxFrames = std::array<Texture2D, ToyboxFrameCount>;

// The toy box's pictures: the frames of its opening, then the open tray.
struct ToyboxPictures {
    ToyboxFrames frames{};
    Texture2D tray{};
};

// The toy box as it stands at start-up in a window of that size.
Toybox makeToybox(int screenWidth, int screenHeight);

// What one frame's update found: whether the cursor is over the toy box, and the picture and the
// place to draw it this frame (as they were before this frame's drag or click).
struct ToyboxFrame {
    bool overToybox = false;
    Texture2D picture{};
    Vector2 corner{0.0f, 0.0f};
};

// One frame: the animation step, then hover, press, drag and click. A drag stops where the picture
// shown would leave the window, or, in a window smaller than the picture, where its top-left corner
// would. Every picture of the toy box is drawn from that corner, so the box stays within reach.
ToyboxFrame updateToybox(Toybox& toybox, const FrameInput& input, const ToyboxPictures& pictures);
