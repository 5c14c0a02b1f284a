#pragma once

#include <optional>
#include <string_view>

#include "raylib.h"

// The editor's picture (the background's size: the scene, the panels, the toy box, everything it
// draws) shown in its window at a whole-number scale, each of its pixels an S x S block, centred with
// a plain border around it. Which scale, where the picture lies and what the window's pixels are in
// the picture's are worked out here, as plain logic; the window and the copy are the shell's.

// --scale and BRINDLEWICK_SCALE go from 1 to this; so do Left Control with = and -.
constexpr int MaxScale = 8;
// The room a window chosen for the monitor leaves within the monitor's usable area, for the desktop's
// title bar above it and its frame around it: a title bar of 40 pixels and a frame of 8 each side.
constexpr int TitleBarRoom = 48;
constexpr int FrameRoom = 16;

struct PixelSize {
    int width = 0;
    int height = 0;

    bool known() const { return width > 0 && height > 0; }
    bool operator==(const PixelSize&) const = default;
};

// Where the picture lies in the window: at this scale, its top-left corner `left` and `top` window
// pixels in, past the border.
struct PictureInWindow {
    int scale = 1;
    int left = 0;
    int top = 0;

    bool operator==(const PictureInWindow&) const = default;
};

// The largest whole scale at which the picture fits the window, at least 1, centred (the odd pixel of
// border going right and below). A window smaller than the picture shows its top-left part, as a
// window of the picture's size on a smaller screen does; a window of unknown size shows it at 1 from
// the corner.
PictureInWindow fitPicture(PixelSize picture, PixelSize window);

// The largest whole scale, 1 to MaxScale, at which a window of the picture fits the usable area with
// room for the title bar and the frame; 1 when it fits at none.
int largestScaleOnScreen(PixelSize picture, PixelSize usableArea);

// The scale at start-up: the one asked for (--scale, else BRINDLEWICK_SCALE) when there is one, else the
// largest that fits the monitor's usable area, else (no monitor size known) 1.
int startingScale(PixelSize picture, std::optional<int> asked, std::optional<PixelSize> usableArea);

// A scale given as text: a whole number from 1 to MaxScale, written plainly ("2"); none otherwise.
std::optional<int> scaleFromText(std::string_view text);

// The picture's pixel that a window pixel lies in: each S x S block of the window one pixel of the
// picture, whole. Points on the border lie outside the picture (negative, or past its size).
Vector2 pictureFromWindow(Vector2 point, PictureInWindow place);

// Whether a point of the picture's pixels lies on it (not on the border); a picture of unknown size
// covers everything.
bool onPicture(Vector2 point, PixelSize picture);

// What a frame asks of the window.
struct WindowChange {
    std::optional<PixelSize> size;  // a new size, out of full screen and maximised first
    bool toggleFullScreen = false;  // into full screen, or back to the window as it was
};

// A monitor's usable area: the part of its screen the desktop leaves to windows (without its panels),
// its top-left corner in the desktop's pixels.
struct ScreenArea {
    Vector2 corner{0.0f, 0.0f};
    PixelSize size;
};

// Where the window's corner goes when the window takes a new size, so that it keeps its centre, and
// then keeps within the usable area as far as it fits (with none known, only its centre is kept).
Vector2 cornerKeepingCentre(Vector2 corner, PixelSize from, PixelSize to, const std::optional<ScreenArea>& area);
