#include "scene/drawn_town.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "buildings/building_drawing.h"
#include "world/tile_drawing.h"

namespace {
// A box beyond every screen: everything is to be redrawn.
constexpr PixelBox Everything{std::numeric_limits<int32_t>::min() / 2, std::numeric_limits<int32_t>::min() / 2,
                              std::numeric_limits<int32_t>::max() / 2, std::numeric_limits<int32_t>::max() / 2};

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
}  // namespace

void DrawnTown::record(const World& world, bool overlayShown) {
    recorded = true;
    rows = world.rows();
    cols = world.cols();
    cells = world.grid();
    buildings = world.buildings();
    overlayRecorded = overlayShown;
    if (overlayShown) collectPathOverlay(world.pathNetwork(), overlay);
}

void DrawnTown::catchUp(const World& world, const View& view, const BuildingTextureCatalog& pictures,
                        bool overlayShown, std::vector<PixelBox>& changed) {
    if (!recorded || rows != world.rows() || cols != world.cols() || overlayRecorded != overlayShown) {
        changed.push_back(Everything);
        record(world, overlayShown);
        return;
    }
    findChangedGround(world, view, changed);
    findChangedBuildings(world, view, pictures, changed);
    if (overlayShown) findChangedOverlay(world, view, changed);
}

void DrawnTown::findChangedGround(const World& world, const View& view, std::vector<PixelBox>& changed) {
    // Only origin squares are drawn, each with its whole piece: a piece looks different exactly when
    // its origin cell does.
    const std::vector<Cell>& now = world.grid();
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (cells[i] == now[i]) continue;
        const int32_t col = static_cast<int32_t>(i % static_cast<std::size_t>(cols));
        const int32_t row = static_cast<int32_t>(i / static_cast<std::size_t>(cols));
        if (drawsPiece(cells[i])) changed.push_back(tilePiecePixels(col, row, cells[i], view));
        if (drawsPiece(now[i])) changed.push_back(tilePiecePixels(col, row, now[i], view));
        cells[i] = now[i];
    }
}

void DrawnTown::findChangedBuildings(const World& world, const View& view, const BuildingTextureCatalog& pictures,
                                     std::vector<PixelBox>& changed) {
    const std::vector<Building>& now = world.buildings();
    if (buildings == now) return;
    const auto redraw = [&](const Building& building) { changed.push_back(buildingPixels(building, view, pictures)); };
    // Pictures are drawn in the list's order within a row, so a building that stays keeps its look
    // only while it keeps its order among those that stay: match the lists in order, and whatever is
    // left unmatched is redrawn. A long list of unmatched ones is a new town: redraw it all.
    constexpr std::size_t LongestCompared = 4096;
    if (buildings.size() + now.size() > LongestCompared) {
        changed.push_back(Everything);
        buildings = now;
        return;
    }
    std::size_t i = 0, j = 0;
    while (i < buildings.size() && j < now.size()) {
        if (buildings[i] == now[j]) {
            ++i;
            ++j;
            continue;
        }
        const bool oldStays = std::find(now.begin() + static_cast<std::ptrdiff_t>(j), now.end(), buildings[i]) != now.end();
        const bool newWasThere =
            std::find(buildings.begin() + static_cast<std::ptrdiff_t>(i), buildings.end(), now[j]) != buildings.end();
        if (!oldStays) {
            redraw(buildings[i++]);
        } else if (!newWasThere) {
            redraw(now[j++]);
        } else {
            redraw(buildings[i++]);
            redraw(now[j++]);
        }
    }
    for (; i < buildings.size(); ++i) redraw(buildings[i]);
    for (; j < now.size(); ++j) redraw(now[j]);
    buildings = now;
}

void DrawnTown::findChangedOverlay(const World& world, const View& view, std::vector<PixelBox>& changed) {
    // Lines are all one opaque colour, and so are dots, drawn after every line: neither depends on the
    // order among its kind, only on which there are.
    collectPathOverlay(world.pathNetwork(), overlayNow);
    walkDifferences(overlay.lines, overlayNow.lines,
                    [&](const PathOverlayLine& line) { changed.push_back(pathLinePixels(line.from, line.to, view)); });
    walkDifferences(overlay.dots, overlayNow.dots,
                    [&](const GridPoint& dot) { changed.push_back(pathDotPixels(dot, view)); });
    std::swap(overlay, overlayNow);
}

void joinBoxes(std::vector<PixelBox>& boxes, const PixelBox& screen) {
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
}
