#pragma once

#include <functional>

#include "raylib.h"

// Window tests share one real raylib window, opened before the first test and closed after the last.
constexpr int TestWindowWidth = 640;
constexpr int TestWindowHeight = 480;

// Draws one frame (cleared to black first) and returns what it put on the screen, top row first.
// The caller unloads the image.
Image renderFrame(const std::function<void()>& draw);

// The colour of one pixel of a captured frame.
Color pixelAt(const Image& image, int x, int y);
