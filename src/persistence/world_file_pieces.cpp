#include "persistence/world_file_pieces.h"

#include <cstddef>
#include <vector>

void assemblePieces(std::span<Cell> grid, int32_t rows, int32_t cols) {
    // A piece's squares all come after its top-left square in this order, so a square that starts
    // no piece can be freed at once: no later piece could have taken it.
    std::vector<bool> taken(grid.size());
    const auto at = [cols](int32_t col, int32_t row) { return static_cast<std::size_t>(row) * cols + col; };
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t col = 0; col < cols; ++col) {
            Cell& square = grid[at(col, row)];
            if (taken[at(col, row)]) continue;
            if (square.type == TileType::Empty) {
                square = Cell{};
                continue;
            }
            const TileType kind = square.type;
            const float rotation = square.rotation;
            const int n = tileFootprint(kind);
            bool whole = int64_t{col} + n <= cols && int64_t{row} + n <= rows;
            for (int i = 0; whole && i < n; ++i) {
                for (int j = 0; whole && j < n; ++j) {
                    const Cell& other = grid[at(col + j, row + i)];
                    whole = !taken[at(col + j, row + i)] && other.type == kind && other.rotation == rotation;
                }
            }
            if (!whole) {
                square = Cell{};
                continue;
            }
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j) {
                    Cell& part = grid[at(col + j, row + i)];
                    part.rotation = rotation;  // 0 and -0 count as one rotation; the piece keeps the origin's
                    part.mask = 0;
                    part.isOrigin = i == 0 && j == 0;
                    part.originDx = static_cast<int8_t>(-j);
                    part.originDy = static_cast<int8_t>(-i);
                    taken[at(col + j, row + i)] = true;
                }
            }
        }
    }
}
