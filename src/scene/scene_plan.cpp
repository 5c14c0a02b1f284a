#include "scene/scene_plan.h"

#include <algorithm>
#include <tuple>
#include <cmath>

#include "buildings/building_picture.h"
#include "buildings/building_texture_catalog.h"
#include "network/path_overlay.h"
#include "simulation/mover_picture.h"
#include "world/tile_picture.h"
#include "world/tile_texture_catalog.h"
#include "world/world.h"

namespace {
// The share of the screen that the boxes cover together, counted in blocks of 8 x 8 pixels. Adding up
// their areas would count much of a dense change several times over: the boxes of neighbouring
// pieces overlap by the pixel each has to spare, and a piece changed in place gives the same box as
// it was and as it is.
double coveredShare(const std::vector<PixelBox>& boxes, const PixelBox& screen) {
    constexpr int32_t Block = 8;
    if (screen.isEmpty()) return 0.0;
    const int32_t columns = (screen.right - screen.left + Block - 1) / Block;
    const int32_t rows = (screen.bottom - screen.top + Block - 1) / Block;
    std::vector<uint8_t> covered(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    std::size_t count = 0;
    for (const PixelBox& box : boxes) {
        const PixelBox on = intersect(box, screen);
        if (on.isEmpty()) continue;
        for (int32_t row = (on.top - screen.top) / Block; row <= (on.bottom - 1 - screen.top) / Block; ++row) {
            uint8_t* const line = covered.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(columns);
            const int32_t first = (on.left - screen.left) / Block, last = (on.right - 1 - screen.left) / Block;
            for (int32_t column = first; column <= last; ++column) {
                count += line[column] == 0;
                line[column] = 1;
            }
        }
    }
    return static_cast<double>(count) / static_cast<double>(covered.size());
}

// The boxes as a plan of the kind, or the whole scene when they cover much of it.
ScenePlan planOfBoxes(ScenePlan::Kind kind, std::vector<PixelBox> boxes, const PixelBox& screen) {
    if (coveredShare(boxes, screen) > LargestRedrawShare) return {};
    ScenePlan plan;
    plan.kind = kind;
    plan.boxes = joinBoxes(std::move(boxes), screen);
    if (plan.boxes.size() > MostRedrawBoxes) return {};
    if (plan.kind == ScenePlan::Kind::Boxes && plan.boxes.empty()) plan.kind = ScenePlan::Kind::Nothing;
    return plan;
}

bool everyPieceTurnedByWholeQuarters(const World& world) {
    for (const Cell& cell : world.grid()) {
        if (!cell.isOrigin || cell.type == TileType::Empty) continue;
        const float rotation = tilePictureFor(cell).rotation;
        if (!std::isfinite(rotation) || std::fmod(rotation, 90.0f) != 0.0f) return false;
    }
    return true;
}
}  // namespace

ScenePictureSizes scenePictureSizes(const Texture2D& background, const TileTextureCatalog& tiles,
                                    const BuildingTextureCatalog& buildings) {
    ScenePictureSizes sizes;
    sizes.background = {background.width, background.height, 0, 0};
    for (const TilePictureFile& file : tilePictureFiles) {
        const Texture2D texture = textureOrEmpty(tiles.textures, file.key);
        sizes.ground.push_back({file.type, file.variant, {texture.width, texture.height, 0, 0}, tileFootprint(file.type)});
    }
    for (const BuildingType type : {BuildingType::RedHouse, BuildingType::House, BuildingType::PizzaShop}) {
        const Texture2D texture = buildings.getTexture(type);
        const Building building = makeBuilding(type, 0, 0);
        sizes.buildings[static_cast<std::size_t>(type)] = {texture.width, texture.height, building.drawOffsetX,
                                                           building.drawOffsetY};
    }
    return sizes;
}

ScenePlan planSceneRedraw(const CachedScene& cached, const SceneKey& key, const World& world, const View& view,
                          const ScenePictureSizes& pictures, const PixelBox& screen, bool canMove) {
    if (!cached.valid) return {};
    const bool townChanged = world.revision() != cached.revision;
    const auto townBoxes = [&] {
        return townChanged ? changedPixels(cached.town, world, key.showPathNetwork, view, pictures)
                           : std::vector<PixelBox>{};
    };
    if (key == cached.key) return planOfBoxes(ScenePlan::Kind::Boxes, townBoxes(), screen);
    if (!canMove || !canMovePicture(cached.key, key, world, view, pictures, screen)) return {};
    const int dx = static_cast<int>(key.offset.x - cached.key.offset.x);
    const int dy = static_cast<int>(key.offset.y - cached.key.offset.y);
    // What came into view, along the edges the picture moved away from, and what the town changed.
    std::vector<PixelBox> boxes = townBoxes();
    const int32_t width = screen.right, height = screen.bottom;
    if (dx > 0) boxes.push_back({0, 0, dx, height});
    if (dx < 0) boxes.push_back({width + dx, 0, width, height});
    if (dy > 0) boxes.push_back({0, 0, width, dy});
    if (dy < 0) boxes.push_back({0, height + dy, width, height});
    ScenePlan plan = planOfBoxes(ScenePlan::Kind::Move, std::move(boxes), screen);
    plan.dx = dx;
    plan.dy = dy;
    return plan;
}

bool canMovePicture(const SceneKey& from, const SceneKey& to, const World& world, const View& view,
                    const ScenePictureSizes& pictures, const PixelBox& screen) {
    if (to.zoom != from.zoom || to.showPathNetwork != from.showPathNetwork || to.backgroundId != from.backgroundId ||
        to.depths != from.depths)
        return false;
    const float dx = to.offset.x - from.offset.x, dy = to.offset.y - from.offset.y;
    if (!(std::fabs(dx) < static_cast<float>(screen.right - screen.left)) ||
        !(std::fabs(dy) < static_cast<float>(screen.bottom - screen.top)))
        return false;
    View before = view;
    before.offset = from.offset;
    View after = view;
    after.offset = to.offset;
    return movesByWholePixels(before, pictures, from.showPathNetwork) &&
           movesByWholePixels(after, pictures, to.showPathNetwork) && everyPieceTurnedByWholeQuarters(world);
}

float depthBufferValue(int32_t depth, bool mover, int32_t gridRows) {
    // Half steps, with room above the grid for signs over the top row's roofs and below it to spare.
    const int64_t steps = 2 * (int64_t{std::max(gridRows, 0)} + 8) * 16;
    const int64_t step = std::clamp<int64_t>(2 * (int64_t{depth} + 4 * 16) + (mover ? 1 : 0), 0, steps);
    return 1.0f - static_cast<float>(step + 1) / static_cast<float>(steps + 2);
}

namespace {
// Which cells of a coarse grid over the screen the movers' pixels reach into, so that many shapes can be
// matched against many movers without comparing every pair.
class MoverCells {
public:
    static constexpr int32_t CellPixels = 32;

    MoverCells(const std::vector<PixelBox>& boxes, const PixelBox& screen)
        : columns_((screen.right - screen.left) / CellPixels + 1),
          rows_((screen.bottom - screen.top) / CellPixels + 1),
          screen_(screen),
          marked_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), false) {
        for (const PixelBox& box : boxes) forCells(box, [&](std::size_t cell) { marked_[cell] = true; });
    }

    // Whether a mover reaches into a cell that the box reaches into.
    bool touches(const PixelBox& box) const {
        bool found = false;
        forCells(box, [&](std::size_t cell) { found = found || marked_[cell]; });
        return found;
    }

private:
    template <typename Visit>
    void forCells(const PixelBox& box, Visit visit) const {
        const PixelBox inside = intersect(box, screen_);
        if (inside.isEmpty()) return;
        for (int32_t row = (inside.top - screen_.top) / CellPixels; row <= (inside.bottom - 1 - screen_.top) / CellPixels; ++row)
            for (int32_t col = (inside.left - screen_.left) / CellPixels; col <= (inside.right - 1 - screen_.left) / CellPixels; ++col)
                visit(static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(col));
    }

    int32_t columns_;
    int32_t rows_;
    PixelBox screen_;
    std::vector<bool> marked_;
};
}  // namespace

MoversOverPicture planMoversOverPicture(const World& world, const std::vector<Mover>& movers, const View& view,
                                        const ScenePictureSizes& pictures, bool showPathNetwork, const PixelBox& screen) {
    MoversOverPicture plan;
    plan.behindBuilding.assign(movers.size(), false);
    std::vector<PixelBox> boxes;
    boxes.reserve(movers.size());
    for (const Mover& mover : movers) boxes.push_back(moverPixels(mover, view));
    // Buildings on the screen: their pictures, their see-through pixels and their depths.
    struct Standing {
        int32_t depth;
        PixelBox picture;
        PixelBox seeThrough;
    };
    std::vector<Standing> standing;
    for (const Building& building : world.buildings()) {
        const auto kind = static_cast<std::size_t>(building.type);
        if (building.type == BuildingType::None || kind >= pictures.buildings.size()) continue;
        const PictureSize picture = pictures.buildings[kind];
        const PixelBox box = buildingPixels(building, picture.width, picture.height, view);
        if (!box.overlaps(screen)) continue;
        PixelBox seeThrough{};
        const PixelBox see = pictures.buildingsSeeThrough[kind];
        if (!see.isEmpty()) {
            const Rectangle place = buildingPictureRect(building, static_cast<float>(picture.width),
                                                        static_cast<float>(picture.height), view);
            seeThrough = pixelsAround(place.x + static_cast<float>(see.left) * view.zoom,
                                      place.y + static_cast<float>(see.top) * view.zoom,
                                      place.x + static_cast<float>(see.right) * view.zoom,
                                      place.y + static_cast<float>(see.bottom) * view.zoom);
        }
        standing.push_back({buildingDepth(building.y, building.height), box, seeThrough});
    }
    // Buildings are drawn after the movers whose depth is smaller than theirs.
    const MoverCells buildingCells([&] {
        std::vector<PixelBox> pictureBoxes;
        for (const Standing& building : standing) pictureBoxes.push_back(building.picture);
        return pictureBoxes;
    }(), screen);
    for (std::size_t i = 0; i < movers.size(); ++i) {
        if (!boxes[i].overlaps(screen) || !buildingCells.touches(boxes[i])) continue;
        for (const Standing& building : standing) {
            if (building.depth <= movers[i].depth || !building.picture.overlaps(boxes[i])) continue;
            plan.behindBuilding[i] = true;
            if (building.seeThrough.overlaps(boxes[i])) plan.seeThrough.push_back(intersect(building.seeThrough, boxes[i]));
        }
    }
    plan.seeThrough = joinBoxes(std::move(plan.seeThrough), screen);
    if (showPathNetwork) {
        const MoverCells moverCells(boxes, screen);
        const PathOverlay overlay = collectPathOverlay(world.pathNetwork());
        for (const PathOverlayLine& line : overlay.lines)
            if (moverCells.touches(pathLinePixels(line.from, line.to, view))) plan.overlayLines.push_back(line);
        // A line drawn again covers part of the dots at its ends, which are drawn over it: they go again too.
        std::vector<GridPoint> ends;
        for (const PathOverlayLine& line : plan.overlayLines) {
            ends.push_back(line.from);
            ends.push_back(line.to);
        }
        const auto before = [](GridPoint a, GridPoint b) { return std::tie(a.row, a.col) < std::tie(b.row, b.col); };
        std::sort(ends.begin(), ends.end(), before);
        for (const GridPoint dot : overlay.dots)
            if (moverCells.touches(pathDotPixels(dot, view)) || std::binary_search(ends.begin(), ends.end(), dot, before))
                plan.overlayDots.push_back(dot);
    }
    return plan;
}

std::vector<PixelBox> joinBoxes(std::vector<PixelBox> boxes, const PixelBox& screen) {
    for (PixelBox& box : boxes) box = intersect(box, screen);
    std::erase_if(boxes, [](const PixelBox& box) { return box.isEmpty(); });
    // Two boxes become one when it covers little that neither did: the strips along two edges of
    // the screen touch at a corner, and the box around both would be the whole screen.
    const auto worthJoining = [](const PixelBox& a, const PixelBox& b) {
        const bool touching = a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
        const int64_t added = unite(a, b).area() - a.area() - b.area() + intersect(a, b).area();
        return touching && added <= (a.area() + b.area()) / 2;
    };
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size();) {
                if (worthJoining(boxes[i], boxes[j])) {
                    boxes[i] = unite(boxes[i], boxes[j]);
                    boxes[j] = boxes.back();
                    boxes.pop_back();
                    joined = true;
                } else {
                    ++j;
                }
            }
        }
    }
    return boxes;
}
