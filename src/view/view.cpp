#include "view/view.h"

#include <cmath>

Vector2 gridToScreen(int32_t col, int32_t row, Vector2 offset, float zoom) {
    const auto pixels = [](int32_t squares) { return static_cast<float>(int64_t{squares} * TileSize); };
    return {pixels(col) * zoom + offset.x, pixels(row) * zoom + offset.y};
}

GridPoint screenToGrid(Vector2 point, const View& view) {
    const float squareSize = view.zoom * TileSize;
    return {static_cast<int32_t>(std::floor((point.x - view.offset.x) / squareSize)),
            static_cast<int32_t>(std::floor((point.y - view.offset.y) / squareSize))};
}
