/*
 * Checks the square-by-square walk that forEachSquareOnLine makes between two grid squares. Fixed
 * cases pin the exact order, including which neighbour comes first where the line crosses a
 * corner. A seeded random sweep checks every walk against its two endpoints, makes sure each step
 * moves one side at a time, and confirms that no square lies more than half a diagonal from the
 * line between the centres.
 */
#include "app/editing/stroke_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <random>
#include <vector>

// Squares as text in failure messages.
inline void PrintTo(const GridPoint& square, std::ostream* out) { *out << "(" << square.col << ", " << square.row << ")"; }

namespace {
// Collects what the callback receives, in call order, so that a whole walk can be compared with a
// single vector equality.
std::vector<GridPoint> line(GridPoint from, GridPoint to) {
    std::vector<GridPoint> squares;
    forEachSquareOnLine(from, to, [&](GridPoint square) { squares.push_back(square); });
    return squares;
}

TEST(StrokeLine, VisitsTheSquaresOfTheLineInOrder) {
    struct Case {
        const char* name;
        GridPoint from, to;
        std::vector<GridPoint> squares;
    };
    // The walk never steps diagonally, so each expected list holds |dx| + |dy| + 1 squares. The
    // shallow case, for example, has 5 + 2 + 1 = 8.
    const std::vector<Case> cases = {
        {"one square", {4, 4}, {4, 4}, {{4, 4}}},
        {"along a row", {1, 2}, {4, 2}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {"along a column, upwards", {3, 5}, {3, 2}, {{3, 5}, {3, 4}, {3, 3}, {3, 2}}},
        // Through the corners of a diagonal, the step to the next row comes first.
        {"diagonal down to the right", {0, 0}, {3, 3}, {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 3}}},
        {"diagonal down to the left", {3, 0}, {0, 3}, {{3, 0}, {3, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 3}, {0, 3}}},
        {"diagonal up to the left", {2, 2}, {0, 0}, {{2, 2}, {2, 1}, {1, 1}, {1, 0}, {0, 0}}},
        {"shallow", {0, 0}, {5, 2}, {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {5, 2}}},
        {"steep", {0, 0}, {1, 4}, {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {1, 3}, {1, 4}}},
        {"outside the grid and back", {-3, 1}, {2, -1}, {{-3, 1}, {-2, 1}, {-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {1, -1}, {2, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(line(c.from, c.to), c.squares);
    }
}

TEST(StrokeLine, EveryStepSharesASideAndStaysNextToTheLine) {
    // A fixed seed makes the 2000 trials identical on every run, so any failing pair of endpoints
    // can be reproduced.
    std::mt19937 random(3);
    std::uniform_int_distribution<int32_t> coordinate(-40, 40);
    for (int trial = 0; trial < 2000; ++trial) {
        const GridPoint from{coordinate(random), coordinate(random)};
        const GridPoint to{coordinate(random), coordinate(random)};
        const std::vector<GridPoint> squares = line(from, to);
        ASSERT_EQ(squares.front(), from);
        ASSERT_EQ(squares.back(), to);
        // Side-only steps fix the count. From (-40, -40) to (40, 40) that is 80 + 80 + 1 = 161
        // squares.
        ASSERT_EQ(squares.size(), static_cast<std::size_t>(std::abs(to.col - from.col) + std::abs(to.row - from.row) + 1));
        for (std::size_t i = 1; i < squares.size(); ++i)
            ASSERT_EQ(std::abs(squares[i].col - squares[i - 1].col) + std::abs(squares[i].row - squares[i - 1].row), 1);
        // Each square is one the line between the centres passes through or touches at a corner:
        // its centre is at most half a square's diagonal from the line.
        const double dx = to.col - from.col, dy = to.row - from.row;
        const double length = std::sqrt(dx * dx + dy * dy);
        for (const GridPoint square : squares) {
            // When from equals to, the length is zero and the distance below would divide by it.
            // The single square has already been matched against both ends.
            if (length == 0) break;
            // The cross product of the direction with the square's offset from the start, divided
            // by the length, gives the perpendicular distance from the square's centre to the line
            // through the two end centres.
            const double distance = std::abs(dy * (square.col - from.col) - dx * (square.row - from.row)) / length;
            // Half a square's diagonal is sqrt(0.5), about 0.707. The 1e-9 absorbs rounding for
            // squares whose corner the line touches exactly.
            ASSERT_LE(distance, std::sqrt(0.5) + 1e-9) << "square " << square.col << ", " << square.row;
        }
    }
}
}  // namespace
