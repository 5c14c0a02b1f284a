#include "network/path_network.h"

#include <bit>
#include <cstring>

void PathSquares::reset(int32_t rows, int32_t cols) {
    rows_ = rows;
    cols_ = cols;
    // A zero word on either side of each row and a zero row above and below, so that the neighbours
    // of any square are plain shifts of its row's words and those above and below.
    words_ = (static_cast<std::size_t>(cols) + 63) / 64;
    stride_ = static_cast<std::ptrdiff_t>(words_ + 2);
    bits_.assign((static_cast<std::size_t>(rows) + 2) * static_cast<std::size_t>(stride_), 0);
    flags_.assign(words_ * 64, 0);
}

void PathSquares::setRow(int32_t row) {
    // Every eight bytes of 0 or 1 become eight bits with one multiplication: the factor moves byte j
    // to bit 56 + j and the partial products never overlap. The caller's loop that fills the bytes
    // is one the compiler turns into vector compares.
    const uint8_t* const flags = flags_.data();
    uint64_t* const bits = bits_.data() + (row + 1) * stride_ + 1;
    for (std::size_t w = 0; w < words_; ++w) {
        uint64_t word = 0;
        for (std::size_t byte = 0; byte < 8; ++byte) {
            const uint8_t* eight = flags + w * 64 + byte * 8;
            uint64_t packed = 0;
            if constexpr (std::endian::native == std::endian::little) {
                std::memcpy(&packed, eight, sizeof packed);
            } else {
                for (std::size_t j = 0; j < 8; ++j) packed |= static_cast<uint64_t>(eight[j]) << (8 * j);
            }
            word |= ((packed * 0x0102040810204080u) >> 56) << (8 * byte);
        }
        bits[w] = word;
    }
}

void buildPathNetwork(PathNetwork& network, PathSquares& squares) {
    // Sizes and storage in locals: the stores below could otherwise be taken to change them.
    const int32_t rowCount = squares.rows_;
    const int32_t colCount = squares.cols_;
    const std::size_t words = squares.words_;
    const std::ptrdiff_t stride = squares.stride_;
    network.cols = colCount;
    network.nodeAtCell.assign(static_cast<std::size_t>(rowCount) * static_cast<std::size_t>(colCount), -1);
    int32_t* const nodeAtCell = network.nodeAtCell.data();

    // The neighbours of the squares of one word, as words.
    struct Around {
        uint64_t path, east, south, west, north;
    };
    const auto around = [stride](const uint64_t* here) {
        const uint64_t path = here[0];
        return Around{path, (path >> 1) | (here[1] << 63), here[stride], (path << 1) | (here[-1] >> 63),
                      *(here - stride)};
    };
    const auto nodeWord = [](const Around& a) {
        const uint64_t straight = (a.east & a.west & ~a.north & ~a.south) | (a.north & a.south & ~a.east & ~a.west);
        return a.path & ~straight;
    };

    // Count the nodes first, so that the records (and their edge storage, kept from the last
    // rebuild) are in place before the pass that fills them.
    std::size_t nodeCount = 0;
    for (int32_t row = 0; row < rowCount; ++row)
        for (std::size_t w = 0; w < words; ++w)
            nodeCount += static_cast<std::size_t>(std::popcount(nodeWord(around(squares.rowBits(row) + w))));
    network.nodes.resize(nodeCount);
    PathNode* const nodes = network.nodes.data();

    // Nodes in row-major order. Each run's edge is written at both of its ends once its second end
    // is met: a node's West and North edges lead to the last node met in its row and in its column,
    // and are the twins of those nodes' East and South edges. The squares between two nodes of a
    // run are straight-through squares, so no other node lies between them. Path layouts are too
    // irregular for the processor to guess branches on them, so every write is made: a node's four
    // slots are written in the order East, South, West, North, each missing edge's value being
    // overwritten by the next or cut off at the end, and a missing twin goes to a spare edge.
    squares.columnRuns_.assign(static_cast<std::size_t>(colCount), PathSquares::ColumnRun{});
    PathSquares::ColumnRun* const columns = squares.columnRuns_.data();
    PathEdge spare;
    PathEdge* eastEdge = &spare;  // where the last node met in the row keeps its East edge
    int32_t lastCol = 0;          // and that node's column
    int32_t index = 0;
    for (int32_t row = 0; row < rowCount; ++row) {
        int32_t* const rowKeys = nodeAtCell + static_cast<std::ptrdiff_t>(row) * colCount;
        for (std::size_t w = 0; w < words; ++w) {
            const Around a = around(squares.rowBits(row) + w);
            for (uint64_t found = nodeWord(a); found != 0; found &= found - 1, ++index) {
                const int bit = std::countr_zero(found);
                const int32_t col = static_cast<int32_t>(w * 64) + bit;
                const int hasEast = static_cast<int>((a.east >> bit) & 1);
                const int hasSouth = static_cast<int>((a.south >> bit) & 1);
                const int hasWest = static_cast<int>((a.west >> bit) & 1);
                const int hasNorth = static_cast<int>((a.north >> bit) & 1);
                rowKeys[col] = index;
                PathNode& node = nodes[index];
                node.col = col;
                node.row = row;
                // Emptied first, so that the work does not depend on what the record held before.
                node.edges.clear();
                node.edges.resize(4);
                PathEdge* const edges = node.edges.data();
                PathSquares::ColumnRun& above = columns[col];
                const int32_t westLength = col - lastCol + 1;
                const int32_t northLength = row - above.row + 1;
                edges[hasEast + hasSouth] = PathEdge{index - 1, westLength};
                edges[hasEast + hasSouth + hasWest] = PathEdge{above.index, northLength};
                PathEdge* const eastTwin[2] = {&spare, eastEdge};
                PathEdge* const southTwin[2] = {&spare, above.southEdge};
                *eastTwin[hasWest] = PathEdge{index, westLength};
                *southTwin[hasNorth] = PathEdge{index, northLength};
                node.edges.resize(static_cast<std::size_t>(hasEast + hasSouth + hasWest + hasNorth));
                eastEdge = edges;
                lastCol = col;
                above = PathSquares::ColumnRun{edges + hasEast, index, row};
            }
        }
    }
}
