#pragma once

#include "app/toybox.h"
#include "raylib.h"

// The toy box's pictures, made into textures from their files, and drawn.

// The pictures are read with readPictureFile (app/picture_files.h); one that cannot be read gives
// empty textures, which draw nothing.

// Cuts "resources/raw/toybox.bmp" into its ToyboxFrameCount frames, exact magenta made transparent.
ToyboxFrames loadToyboxFrames();
// "resources/raw/tray.bmp", exact magenta made transparent.
Texture2D loadTrayTexture();
void unloadToyboxFrames(const ToyboxFrames& frames);

// Draws the picture that the frame's update chose, where it chose.
void drawToybox(const ToyboxFrame& shown);
