#include "scene/scene_plan.h"

#include <algorithm>
#include <cstdint>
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
// Which cells of a coarse grid over the screen some boxes reach into, so that many movers can be
// matched against many boxes without comparing every pair.
class CoveredCells {
public:
    CoveredCells(const std::vector<PixelBox>& boxes, const PixelBox& screen, int32_t cellPixels)
        : cellPixels_(cellPixels),
          columns_((screen.right - screen.left) / cellPixels + 1),
          rows_((screen.bottom - screen.top) / cellPixels + 1),
          screen_(screen),
          marked_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), false) {
        for (const PixelBox& box : boxes) forEachCell(box, [&](std::size_t cell) { marked_[cell] = true; });
    }

    // Whether one of the boxes reaches into a cell that the box reaches into.
    bool touches(const PixelBox& box) const {
        bool found = false;
        forEachCell(box, [&](std::size_t cell) { found = found || marked_[cell]; });
        return found;
    }

    int32_t columns() const { return columns_; }
    int32_t rows() const { return rows_; }
    bool marked(int32_t col, int32_t row) const {
        return marked_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(col)];
    }
    // The cell's pixels on the screen.
    PixelBox cell(int32_t col, int32_t row) const {
        const int32_t left = screen_.left + col * cellPixels_, top = screen_.top + row * cellPixels_;
        return intersect({left, top, left + cellPixels_, top + cellPixels_}, screen_);
    }

    // Visits the index of every cell the box reaches into.
    template <typename Visit>
    void forEachCell(const PixelBox& box, Visit visit) const {
        const PixelBox inside = intersect(box, screen_);
        if (inside.isEmpty()) return;
        for (int32_t row = (inside.top - screen_.top) / cellPixels_; row <= (inside.bottom - 1 - screen_.top) / cellPixels_; ++row)
            for (int32_t col = (inside.left - screen_.left) / cellPixels_; col <= (inside.right - 1 - screen_.left) / cellPixels_; ++col)
                visit(static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(col));
    }

private:
    int32_t cellPixels_;
    int32_t columns_;
    int32_t rows_;
    PixelBox screen_;
    std::vector<bool> marked_;
};

constexpr int32_t SeeThroughCell = 32;

std::vector<PixelBox> moverBoxes(const std::vector<Mover>& movers, const View& view) {
    std::vector<PixelBox> boxes;
    boxes.reserve(movers.size());
    for (const Mover& mover : movers) boxes.push_back(moverPixels(mover, view));
    return boxes;
}
}  // namespace

std::vector<PixelBox> seeThroughOverMovers(const World& world, const std::vector<Mover>& movers, const View& view,
                                           const ScenePictureSizes& pictures, const PixelBox& screen) {
    const std::vector<PixelBox> boxes = moverBoxes(movers, view);
    // Buildings on the screen with see-through pixels: where those lie, and the buildings' depths.
    struct SeeThrough {
        int32_t depth;
        PixelBox box;
    };
    std::vector<SeeThrough> standing;
    for (const Building& building : world.buildings()) {
        const auto kind = static_cast<std::size_t>(building.type);
        if (building.type == BuildingType::None || kind >= pictures.buildings.size()) continue;
        const PixelBox see = pictures.buildingsSeeThrough[kind];
        if (see.isEmpty()) continue;
        const PictureSize picture = pictures.buildings[kind];
        const Rectangle place = buildingPictureRect(building, static_cast<float>(picture.width),
                                                    static_cast<float>(picture.height), view);
        const PixelBox box = pixelsAround(place.x + static_cast<float>(see.left) * view.zoom,
                                          place.y + static_cast<float>(see.top) * view.zoom,
                                          place.x + static_cast<float>(see.right) * view.zoom,
                                          place.y + static_cast<float>(see.bottom) * view.zoom);
        if (box.overlaps(screen)) standing.push_back({buildingDepth(building.y, building.height), box});
    }
    // A building is drawn after the movers whose depth is smaller than its own. Each mover is matched
    // only against the buildings whose see-through pixels share a cell of the screen with it.
    const CoveredCells seeThroughCells([&] {
        std::vector<PixelBox> seeThroughBoxes;
        for (const SeeThrough& building : standing) seeThroughBoxes.push_back(building.box);
        return seeThroughBoxes;
    }(), screen, SeeThroughCell);
    const std::size_t cellCount =
        static_cast<std::size_t>(seeThroughCells.columns()) * static_cast<std::size_t>(seeThroughCells.rows());
    // The buildings of each cell, cell after cell: counted, then placed.
    std::vector<uint32_t> firstInCell(cellCount + 1, 0);
    for (const SeeThrough& building : standing)
        seeThroughCells.forEachCell(building.box, [&](std::size_t cell) { ++firstInCell[cell + 1]; });
    for (std::size_t cell = 0; cell < cellCount; ++cell) firstInCell[cell + 1] += firstInCell[cell];
    std::vector<uint32_t> inCell(firstInCell.back());
    std::vector<uint32_t> next(firstInCell.begin(), firstInCell.end() - 1);
    for (std::size_t i = 0; i < standing.size(); ++i)
        seeThroughCells.forEachCell(standing[i].box, [&](std::size_t cell) { inCell[next[cell]++] = static_cast<uint32_t>(i); });
    std::vector<std::size_t> matchedFor(standing.size(), SIZE_MAX);  // the last mover each building was matched with
    std::vector<PixelBox> found;
    for (std::size_t i = 0; i < movers.size(); ++i) {
        if (!boxes[i].overlaps(screen) || !seeThroughCells.touches(boxes[i])) continue;
        seeThroughCells.forEachCell(boxes[i], [&](std::size_t cell) {
            for (uint32_t k = firstInCell[cell]; k < firstInCell[cell + 1]; ++k) {
                const SeeThrough& building = standing[inCell[k]];
                if (matchedFor[inCell[k]] == i) continue;
                matchedFor[inCell[k]] = i;
                if (building.depth > movers[i].depth && building.box.overlaps(boxes[i]))
                    found.push_back(intersect(building.box, boxes[i]));
            }
        });
    }
    return joinBoxes(std::move(found), screen);
}

std::vector<PixelBox> moverCover(const std::vector<Mover>& movers, const View& view, const PixelBox& screen) {
    std::vector<PixelBox> cover;
    if (screen.isEmpty() || movers.empty()) return cover;
    const CoveredCells cells(moverBoxes(movers, view), screen, MoverCoverCell);
    // Each row's runs of marked cells; a run just like one of the row above makes that box taller.
    std::vector<std::size_t> openAbove, openHere;
    for (int32_t row = 0; row < cells.rows(); ++row) {
        openHere.clear();
        for (int32_t col = 0; col < cells.columns();) {
            if (!cells.marked(col, row)) {
                ++col;
                continue;
            }
            PixelBox run = cells.cell(col, row);
            while (col < cells.columns() && cells.marked(col, row)) run = unite(run, cells.cell(col++, row));
            const auto above = std::find_if(openAbove.begin(), openAbove.end(), [&](std::size_t box) {
                return cover[box].left == run.left && cover[box].right == run.right;
            });
            if (above != openAbove.end()) {
                cover[*above].bottom = run.bottom;
                openHere.push_back(*above);
            } else {
                openHere.push_back(cover.size());
                cover.push_back(run);
            }
        }
        std::swap(openAbove, openHere);
    }
    return cover;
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
