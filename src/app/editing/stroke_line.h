#pragma once

#include <cstdint>
#include <cstdlib>

#include "view/view.h"

// Calls visit for each square from `from` to `to`, both included, in order along the straight line
// between their centres, each square sharing a side with the one before, so that a painted line always
// joins up. Where the line passes exactly through a corner, the step to the next row comes first.
template <typename Visit>
void forEachSquareOnLine(GridPoint from, GridPoint to, Visit&& visit) {
    const int64_t stepsAcross = std::llabs(int64_t{to.col} - from.col);
    const int64_t stepsDown = std::llabs(int64_t{to.row} - from.row);
    const int32_t colStep = to.col < from.col ? -1 : 1;
    const int32_t rowStep = to.row < from.row ? -1 : 1;
    GridPoint square = from;
    visit(square);
    // After i steps across and j down, the next side the line crosses is the nearer of the next
    // column boundary, at (i + 1/2) / stepsAcross of the way, and the next row boundary, at
    // (j + 1/2) / stepsDown; compared without division.
    for (int64_t across = 0, down = 0; across < stepsAcross || down < stepsDown;) {
        if ((1 + 2 * across) * stepsDown < (1 + 2 * down) * stepsAcross) {
            square.col += colStep;
            ++across;
        } else {
            square.row += rowStep;
            ++down;
        }
        visit(square);
    }
}
