#pragma once

#include <cstdint>
#include <vector>

#include "buildings/building.h"
#include "network/path_network_drawing.h"
#include "view/view.h"
#include "world/world.h"

class BuildingTextureCatalog;

// A copy of the town as a picture of it shows it (the ground, the buildings and the overlay's lines
// and dots), so that the picture can be brought up to date by redrawing only where a later town
// differs from it.
class DrawnTown {
public:
    // Everything the picture showed counts as changed from now on.
    void forget() { recorded = false; }
    // Takes the town as drawn, with its overlay when that is shown.
    void record(const World& world, bool overlayShown);
    // Adds to `changed` a box holding every pixel whose drawing under the view differs between the
    // recorded town and the world, then records the world. Everything counts as changed when
    // nothing comparable was recorded (another grid size, the overlay shown or not).
    void catchUp(const World& world, const View& view, const BuildingTextureCatalog& pictures, bool overlayShown,
                 std::vector<PixelBox>& changed);

private:
    void findChangedGround(const World& world, const View& view, std::vector<PixelBox>& changed);
    void findChangedBuildings(const World& world, const View& view, const BuildingTextureCatalog& pictures,
                              std::vector<PixelBox>& changed);
    void findChangedOverlay(const World& world, const View& view, std::vector<PixelBox>& changed);

    bool recorded = false;
    bool overlayRecorded = false;
    int32_t rows = 0;
    int32_t cols = 0;
    std::vector<Cell> cells;
    std::vector<Building> buildings;
    PathOverlay overlay;
    PathOverlay overlayNow;  // working storage
};

// Clips every box to the screen, drops empty ones and joins boxes that overlap or touch where the
// box around them adds little area, until none do. Each box costs one pass of clipped drawing:
// fewer passes, but not many more pixels.
void joinBoxes(std::vector<PixelBox>& boxes, const PixelBox& screen);
