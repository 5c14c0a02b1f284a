#pragma once

#include <array>

#include "raylib.h"

constexpr int ToyboxFrameCount = 27;
constexpr int ToyboxFrameWidth = 167;

using ToyboxFrames = std::array<Texture2D, ToyboxFrameCount>;

// Cuts "resources/raw/toybox.bmp" into its 27 frames, exact magenta made transparent.
ToyboxFrames loadToyboxFrames();
// "resources/raw/tray.bmp", exact magenta made transparent.
Texture2D loadTrayTexture();
void unloadToyboxFrames(const ToyboxFrames& frames);
