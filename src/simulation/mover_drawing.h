#pragma once

#include <string>
#include <vector>

#include "raylib.h"
#include "simulation/mover.h"
#include "view/texture_map.h"

struct View;

// Drawing the movers of a playing town. Which cell of which picture, and where, is worked out in
// mover_picture.h.

// The four pictures of the movers, side by side in one texture (the atlas).
struct MoverPictures {
    Texture2D atlas{};
};

// Reads "walkers.png", "cars.png", "train.png" and "signs.png" of the pictures' folder with read into
// the atlas; a picture that cannot be read, or is not of its sheet's size, leaves its
// place empty. Needs the window's graphics context.
MoverPictures loadMoverPictures(PictureReader read, const std::string& folder = DefaultPictureFolder);
void unloadMoverPictures(MoverPictures& pictures);

// Draws the mover's picture, tinted.
void drawMover(const Mover& mover, const View& view, const MoverPictures& pictures, Color tint = WHITE);
