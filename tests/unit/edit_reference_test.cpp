// placeTile refreshes masks only around the squares an edit changed, and the path network is rebuilt
// from bit rows of the grid. Both are checked here against a plain reference that recomputes every
// mask after each placement and builds the network with a hash map and step-by-step walks.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "world/world.h"

namespace {
// The grid rules, written out plainly: every placement and erase recomputes every mask.
struct ReferenceGrid {
    // The grid is row-major, with rows * cols cells that start as Cell{}.
    int32_t rows;
    int32_t cols;
    std::vector<Cell> grid;

    ReferenceGrid(int32_t rows, int32_t cols)
        : rows(rows), cols(cols), grid(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols)) {}

    // Takes 64-bit values, so callers can pass col + n or row - 1 without a cast, and any negative
    // value counts as outside.
    bool inside(int64_t col, int64_t row) const { return col >= 0 && row >= 0 && col < cols && row < rows; }
    // Index row * cols + col, with no bounds check, so callers test inside() first.
    Cell& at(int32_t col, int32_t row) { return grid[static_cast<std::size_t>(row) * cols + col]; }
    const Cell& at(int32_t col, int32_t row) const { return grid[static_cast<std::size_t>(row) * cols + col]; }

    // Writes only the type and the rotation. The mask, the origin flag and the offsets stay as
    // they were, and nothing is refreshed.
    void setCellRaw(int32_t col, int32_t row, TileType type, float rotation) {
        if (!inside(col, row)) return;
        at(col, row).type = type;
        at(col, row).rotation = rotation;
    }

    // Follows the square's offsets back to its piece's origin, reads the footprint from the
    // origin's type and resets the whole n by n block to Cell{}. Masks are left for the caller to
    // refresh. A square j columns right and i rows below the origin holds (-j, -i), so adding them
    // to its position gives the origin.
    void clearPieceAt(int32_t col, int32_t row) {
        if (!inside(col, row) || at(col, row).type == TileType::Empty) return;
        const Cell square = at(col, row);
        const int32_t originCol = square.isOrigin ? col : col + square.originDx;
        const int32_t originRow = square.isOrigin ? row : row + square.originDy;
        // Raw writes can leave offsets that point off the grid; in that case nothing is cleared.
        if (!inside(originCol, originRow)) return;
        const int n = tileFootprint(at(originCol, originRow).type);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                if (inside(originCol + j, originRow + i)) at(originCol + j, originRow + i) = Cell{};
    }

    // Only origin squares of kinds other than Empty, Path, Track and TrackCorner get a mask. For
    // each of the n squares along each side of the footprint, the neighbour just outside sets that
    // side's bit when tilesConnect agrees. For n = 1 at (2, 2), it looks at (2, 1) for North, (2,
    // 3) for South, (1, 2) for West and (3, 2) for East.
    uint8_t computeConnectionMask(int32_t col, int32_t row) const {
        if (!inside(col, row)) return 0;
        const TileType kind = at(col, row).type;
        if (kind == TileType::Empty || kind == TileType::Path || kind == TileType::Track ||
            kind == TileType::TrackCorner || !at(col, row).isOrigin)
            return 0;
        const int n = tileFootprint(kind);
        const auto joins = [&](int64_t c, int64_t r) {
            return inside(c, r) && tilesConnect(kind, at(static_cast<int32_t>(c), static_cast<int32_t>(r)).type);
        };
        uint8_t mask = 0;
        for (int k = 0; k < n; ++k) {
            if (joins(col + k, row - 1)) mask |= North;
            if (joins(col + k, int64_t{row} + n)) mask |= South;
            if (joins(col - 1, row + k)) mask |= West;
            if (joins(int64_t{col} + n, row + k)) mask |= East;
        }
        return mask;
    }

    // Recomputes every origin square on each call. This full pass is what World's local refresh is
    // compared against.
    void refreshConnections() {
        for (int32_t row = 0; row < rows; ++row)
            for (int32_t col = 0; col < cols; ++col)
                if (at(col, row).isOrigin && at(col, row).type != TileType::Empty)
                    at(col, row).mask = computeConnectionMask(col, row);
    }

    // A placement whose whole footprint does not fit is dropped. Empty clears the piece that
    // covers the square. Any other kind first clears every piece overlapping the footprint, even
    // the parts of those pieces outside it, then writes the n by n block with mask 0, the origin
    // at (col, row) and the others pointing back to it, and then refreshes all masks.
    void placeTile(int32_t col, int32_t row, TileType kind, float rotation) {
        const int n = tileFootprint(kind);
        if (col < 0 || row < 0 || int64_t{col} + n > cols || int64_t{row} + n > rows) return;
        if (kind == TileType::Empty) {
            clearPieceAt(col, row);
            refreshConnections();
            return;
        }
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) clearPieceAt(col + j, row + i);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                at(col + j, row + i) = Cell{kind, 0, rotation, i == 0 && j == 0, static_cast<int8_t>(-j),
                                            static_cast<int8_t>(-i)};
        refreshConnections();
    }

    void clear() {
        for (Cell& cell : grid) cell = Cell{};
    }
};

// The network rules, written out plainly: a hash map of nodes, walks that look at every neighbour.
struct ReferenceNetwork {
    std::vector<PathNode> nodes;
    // Keyed by col + row * cols. Nodes are appended in row-major order, so their indices follow
    // that order.
    std::unordered_map<int32_t, int32_t> nodeAtCell;
    int32_t cols = 0;
};

// A Path square is a node unless it has exactly two path neighbours on opposite sides. Dead ends,
// corners, junctions and lone squares are therefore nodes. A square between two nodes is straight,
// so each walk out of a node keeps to one line until it meets a node. The edge length is steps +
// 1, which counts both end squares: nodes at (0, 0) and (3, 0) joined by path get length 4.
ReferenceNetwork referenceNetwork(const ReferenceGrid& world) {
    constexpr std::array<std::array<int32_t, 2>, 4> directions{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
    const auto isPath = [&](int32_t c, int32_t r) {
        return world.inside(c, r) && world.at(c, r).type == TileType::Path;
    };
    const auto neighbourCount = [&](int32_t c, int32_t r) {
        int count = 0;
        for (const auto& [dc, dr] : directions) count += isPath(c + dc, r + dr);
        return count;
    };
    ReferenceNetwork network;
    network.cols = world.cols;
    for (int32_t row = 0; row < world.rows; ++row) {
        for (int32_t col = 0; col < world.cols; ++col) {
            if (!isPath(col, row)) continue;
            const bool straight = neighbourCount(col, row) == 2 && ((isPath(col - 1, row) && isPath(col + 1, row)) ||
                                                                    (isPath(col, row - 1) && isPath(col, row + 1)));
            if (straight) continue;
            network.nodeAtCell[col + row * world.cols] = static_cast<int32_t>(network.nodes.size());
            network.nodes.push_back(PathNode{col, row, {}});
        }
    }
    for (PathNode& node : network.nodes) {
        for (const auto& [dc, dr] : directions) {
            int32_t c = node.col + dc, r = node.row + dr;
            if (!isPath(c, r)) continue;
            int32_t previousCol = node.col, previousRow = node.row, steps = 1;
            while (true) {
                // A hash-map lookup on every step of the walk.
                const auto found = network.nodeAtCell.find(c + r * world.cols);
                if (found != network.nodeAtCell.end()) {
                    node.edges.push_back(PathEdge{found->second, steps + 1});
                    break;
                }
                bool moved = false;
                for (const auto& [sc, sr] : directions) {
                    const int32_t nc = c + sc, nr = r + sr;
                    if (!isPath(nc, nr) || (nc == previousCol && nr == previousRow)) continue;
                    previousCol = c;
                    previousRow = r;
                    c = nc;
                    r = nr;
                    ++steps;
                    moved = true;
                    break;
                }
                if (!moved) break;
            }
        }
    }
    return network;
}

::testing::AssertionResult sameGrid(const World& world, const ReferenceGrid& reference) {
    for (int32_t row = 0; row < reference.rows; ++row) {
        for (int32_t col = 0; col < reference.cols; ++col) {
            const Cell got = world.cellAt(col, row);
            const Cell want = reference.at(col, row);
            if (!(got == want))
                return ::testing::AssertionFailure()
                       << "cell (" << col << ", " << row << ") is type " << static_cast<int>(got.type) << " mask "
                       << int{got.mask} << " origin " << got.isOrigin << " (" << int{got.originDx} << ", "
                       << int{got.originDy} << ") rotation " << got.rotation << ", expected type "
                       << static_cast<int>(want.type) << " mask " << int{want.mask} << " origin " << want.isOrigin
                       << " (" << int{want.originDx} << ", " << int{want.originDy} << ") rotation " << want.rotation;
        }
    }
    if (world.grid().size() != reference.grid.size()) return ::testing::AssertionFailure() << "grid size differs";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameNetwork(const PathNetwork& network, const ReferenceNetwork& reference,
                                       std::size_t squares) {
    if (network.cols != reference.cols) return ::testing::AssertionFailure() << "cols " << network.cols;
    if (network.nodes.size() != reference.nodes.size())
        return ::testing::AssertionFailure() << network.nodes.size() << " nodes, expected " << reference.nodes.size();
    for (std::size_t i = 0; i < network.nodes.size(); ++i) {
        const PathNode& got = network.nodes[i];
        const PathNode& want = reference.nodes[i];
        if (got == want) continue;
        auto failure = ::testing::AssertionFailure() << "node " << i << " at (" << got.col << ", " << got.row
                                                     << ") edges";
        for (const PathEdge& edge : got.edges) failure << " " << edge.target << "/" << edge.length;
        failure << ", expected (" << want.col << ", " << want.row << ") edges";
        for (const PathEdge& edge : want.edges) failure << " " << edge.target << "/" << edge.length;
        return failure;
    }
    if (network.nodeAtCell.size() != squares)
        return ::testing::AssertionFailure() << "lookup holds " << network.nodeAtCell.size() << " squares";
    for (std::size_t key = 0; key < squares; ++key) {
        const auto found = reference.nodeAtCell.find(static_cast<int32_t>(key));
        const int32_t want = found == reference.nodeAtCell.end() ? -1 : found->second;
        if (network.nodeAtCell[key] != want)
            return ::testing::AssertionFailure() << "lookup of key " << key << " is " << network.nodeAtCell[key]
                                                 << ", expected " << want;
    }
    return ::testing::AssertionSuccess();
}

// Sizes at the edges of the grid and of the 64-square words the rebuild packs a row into.
struct Size {
    int32_t rows;
    int32_t cols;
};
// Zero rows or columns, one-wide strips, and column counts of 63, 64, 65, 128 and 130. These make
// a row fill its words exactly, spill one square into another word, or span several words.
const Size sizes[] = {{0, 0},  {0, 4},  {4, 0},  {1, 1},  {1, 9},  {9, 1},  {1, 64}, {64, 1}, {2, 2},  {3, 3},
                      {2, 65}, {5, 63}, {6, 64}, {7, 65}, {4, 128}, {3, 130}, {9, 9},  {12, 20}, {20, 12}, {16, 16}};

// Path appears four times and Empty twice to weight the draws toward them. The two cast values
// carry no named kind, so both sides must agree on whatever tileFootprint and tilesConnect make of
// them.
constexpr std::array<TileType, 12> kinds{TileType::Path,  TileType::Path,        TileType::Path, TileType::Path,
                                         TileType::Road,  TileType::Road,        TileType::Track, TileType::TrackCorner,
                                         TileType::Empty, TileType::Empty,       TileType{7},     TileType{-3}};

TEST(EditReference, RandomEditsGiveTheSameCellsAndNetworkAsFullRefreshes) {
    // A fixed seed, so a failing edit repeats on every run.
    std::mt19937 random(20240611);
    for (const Size size : sizes) {
        SCOPED_TRACE(::testing::Message() << size.rows << " rows x " << size.cols << " cols");
        World world(size.rows, size.cols);
        ReferenceGrid reference(size.rows, size.cols);
        const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
        // For example, 9 x 9 gives 686 edits, while 16 x 16 gives 1736 and is held to 1500 by the
        // min below. A 0 x 0 grid still gets 200.
        const int edits = 200 + 6 * size.rows * size.cols;
        for (int edit = 0; edit < std::min(edits, 1500); ++edit) {
            // Squares a little outside the grid too, and now and then values no kind has.
            const int32_t col = pick(-2, size.cols + 1);
            const int32_t row = pick(-2, size.rows + 1);
            const TileType kind = kinds[static_cast<std::size_t>(pick(0, kinds.size() - 1))];
            const float rotation = 90.0f * static_cast<float>(pick(0, 3));
            std::string what;
            // Out of twenty: two are raw writes, two are piece clears, and one whole clear falls
            // to one draw in ten of case 4. Everything else, including the other nine in ten of
            // case 4, is a placement.
            switch (pick(0, 19)) {
            case 0:  // the file reader's way: raw writes, then one refresh
            case 1:
                world.setCellRaw(col, row, kind, rotation);
                reference.setCellRaw(col, row, kind, rotation);
                what = "setCellRaw";
                // Without the refresh, both grids keep their old masks. The comparison that
                // follows therefore also requires that setCellRaw alone changes no mask in World.
                if (pick(0, 1) == 0) {
                    world.refreshConnections();
                    reference.refreshConnections();
                    what += " and refresh";
                }
                break;
            case 2:
            case 3:
                world.clearPieceAt(col, row);
                reference.clearPieceAt(col, row);
                // The reference's clearPieceAt leaves masks alone, so World's clearPieceAt must
                // end with the masks that a full refresh gives.
                reference.refreshConnections();
                what = "clearPieceAt";
                break;
            case 4:
                if (pick(0, 9) == 0) {
                    world.clear();
                    reference.clear();
                    what = "clear";
                    break;
                }
                [[fallthrough]];
            default:
                world.placeTile(col, row, kind, rotation);
                reference.placeTile(col, row, kind, rotation);
                what = "placeTile";
                break;
            }
            // This trace is opened after the edit, so it names that edit in any failure from the
            // asserts below.
            SCOPED_TRACE(::testing::Message() << "edit " << edit << ": " << what << " (" << col << ", " << row
                                              << ") kind " << static_cast<int>(kind));
            ASSERT_TRUE(sameGrid(world, reference));
            // The reference network is rebuilt from scratch after every edit and compared with
            // World's current one.
            ASSERT_TRUE(sameNetwork(world.pathNetwork(), referenceNetwork(reference), reference.grid.size()));
        }
    }
}

// Large grids with long runs, dense and sparse: the layouts a town is made of.
TEST(EditReference, PaintedTownsGiveTheSameNetwork) {
    std::mt19937 random(77);
    const Size townSizes[] = {{45, 80}, {33, 129}, {70, 64}};
    for (const Size size : townSizes) {
        for (const int density : {5, 30, 55, 80, 100}) {
            SCOPED_TRACE(::testing::Message() << size.rows << " x " << size.cols << ", " << density << "% path");
            World world(size.rows, size.cols);
            ReferenceGrid reference(size.rows, size.cols);
            std::uniform_int_distribution<int> percent(0, 99);
            for (int32_t row = 0; row < size.rows; ++row) {
                for (int32_t col = 0; col < size.cols; ++col) {
                    const int p = percent(random);
                    // With density 30, for example, p below 30 gives Path, and the remaining
                    // values split by p % 3 among Road, Track and Empty.
                    const TileType kind = p < density ? TileType::Path
                                          : p % 3 == 0 ? TileType::Road
                                          : p % 3 == 1 ? TileType::Track
                                                       : TileType::Empty;
                    world.placeTile(col, row, kind, 0);
                    reference.placeTile(col, row, kind, 0);
                }
            }
            // Streets: whole rows and columns of path.
            for (int street = 0; street < 6; ++street) {
                // Drawn from 0 to 99, then reduced modulo the row or column count where it is
                // used.
                const int32_t at = percent(random);
                for (int32_t k = 0; k < std::max(size.rows, size.cols); ++k) {
                    const int32_t col = street % 2 == 0 ? k : at % size.cols;
                    const int32_t row = street % 2 == 0 ? at % size.rows : k;
                    world.placeTile(col, row, TileType::Path, 0);
                    reference.placeTile(col, row, TileType::Path, 0);
                }
            }
            ASSERT_TRUE(sameGrid(world, reference));
            for (int edit = 0; edit < 60; ++edit) {
                // Raw engine output reduced by a modulo; both sides see the same values, so the
                // small bias does no harm.
                const int32_t col = static_cast<int32_t>(random() % static_cast<uint32_t>(size.cols));
                const int32_t row = static_cast<int32_t>(random() % static_cast<uint32_t>(size.rows));
                const TileType kind = kinds[random() % kinds.size()];
                world.placeTile(col, row, kind, 0);
                reference.placeTile(col, row, kind, 0);
                ASSERT_TRUE(sameGrid(world, reference)) << "edit " << edit;
                ASSERT_TRUE(sameNetwork(world.pathNetwork(), referenceNetwork(reference), reference.grid.size()))
                    << "edit " << edit;
            }
        }
    }
}

// A placement far from the squares changed without a refresh still brings their masks up to date.
TEST(EditReference, PlacementRefreshesMasksLeftOutOfDate) {
    struct Case {
        std::string name;
        void (*change)(World&);
        uint8_t mask;  // of the road whose origin is (2, 2), after a Track is placed at (9, 9)
    };
    // A road at (2, 2) with a path above it starts with mask North. Each case then changes squares
    // without a refresh. The Track at (9, 9) is placed far away, so the road's expected mask can
    // only come from that placement refreshing what was left stale.
    const Case cases[] = {
        {"raw path written beside the road", [](World& w) { w.setCellRaw(4, 2, TileType::Path, 0); }, North | East},
        {"raw write turns the path above into track", [](World& w) { w.setCellRaw(2, 1, TileType::Track, 0); }, 0},
        {"path above cleared", [](World& w) { w.clearPieceAt(2, 1); }, 0},
        {"road's own origin rewritten raw as path", [](World& w) { w.setCellRaw(2, 2, TileType::Path, 0); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world(10, 10);
        world.placeTile(2, 2, TileType::Road, 0);
        world.placeTile(2, 1, TileType::Path, 0);
        ASSERT_EQ(world.cellAt(2, 2).mask, North);
        c.change(world);
        world.placeTile(9, 9, TileType::Track, 0);
        EXPECT_EQ(world.cellAt(2, 2).mask, c.mask);
    }
}
}  // namespace
