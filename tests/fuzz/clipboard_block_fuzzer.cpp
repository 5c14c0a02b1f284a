// libFuzzer target for blocks pasted from the clipboard, the way Left Control + V takes them.
//
// The input's first two bytes are the square the block is laid at, the rest the clipboard's text. A
// text that is a block pastes into a busy town as one change of the town's document; its undo gives
// back the town exactly, its redo the pasted town exactly; the town keeps the grid's invariants and
// reads back from its world file text to the same town. A block's own text reads back as the same
// block.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/editing/layout_tools.h"
#include "app/files/town_document.h"
#include "persistence/world_file.h"
#include "support/grid_invariants.h"
#include "world/world.h"

namespace {

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "clipboard block fuzzer: %s\n", what);
    std::abort();
}

// Small enough that blocks the fuzzer makes overlap what is there often.
World busyTown() {
    World town(9, 12);
    town.placeTile(0, 0, TileType::Road, 0);
    town.placeTile(2, 0, TileType::Road, 0);
    town.placeTile(4, 3, TileType::TrackCorner, 90);
    town.placeTile(8, 6, TileType::Path, 0);
    town.placeTile(9, 6, TileType::Track, 90);
    town.placeBuilding(BuildingType::RedHouse, 1, 5);
    town.placeBuilding(BuildingType::PizzaShop, 9, 1);
    return town;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const auto col = static_cast<int32_t>(data[0] % 14) - 1;  // a square or two beyond the edges too
    const auto row = static_cast<int32_t>(data[1] % 11) - 1;
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

    TownDocument document(busyTown(), TownFiles{});
    const std::optional<TownBlock> block = blockFromText(text, document.world().rows(), document.world().cols());
    if (!block) return 0;
    require(!block->empty(), "an empty block was taken");
    require(block->town.rows() <= document.world().rows() && block->town.cols() <= document.world().cols(),
            "a block larger than the town was made");
    const std::optional<TownBlock> again = blockFromText(blockText(*block), document.world().rows(), document.world().cols());
    require(again && worldFileText(again->town) == worldFileText(block->town), "a block's own text is another block");

    const std::string before = worldFileText(document.world());
    document.openChange();
    document.world().pasteBlock(block->town, col, row);
    document.closeChange();
    const std::string pasted = worldFileText(document.world());
    require(gridInvariantBreak(document.world()).empty(), "a paste broke the grid's invariants");

    World reread(document.world().rows(), document.world().cols());
    require(loadWorldFromText(reread, pasted, nullptr, TownReading::Strict), "the pasted town's text does not read");
    require(worldFileText(reread) == pasted, "the pasted town does not read back as itself");

    if (pasted != before) {
        require(document.undo(), "a paste that changed the town cannot be undone");
        require(worldFileText(document.world()) == before, "the undo of a paste is not the town before it");
        require(document.redo(), "an undone paste cannot be redone");
        require(worldFileText(document.world()) == pasted, "the redo of a paste is not the pasted town");
    }
    return 0;
}
