#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "buildings/building.h"
#include "network/path_network.h"
#include "world/tile_type.h"

struct View;
class BuildingTextureCatalog;

// The sides on which a road piece joins its neighbours, in the low four bits of Cell::mask.
enum ConnectionMask : uint8_t {
    North = 1,
    East = 2,
    South = 4,
    West = 8,
};

// One grid square. A piece of footprint n covers n x n squares; each points at the piece's
// top-left square (its origin) through originDx and originDy. A free square is the default cell.
struct Cell {
    TileType type = TileType::Empty;
    uint8_t mask = 0;        // ConnectionMask bits; set on road origins only
    float rotation = 0.0f;   // degrees, as given when the piece was placed
    bool isOrigin = true;
    int8_t originDx = 0;     // 0, -1 or -2: columns back to the origin
    int8_t originDy = 0;     // 0, -1 or -2: rows back to the origin

    bool operator==(const Cell&) const = default;
};

// The whole editable scene: the ground grid, the buildings standing on it and the path graph.
// Ground pieces never overlap and always lie wholly inside the grid; only setCellRaw, which the
// world file reader uses, may break that until the reader has put the pieces back together.
// Cells are written through the operations below: placeTile recomputes masks only around the
// squares that they changed since the masks were last up to date, which is the same as
// recomputing every mask, as long as no one writes grid directly.
class World {
public:
    World(int32_t rows, int32_t cols);

    int32_t rows = 0;
    int32_t cols = 0;
    std::vector<Cell> grid;  // rows x cols cells, row by row: the cell (col, row) is grid[row * cols + col]
    std::vector<Building> buildings;  // in placement order
    PathNetwork pathNetwork;

    bool inGrid(int32_t col, int32_t row) const {
        return col >= 0 && row >= 0 && col < cols && row < rows;
    }

    // The cell at (col, row); the default cell outside the grid.
    Cell cellAt(int32_t col, int32_t row) const;
    // Writes type and rotation of one cell and nothing else; ignored outside the grid.
    void setCellRaw(int32_t col, int32_t row, TileType type, float rotation);
    // Places a piece with its origin at (col, row), removing whole every piece it overlaps;
    // Empty erases the piece covering the square. A piece that does not fit changes nothing.
    void placeTile(int32_t col, int32_t row, TileType type, float rotation);
    // Turns every square of the piece covering (col, row) back into the default cell.
    void clearPieceAt(int32_t col, int32_t row);
    // Recomputes the mask of every piece origin.
    void refreshConnections();
    // The mask of the piece whose origin is (col, row); 0 for anything but a road origin.
    uint8_t computeConnectionMask(int32_t col, int32_t row) const;
    // Every cell back to the default cell and no buildings; the path network stays as it was.
    void clear();

    // Buildings.
    bool canPlaceBuilding(const Building& building) const;
    bool placeBuilding(BuildingType type, int32_t col, int32_t row);
    bool removeBuildingAt(int32_t col, int32_t row);
    void drawBuildings(const View& view, const BuildingTextureCatalog& catalog) const;

    // Path network.
    void rebuildPathNetwork();
    int pathNeighbourCount(int32_t col, int32_t row) const;
    void drawPathNetwork(const View& view) const;

private:
    Cell& cell(int32_t col, int32_t row) { return grid[static_cast<std::size_t>(row) * cols + col]; }
    const Cell& cell(int32_t col, int32_t row) const { return grid[static_cast<std::size_t>(row) * cols + col]; }

    // The box of squares written since every mask last matched its neighbourhood; empty when the
    // min exceeds the max. Outside the box grown by a road's reach, every mask is up to date.
    void markChanged(int32_t col, int32_t row, int32_t width, int32_t height);
    void forgetChanges();
    // Recomputes the masks of the origins whose piece or neighbourhood lies in the box, then empties it.
    void refreshChangedConnections();
    int32_t changedMinCol = std::numeric_limits<int32_t>::max();
    int32_t changedMinRow = std::numeric_limits<int32_t>::max();
    int32_t changedMaxCol = std::numeric_limits<int32_t>::min();
    int32_t changedMaxRow = std::numeric_limits<int32_t>::min();

    // Working storage of rebuildPathNetwork, kept so that a rebuild allocates nothing.
    struct ColumnRun {
        PathEdge* southEdge = nullptr;  // where the last node met in the column keeps its South edge
        int32_t index = 0;              // that node's index and row
        int32_t row = 0;
    };
    std::vector<uint8_t> pathFlags;
    std::vector<uint64_t> pathBits;
    std::vector<ColumnRun> columnRuns;
};
