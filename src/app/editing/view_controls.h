#pragma once

#include "view/view.h"

struct FrameInput;

// One frame of middle-button panning (only while zoomed in), then wheel zoom about the square under the cursor.
void updateView(View& view, const FrameInput& input);
