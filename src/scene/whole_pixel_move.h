#pragma once

#include <array>
#include <vector>

#include "buildings/building.h"
#include "view/view.h"
#include "world/tile_type.h"

// The sizes the scene's pictures are drawn from: the background, each ground picture (stretched over
// its piece of `squares` x `squares` squares) and each building kind's picture with its draw offset.
// A missing picture has size 0. Both the redraw's boxes and the question below read them from here.
struct ScenePictureSizes {
    PictureSize background;
    struct Ground {
        TileType type = TileType::Empty;
        int variant = 0;
        PictureSize picture;
        int squares = 1;
    };
    std::vector<Ground> ground;
    std::array<PictureSize, 4> buildings{};  // by BuildingType; None has none
    // The box, in the picture's own pixels, of a building kind's pixels that are neither opaque nor
    // transparent (its shadow): what stands behind them shows through. Empty for a kind without any.
    std::array<PixelBox, 4> buildingsSeeThrough{};

    // The picture of a building kind, with its draw offset; size 0 for a kind without one.
    PictureSize building(BuildingType type) const {
        const auto index = static_cast<std::size_t>(type);
        return index < buildings.size() ? buildings[index] : PictureSize{};
    }
    bool operator==(const ScenePictureSizes& other) const {
        if (!(background == other.background) || buildings != other.buildings ||
            buildingsSeeThrough != other.buildingsSeeThrough || ground.size() != other.ground.size())
            return false;
        for (std::size_t i = 0; i < ground.size(); ++i)
            if (ground[i].type != other.ground[i].type || ground[i].variant != other.ground[i].variant ||
                !(ground[i].picture == other.ground[i].picture) || ground[i].squares != other.ground[i].squares)
                return false;
        return true;
    }
};

// Whether the scene drawn under the view and then moved by any whole number of pixels is, to the
// pixel, the scene drawn under the view moved as much. The renderer rounds positions and texture
// coordinates in floating point, differently at different places on the screen, so in general it is
// not. It is where nothing is left for that rounding to decide: every corner the drawing computes is
// a whole number of pixels, no pixel centre falls on the edge between two texels of its picture, and,
// with the overlay shown, no pixel centre lies so near the edge of an overlay dot (whose corners are
// not whole) that a rounding of its corners could move it in or out. At the editor's zooms this holds
// at 3. Pieces turned by other than whole quarters are the caller's to rule out.
bool movesByWholePixels(const View& view, const ScenePictureSizes& pictures, bool overlayShown);
