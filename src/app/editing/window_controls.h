#pragma once

#include <optional>

#include "app/editing/editor.h"

// The steps of the editor's frame that concern its window: the scale and where the picture lies, the
// mouse taken into the picture's pixels, and the keys that change the scale and full screen.

// Works out where the picture lies in the window this frame (editor.place), and gives back the frame's
// input with the mouse in the picture's pixels: whole pixels, each S x S block of the window one
// pixel of the picture, the delta between the whole pixels of the last place and this one. A press or
// a wheel notch on the border around the picture does nothing: the press is taken out of the input,
// and with nothing under way the buttons rest until released (ModeEvent::PressRefused), so that the
// held button paints nothing either. A gesture begun on the picture goes on over the border, as it goes
// on outside a window of the picture's size.
FrameInput inPicturePixels(Editor& editor, const FrameInput& input);

// Left Control with = (or +) shows the picture one scale larger, with - one smaller, from the scale
// shown now, the window taking the picture's size at that scale; the status says "Scale 2x". Larger
// goes up to MaxScale and to the largest scale that fits the monitor's usable area (when its size is
// known), and never makes the scale smaller; smaller stops at 1. F11 asks for full screen, or back.
std::optional<WindowChange> handleWindowKeys(Editor& editor, const FrameInput& input);
