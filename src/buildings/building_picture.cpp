/*
 * Works out where building pictures land on screen and in what order they are drawn.
 * buildingPictureRect is the base: buildingPictureQuad wraps it as a whole, unrotated source for
 * drawing, and buildingPixels turns it into the box of pixels a picture can colour.
 * buildingDepthOrder gives a drawing order without reordering the list.
 */
#include "buildings/building_picture.h"

#include <algorithm>
#include <numeric>

Rectangle buildingPictureRect(const Building& building, float pictureWidth, float pictureHeight, const View& view) {
    const float zoom = view.zoom;
    const Vector2 position = gridToScreen(building.x, building.y, view.offset, zoom);
    // At zoom 2 with drawOffsetY -16, the picture starts 32 pixels above the corner of the
    // top-left square, and a 48 x 64 picture covers 96 x 128 pixels.
    return {position.x + static_cast<float>(building.drawOffsetX) * zoom,
            position.y + static_cast<float>(building.drawOffsetY) * zoom, pictureWidth * zoom, pictureHeight * zoom};
}

PictureQuad buildingPictureQuad(const Building& building, int pictureWidth, int pictureHeight, const View& view) {
    const float width = static_cast<float>(pictureWidth);
    const float height = static_cast<float>(pictureHeight);
    return {{0.0f, 0.0f, width, height}, buildingPictureRect(building, width, height, view), {0.0f, 0.0f}, 0.0f};
}

PixelBox buildingPixels(const Building& building, int pictureWidth, int pictureHeight, const View& view) {
    if (building.type == BuildingType::None || pictureWidth <= 0 || pictureHeight <= 0) return {};
    const Rectangle place = buildingPictureRect(building, static_cast<float>(pictureWidth),
                                                static_cast<float>(pictureHeight), view);
    return pixelsAround(place.x, place.y, place.x + place.width, place.y + place.height);
}

std::vector<std::size_t> buildingDepthOrder(const std::vector<Building>& buildings) {
    // The sort is stable, so buildings on the same row keep their placement order.
    std::vector<std::size_t> order(buildings.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&buildings](std::size_t a, std::size_t b) { return buildings[a].y < buildings[b].y; });
    return order;
}
