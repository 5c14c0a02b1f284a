#pragma once

#include <cstdint>
#include <vector>

#include "buildings/building.h"
#include "network/path_overlay.h"
#include "scene/whole_pixel_move.h"
#include "view/view.h"
#include "world/cell.h"

class World;

// A copy of the town as a picture of it shows it (the ground, the buildings and, when shown, the
// overlay's lines and dots), so that the picture can be brought up to date by redrawing only where a
// later town differs from it.
struct DrawnTown {
    bool recorded = false;
    int32_t rows = 0;
    int32_t cols = 0;
    std::vector<Cell> cells;
    std::vector<Building> buildings;
    bool overlayShown = false;
    PathOverlay overlay;  // empty while the overlay is not shown

    // Takes the town as drawn, keeping the storage it has.
    void record(const World& world, bool showOverlay);
};

// A box beyond every screen: everything is to be redrawn.
extern const PixelBox EveryPixel;

// Boxes that together hold every pixel whose drawing under the view differs between the drawn town
// and the world with the overlay shown or not: the old and the new place of each piece, building,
// overlay line and dot that changed. EveryPixel when nothing comparable was drawn (nothing recorded,
// another grid size, the overlay shown or not) or when the building lists differ too much to match.
std::vector<PixelBox> changedPixels(const DrawnTown& drawn, const World& world, bool showOverlay, const View& view,
                                    const ScenePictureSizes& pictures);
