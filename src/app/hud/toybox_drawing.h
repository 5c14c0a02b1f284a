#pragma once

#include <string>

#include "app/editing/toybox.h"
#include "raylib.h"
#include "view/texture_map.h"

// The toy box's pictures, made into textures from their files, and drawn.

// The pictures are read with readPictureFile (app/picture_files.h); one that cannot be read gives
// empty textures, which draw nothing.

// Cuts "raw/toybox.bmp" of the pictures' folder into its ToyboxFrameCount frames, exact magenta made
// transparent.
ToyboxFrames loadToyboxFrames(const std::string& folder = DefaultPictureFolder);
// "raw/tray.bmp" of the pictures' folder, exact magenta made transparent.
Texture2D loadTrayTexture(const std::string& folder = DefaultPictureFolder);
void unloadToyboxFrames(const ToyboxFrames& frames);

// Draws the picture that the frame's update chose, where it chose.
void drawToybox(const ToyboxFrame& shown);
