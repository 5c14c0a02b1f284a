#pragma once

#include <cstdint>
#include <span>

#include "world/world.h"

// Puts multi-square pieces back together on a grid of rows x cols cells of which only type and
// rotation were read from a file (every other field as in the default cell). The squares are
// visited row by row from the top, each row from the left. A square not yet taken by a piece
// starts a piece there when the piece's whole n x n block lies inside the grid and every square of
// it holds the same kind and rotation and is not yet taken; a square that starts no piece and lies
// in none becomes free. Pieces of one square always start. Squares of kind Empty become default cells.
// For the squares of pieces saved whole this finds every piece as it was.
void assemblePieces(std::span<Cell> grid, int32_t rows, int32_t cols);
