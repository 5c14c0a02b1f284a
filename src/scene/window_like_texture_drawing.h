#pragma once

#include "raylib.h"

// Mesa stores a window's own buffer top row first and rasterizes into it with its y axis flipped. A
// render texture set up the same way samples and rounds exactly as drawing on the screen does, so
// what is drawn into it matches the window to the pixel. Elsewhere the request is refused harmlessly
// and the texture stays stored bottom row first. True when the texture is stored top row first.
bool flipLikeTheWindow(const RenderTexture2D& target);
