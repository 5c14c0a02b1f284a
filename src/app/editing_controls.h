#pragma once

#include <string>

#include "app/editor_state.h"
#include "app/view.h"

struct FrameInput;
struct Toybox;
class World;

constexpr float StatusMessageSeconds = 2.0f;

// The square under the cursor this frame.
struct HoverSquare {
    int32_t col = 0;
    int32_t row = 0;
    bool inGrid = false;
};

// Counts the status message down by the frame time and clears it when its time is up. The first frame
// time after a message was set measures the frame that set it, and is not counted.
void countDownStatus(EditorState& state, float dt);

// Left Control with S saves, with L loads (then rebuilds the path network); each sets the status message.
// True when a load was tried, and so the World may have changed.
bool handleSaveAndLoad(EditorState& state, World& world, const FrameInput& input, const std::string& worldFilePath);

// Keys 1 to 5 choose a tile, 6 to 8 a building, F1 shows or hides the path network.
void handleToolKeys(EditorState& state, const FrameInput& input);

// Left button places and paints, right button erases, removes or turns track; the path network is
// rebuilt at most once. The toy box, updated earlier in the frame, keeps its presses and drags.
// True when the World was edited (or an edit was tried) in this frame.
bool handleMouseEdits(EditorState& state, World& world, const FrameInput& input, const HoverSquare& hover,
                      bool overToybox, const Toybox& toybox);
