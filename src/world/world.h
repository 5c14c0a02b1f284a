#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "buildings/building.h"
#include "network/path_network.h"
#include "view/view.h"
#include "world/cell.h"
#include "world/tile_type.h"
#include "world/town_change.h"

// A count of the changes of what holds it. It never repeats for one holder: taking another's contents
// by assignment counts as a change too, so that something drawn at one count is never mistaken for a
// drawing of other contents.
class Revision {
public:
    Revision() = default;
    Revision(const Revision&) = default;
    Revision& operator=(const Revision& other) {
        value_ = std::max(value_, other.value_) + 1;
        return *this;
    }
    void advance() { ++value_; }
    uint64_t value() const { return value_; }

private:
    uint64_t value_ = 0;
};

// A square that assemblePieces freed, and why: the piece of its kind and rotation that it would start
// reaches past the grid's edge, or some square of that piece holds another kind or rotation
// (incomplete), or is taken by a piece put together before it (overlapped, with that piece's origin);
// an Empty square with a rotation is no piece at all.
struct FreedSquare {
    enum class Reason { NoPiece, PastEdge, Incomplete, Overlaps };
    int32_t col = 0;
    int32_t row = 0;
    Reason reason = Reason::Incomplete;
    GridPoint overlapped;
};

// The whole editable scene: the ground grid, the buildings standing on it and the path graph.
// Ground pieces never overlap and always lie wholly inside the grid; only setCellRaw may break that,
// until assemblePieces puts the pieces back together. Tiles and buildings change only through the
// operations below, which keep whole everything that follows from them: the road masks, the record of
// the squares buildings stand on and the path network are current when an operation returns (or when
// the Batch it ran in ends), and the revision moves whenever, and only when, a tile or a building
// changed. No caller rebuilds anything.
// Its code is in four files: world.cpp (the grid, tiles and pieces, batches), world_buildings.cpp,
// world_path_network.cpp (keeping the network current) and world_blocks.cpp (blocks: copying, pasting,
// erasing a rectangle).
class World {
public:
    World(int32_t rows, int32_t cols);

    int32_t rows() const { return rows_; }
    int32_t cols() const { return cols_; }
    // rows x cols cells, row by row: the cell (col, row) is grid()[row * cols + col].
    const std::vector<Cell>& grid() const { return grid_; }
    // In placement order.
    const std::vector<Building>& buildings() const { return buildings_; }
    // The graph of the path squares as they are now.
    const PathNetwork& pathNetwork() const { return pathNetwork_; }
    uint64_t revision() const { return revision_.value(); }
    // How many times the path network was rebuilt: only when a change touched a path square.
    uint64_t networkBuilds() const { return networkBuilds_; }

    // While a Batch lives, the operations leave the path network to its end, so that a gesture that
    // changes many squares in one frame rebuilds it once. Batches may nest; the outermost one rebuilds.
    // Copy the World once the batch has ended: a copy made within it is not brought up to date.
    class Batch {
    public:
        explicit Batch(World& world) : world_(world) { ++world_.batchDepth_.value; }
        ~Batch() {
            if (--world_.batchDepth_.value == 0) world_.settleNetwork();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        World& world_;
    };

    bool inGrid(int32_t col, int32_t row) const {
        return col >= 0 && row >= 0 && col < cols_ && row < rows_;
    }
    // Whether a piece of the kind with its origin at (col, row) lies wholly inside the grid.
    bool pieceFits(int32_t col, int32_t row, TileType type) const;

    // The cell at (col, row); the default cell outside the grid.
    Cell cellAt(int32_t col, int32_t row) const;
    // Writes type and rotation of one cell and nothing else; ignored outside the grid. The masks wait
    // for assemblePieces or refreshConnections.
    void setCellRaw(int32_t col, int32_t row, TileType type, float rotation);
    // Places a piece with its origin at (col, row), removing whole every piece it overlaps;
    // Empty erases the piece covering the square. A piece that does not fit changes nothing.
    void placeTile(int32_t col, int32_t row, TileType type, float rotation);
    // placeTile on each square in turn, as one operation: the path network is rebuilt once.
    void placeTiles(const std::vector<GridPoint>& squares, TileType type, float rotation);
    // Turns every square of the piece covering (col, row) back into the default cell.
    void clearPieceAt(int32_t col, int32_t row);
    // Puts multi-square pieces back together on a grid of which setCellRaw wrote only kinds and
    // rotations. Squares are visited row by row from the top, each row from the left; a square not yet
    // taken by a piece starts a piece there when the whole piece fits in the grid and every square of
    // it holds the same kind and rotation and is not yet taken. Every other square becomes free, so
    // partial or overlapping pieces are dropped, never completed or moved. A town saved whole comes
    // back as it was. The masks are left to refreshConnections. With freed given, every square freed is
    // added to it, in that order, with the reason.
    void assemblePieces(std::vector<FreedSquare>* freed = nullptr);
    // Recomputes the mask of every piece origin.
    void refreshConnections();
    // The mask of the piece whose origin is (col, row); 0 for anything but a road origin.
    uint8_t computeConnectionMask(int32_t col, int32_t row) const;
    // Every cell back to the default cell and no buildings.
    void clear();
    // Exchanges the tiles, buildings and path networks with those of another World of the same size,
    // as a load does, so the other is left holding what this one held.
    void swapTown(World& other);

    // Whether the building lies wholly inside the grid on squares where no building of a kind other
    // than None stands.
    bool canPlaceBuilding(const Building& building) const;
    // Adds the building of the kind at (col, row) when canPlaceBuilding allows it.
    bool placeBuilding(BuildingType type, int32_t col, int32_t row);
    // Removes the first building in list order that covers the square.
    bool removeBuildingAt(int32_t col, int32_t row);

    // Blocks of squares, for laying a town out a block at a time; each is one operation. A block is
    // given by its top-left square and its width and height in squares; only its part on the grid counts.
    // The pieces whose top-left square lies in the block and the buildings (of a kind other than None)
    // whose top-left square does, as a town of their own whose square (0, 0) is the block's top-left
    // square. It reaches right and down past the block as far as those pieces and buildings do, so
    // that each is whole; a block wholly off the grid gives a town of no squares.
    World copyBlock(int32_t col, int32_t row, int32_t width, int32_t height) const;
    // Places every piece of the block's town, row by row, then every building, in list order, with the
    // block's square (0, 0) on (col, row): each as placeTile and placeBuilding place it, so that what
    // does not fit is left out and roads join what is around them.
    void pasteBlock(const World& block, int32_t col, int32_t row);
    // Erases every piece whose top-left square lies in the block and removes every building whose
    // top-left square does: what copyBlock takes, and buildings of the kind None.
    void eraseBlock(int32_t col, int32_t row, int32_t width, int32_t height);
    // Removes every building that stands on a square of the block.
    void removeBuildingsOver(int32_t col, int32_t row, int32_t width, int32_t height);

    // Changes, for undo and redo. Between beginChange and endChange every change of a square or of the
    // building list is recorded, each square once; endChange hands the record over, empty when the
    // town ended as it was. undoChange and redoChange put the town back to before or after a record
    // made from where the town then stood.
    void beginChange();
    TownChange endChange();
    bool changeOpen() const { return recording_; }
    void undoChange(const TownChange& change);
    void redoChange(const TownChange& change);

    // Whether the other World holds the same tiles and buildings, to the bit.
    bool sameTown(const World& other) const;

    // How many of the square's four neighbours are path squares inside the grid.
    int pathNeighbourCount(int32_t col, int32_t row) const;

private:
    std::size_t indexOf(int32_t col, int32_t row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col);
    }
    Cell& cell(int32_t col, int32_t row) { return grid_[indexOf(col, row)]; }
    const Cell& cell(int32_t col, int32_t row) const { return grid_[indexOf(col, row)]; }

    // Whether the squares from (col, row) hold exactly that piece already.
    bool holdsPiece(int32_t col, int32_t row, TileType type, float rotation) const;
    // Writes the squares of a piece that fits, over whatever they hold; true when one of them changed.
    bool writePiece(int32_t col, int32_t row, TileType type, float rotation);
    // Why assemblePieces cannot start a piece at the square, with the squares taken so far.
    FreedSquare whyNotWhole(int32_t col, int32_t row, const std::vector<bool>& taken) const;
    // clearPieceAt; true when a square changed.
    bool clearPiece(int32_t col, int32_t row);
    void markBuildingSquares(const Building& building, uint8_t standing);
    // Removes every building the test picks, last first; true when one went. The revision is the
    // caller's to move.
    template <class Picks>
    bool removeBuildingsWhere(Picks picks);
    void insertBuilding(std::size_t index, const Building& building);
    void eraseBuilding(std::size_t index);
    // Writes a square; while a change is open, the square as it was is kept first, once per change.
    void setSquare(std::size_t index, const Cell& value);
    void recordBuilding(bool added, std::size_t index, const Building& building);
    void applyChange(const TownChange& change, bool forward);
    // Rebuilds the path network when a path square changed since it was last built, unless a Batch
    // holds it back.
    void settleNetwork();
    void rebuildPathNetwork();

    // The box of squares written since every mask last matched its neighbourhood; empty when the
    // min exceeds the max. Outside the box grown by a road's reach, every mask is up to date.
    void markChanged(int32_t col, int32_t row, int32_t width, int32_t height);
    void forgetChanges();
    // Recomputes the masks of the origins whose piece or neighbourhood lies in the box, then empties
    // it; true when a mask changed.
    bool refreshChangedConnections();
    // Recomputes the masks of the origins in the box of squares, inclusive; true when one changed.
    bool refreshConnectionsIn(int32_t fromCol, int32_t fromRow, int32_t toCol, int32_t toRow);
    int32_t changedMinCol = std::numeric_limits<int32_t>::max();
    int32_t changedMinRow = std::numeric_limits<int32_t>::max();
    int32_t changedMaxCol = std::numeric_limits<int32_t>::min();
    int32_t changedMaxRow = std::numeric_limits<int32_t>::min();

    int32_t rows_ = 0;
    int32_t cols_ = 0;
    std::vector<Cell> grid_;
    std::vector<Building> buildings_;
    // 1 on each square a building of a kind other than None stands on: no other building may take it.
    std::vector<uint8_t> buildingSquares_;
    Revision revision_;
    PathNetwork pathNetwork_;
    PathSquares pathSquares_;  // working storage of rebuildPathNetwork
    bool networkStale_ = false;  // a square became or stopped being a path square since the last build
    // Batches open on this World; a copy has none of them.
    struct BatchDepth {
        int value = 0;
        BatchDepth() = default;
        BatchDepth(const BatchDepth&) {}
        BatchDepth& operator=(const BatchDepth&) { return *this; }
    } batchDepth_;
    uint64_t networkBuilds_ = 0;

    bool recording_ = false;
    TownChange pending_;
    uint32_t changeSerial_ = 0;
    std::vector<uint32_t> recordedIn_;  // for each square, the serial of the last change that kept it
};
