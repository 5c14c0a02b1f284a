#pragma once

#include <vector>

#include "view/view.h"

// The sizes the scene's pictures are drawn from: a picture of `width` x `height` pixels at zoom 1,
// placed `offsetX`, `offsetY` pixels (at zoom 1) from the corner of its square.
struct PictureSize {
    int width = 0;
    int height = 0;
    int offsetX = 0;
    int offsetY = 0;
};

// What the scene draws, for the question below: the background, the ground pictures (each stretched
// over its piece of `squares` x `squares` squares), the building pictures and whether the overlay's
// dots are drawn.
struct ScenePictureSizes {
    PictureSize background;
    struct Ground {
        PictureSize picture;
        int squares = 1;
    };
    std::vector<Ground> ground;
    std::vector<PictureSize> buildings;
    bool overlayShown = false;
};

// Whether the scene drawn under the view and then moved by any whole number of pixels is, to the
// pixel, the scene drawn under the view moved as much. The renderer rounds positions and texture
// coordinates in floating point, differently at different places on the screen, so in general it is
// not. It is where nothing is left for that rounding to decide: every corner the drawing computes is
// a whole number of pixels, no pixel centre falls on the edge between two texels of its picture, and
// no pixel centre lies so near the edge of an overlay dot (whose corners are not whole) that a
// rounding of its corners could move it in or out. At the editor's zooms this holds at 3.
bool movesByWholePixels(const View& view, const ScenePictureSizes& pictures);
