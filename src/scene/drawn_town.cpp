#include "scene/drawn_town.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "buildings/building_picture.h"
#include "world/tile_picture.h"
#include "world/world.h"

const PixelBox EveryPixel{std::numeric_limits<int32_t>::min() / 2, std::numeric_limits<int32_t>::min() / 2,
                          std::numeric_limits<int32_t>::max() / 2, std::numeric_limits<int32_t>::max() / 2};

namespace {
bool drawsPiece(const Cell& cell) { return cell.isOrigin && cell.type != TileType::Empty; }

auto keyOf(const GridPoint& point) { return std::tuple(point.row, point.col); }
auto keyOf(const PathOverlayLine& line) { return std::tuple(line.from.row, line.from.col, line.to.row, line.to.col); }

// Both lists are in one order (that of their keys); whatever is in one and not the other changed.
template <typename Item, typename Changed>
void walkDifferences(const std::vector<Item>& before, const std::vector<Item>& after, Changed changed) {
    std::size_t i = 0, j = 0;
    while (i < before.size() && j < after.size()) {
        if (before[i] == after[j]) {
            ++i;
            ++j;
        } else if (keyOf(before[i]) < keyOf(after[j])) {
            changed(before[i++]);
        } else if (keyOf(after[j]) < keyOf(before[i])) {
            changed(after[j++]);
        } else {
            changed(before[i++]);
            changed(after[j++]);
        }
    }
    for (; i < before.size(); ++i) changed(before[i]);
    for (; j < after.size(); ++j) changed(after[j]);
}

void addChangedGround(const DrawnTown& drawn, const World& world, const View& view, std::vector<PixelBox>& boxes) {
    // Only origin squares are drawn, each with its whole piece: a piece looks different exactly when
    // its origin cell does.
    const std::vector<Cell>& now = world.grid();
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (drawn.cells[i] == now[i]) continue;
        const int32_t col = static_cast<int32_t>(i % static_cast<std::size_t>(drawn.cols));
        const int32_t row = static_cast<int32_t>(i / static_cast<std::size_t>(drawn.cols));
        if (drawsPiece(drawn.cells[i])) boxes.push_back(tilePiecePixels(col, row, drawn.cells[i], view));
        if (drawsPiece(now[i])) boxes.push_back(tilePiecePixels(col, row, now[i], view));
    }
}

// False when the lists differ too much to be worth matching.
bool addChangedBuildings(const DrawnTown& drawn, const World& world, const View& view,
                         const ScenePictureSizes& pictures, std::vector<PixelBox>& boxes) {
    const std::vector<Building>& before = drawn.buildings;
    const std::vector<Building>& now = world.buildings();
    if (before == now) return true;
    const auto redraw = [&](const Building& building) {
        const PictureSize picture = pictures.building(building.type);
        boxes.push_back(buildingPixels(building, picture.width, picture.height, view));
    };
    // Pictures are drawn in the list's order within a row, so a building that stays keeps its look
    // only while it keeps its order among those that stay: match the lists in order, and whatever is
    // left unmatched is redrawn. A long list of unmatched ones is a new town.
    constexpr std::size_t LongestCompared = 4096;
    if (before.size() + now.size() > LongestCompared) return false;
    std::size_t i = 0, j = 0;
    while (i < before.size() && j < now.size()) {
        if (before[i] == now[j]) {
            ++i;
            ++j;
            continue;
        }
        const bool oldStays = std::find(now.begin() + static_cast<std::ptrdiff_t>(j), now.end(), before[i]) != now.end();
        const bool newWasThere =
            std::find(before.begin() + static_cast<std::ptrdiff_t>(i), before.end(), now[j]) != before.end();
        if (!oldStays) {
            redraw(before[i++]);
        } else if (!newWasThere) {
            redraw(now[j++]);
        } else {
            redraw(before[i++]);
            redraw(now[j++]);
        }
    }
    for (; i < before.size(); ++i) redraw(before[i]);
    for (; j < now.size(); ++j) redraw(now[j]);
    return true;
}

void addChangedOverlay(const DrawnTown& drawn, const World& world, const View& view, std::vector<PixelBox>& boxes) {
    // Lines are all one opaque colour, and so are dots, drawn after every line: neither depends on the
    // order among its kind, only on which there are.
    const PathOverlay now = collectPathOverlay(world.pathNetwork());
    walkDifferences(drawn.overlay.lines, now.lines,
                    [&](const PathOverlayLine& line) { boxes.push_back(pathLinePixels(line.from, line.to, view)); });
    walkDifferences(drawn.overlay.dots, now.dots,
                    [&](const GridPoint& dot) { boxes.push_back(pathDotPixels(dot, view)); });
}
}  // namespace

void DrawnTown::record(const World& world, bool showOverlay) {
    recorded = true;
    rows = world.rows();
    cols = world.cols();
    cells = world.grid();
    buildings = world.buildings();
    overlayShown = showOverlay;
    if (showOverlay)
        overlay = collectPathOverlay(world.pathNetwork());
    else
        overlay = PathOverlay{};
}

std::vector<PixelBox> changedPixels(const DrawnTown& drawn, const World& world, bool showOverlay, const View& view,
                                    const ScenePictureSizes& pictures) {
    if (!drawn.recorded || drawn.rows != world.rows() || drawn.cols != world.cols() ||
        drawn.overlayShown != showOverlay)
        return {EveryPixel};
    std::vector<PixelBox> boxes;
    addChangedGround(drawn, world, view, boxes);
    if (!addChangedBuildings(drawn, world, view, pictures, boxes)) return {EveryPixel};
    if (showOverlay) addChangedOverlay(drawn, world, view, boxes);
    return boxes;
}
