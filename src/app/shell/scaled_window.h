#pragma once

#include <optional>

#include "app/editing/frame_input.h"
#include "app/editing/window_scale.h"
#include "raylib.h"

// The window's side of the scale (window_scale.h): opening the window at a scale, reading its size
// and its monitor's usable area into the frame's input, doing what a frame asks of it, and drawing the
// frame's picture into it at the scale. In scaled_window_raylib.cpp, which asks SDL, under raylib, for
// the monitor's usable area.

// The usable area of the monitor the window is on or, before the window opens, of the first monitor,
// where new windows open; none when it is not known.
std::optional<ScreenArea> usableScreenArea();

// Opens the window for the picture at the scale: the picture's size times the scale, resizable, no
// smaller than the picture.
void openScaledWindow(PixelSize picture, int scale, const char* title);

// The window's size into the frame's input, and the usable area of its monitor in a frame where = or -
// goes down with Left Control held.
void readWindowInput(FrameInput& input);

// What a frame asks of the window: a new size (out of full screen and maximised first, keeping its
// centre, within the usable area as far as it fits), else full screen or back.
void changeWindow(const WindowChange& change);

// The frame drawn at the picture's size, then shown in the window at its scale: straight on the window
// when the window is the picture's size, else into a texture of the picture's size, copied once to the
// window (a blit), each pixel an S x S block, with the plain border around it. The scene is never
// drawn at the window's size.
class ScaledPicture {
public:
    // Needs the window's graphics context. Without a render texture, the picture is drawn straight on
    // the window from its corner, whatever its scale.
    void load(PixelSize picture);
    void unload();

    // Between these, what is drawn lands on the picture (BeginDrawing and EndDrawing go around them).
    void begin(PictureInWindow place);
    void end();

private:
    RenderTexture2D target{};
    bool intoTarget = false;
    PictureInWindow shown;
};

// The border's colour around the picture.
constexpr Color WindowBorderColor{24, 24, 28, 255};
