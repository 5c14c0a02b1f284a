#include "scene/scene_plan.h"

#include <algorithm>
#include <cmath>

#include "buildings/building_picture.h"
#include "buildings/building_texture_catalog.h"
#include "simulation/mover_picture.h"
#include "world/tile_picture.h"
#include "world/tile_texture_catalog.h"
#include "world/world.h"

namespace {
// The boxes as a plan of the kind, or the whole scene when they cover much of it.
ScenePlan planOfBoxes(ScenePlan::Kind kind, std::vector<PixelBox> boxes, const PixelBox& screen) {
    int64_t covered = 0;
    for (const PixelBox& box : boxes) covered += intersect(box, screen).area();
    if (covered > static_cast<int64_t>(LargestRedrawShare * static_cast<double>(screen.area()))) return {};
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
    if (to.zoom != from.zoom || to.showPathNetwork != from.showPathNetwork || to.backgroundId != from.backgroundId)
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

std::vector<PixelBox> seeThroughOverMovers(const World& world, const std::vector<Mover>& movers, const View& view,
                                           const ScenePictureSizes& pictures, const PixelBox& screen) {
    std::vector<PixelBox> boxes;
    struct Shadow {
        int32_t depth;
        PixelBox box;
    };
    std::vector<Shadow> shadows;
    for (const Building& building : world.buildings()) {
        const auto kind = static_cast<std::size_t>(building.type);
        if (building.type == BuildingType::None || kind >= pictures.buildings.size()) continue;
        const PixelBox seeThrough = pictures.buildingsSeeThrough[kind];
        const PictureSize picture = pictures.buildings[kind];
        if (seeThrough.isEmpty() || picture.width <= 0) continue;
        const Rectangle place = buildingPictureRect(building, static_cast<float>(picture.width),
                                                    static_cast<float>(picture.height), view);
        const PixelBox box = pixelsAround(place.x + static_cast<float>(seeThrough.left) * view.zoom,
                                          place.y + static_cast<float>(seeThrough.top) * view.zoom,
                                          place.x + static_cast<float>(seeThrough.right) * view.zoom,
                                          place.y + static_cast<float>(seeThrough.bottom) * view.zoom);
        if (box.overlaps(screen)) shadows.push_back({buildingDepth(building.y, building.height), box});
    }
    if (shadows.empty()) return boxes;
    for (const Mover& mover : movers) {
        const PixelBox box = moverPixels(mover, view);
        if (!box.overlaps(screen)) continue;
        // Drawn after the mover: a building whose bottom edge lies lower.
        for (const Shadow& shadow : shadows)
            if (shadow.depth > mover.depth && shadow.box.overlaps(box)) boxes.push_back(intersect(shadow.box, box));
    }
    return joinBoxes(std::move(boxes), screen);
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
