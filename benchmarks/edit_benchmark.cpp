// The cost of one edit on a full-size world: placeTile, with the rebuild of the path network it makes
// when it changes a path square, as when the user paints a square; of undoing and redoing changes of every size, path
// network rebuild included, with the memory the history keeps for them; and of the layout tools' edits,
// a rectangle, a paste and a cut, each recorded as one change. The worlds are 240 x 135 squares, the
// grid of a 3840 x 2160 background; an edit and an undo are also measured on a town four times larger,
// 480 x 270 squares, the grid of a 7680 x 4320 background, where they are to cost as little.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/files/edit_history.h"
#include "app/editing/layout_tools.h"
#include "benchmark_targets.h"
#include "persistence/world_file.h"
#include "support/towns.h"
#include "world/world.h"

namespace {
// The grid of the towns measured.
struct Grid {
    int32_t rows;
    int32_t cols;
};
constexpr Grid Standard{135, 240};
constexpr Grid Larger{270, 480};
constexpr int32_t Rows = Standard.rows;
constexpr int32_t Cols = Standard.cols;
constexpr TileType Unknown{7};

enum class Layout { Town, Random, AllPath };

// Every square painted at random, about half of them path squares (weighted by the squares each kind
// covers): the most nodes and the least predictable neighbourhoods a painted world gives.
World randomWorld(Grid grid = Standard) {
    std::vector<TileType> kinds;
    for (const auto& [kind, weight] : {std::pair{TileType::Path, 74}, {TileType::Road, 9}, {TileType::Track, 5},
                                       {TileType::TrackCorner, 2}, {Unknown, 3}, {TileType::Empty, 7}})
        kinds.insert(kinds.end(), weight, kind);
    return makeFullTown(grid.rows, grid.cols, FullTown{.seed = 99, .kinds = kinds, .everyRoadShape = false, .buildings = 0});
}

World makeWorld(Layout layout, Grid grid = Standard) {
    switch (layout) {
    case Layout::Town: return makeStreetTown(grid.rows, grid.cols);
    case Layout::Random: return randomWorld(grid);
    case Layout::AllPath:
        return makeFullTown(grid.rows, grid.cols, FullTown{.kinds = {TileType::Path}, .everyRoadShape = false, .buildings = 0});
    }
    return World(0, 0);
}

struct Edit {
    int32_t col;
    int32_t row;
    TileType kind;
    float rotation;
};

// A fixed list of edits of every kind, erasing included, all over the grid.
std::vector<Edit> makeEdits(Grid grid = Standard) {
    std::mt19937 random(5);
    const std::array<TileType, 10> kinds{TileType::Path,  TileType::Path,  TileType::Path,        TileType::Road,
                                         TileType::Road,  TileType::Empty, TileType::Empty,       TileType::Track,
                                         TileType::TrackCorner, Unknown};
    std::uniform_int_distribution<std::size_t> pickKind(0, kinds.size() - 1);
    std::uniform_int_distribution<int32_t> col(0, grid.cols - 1), row(0, grid.rows - 1), quarter(0, 3);
    std::vector<Edit> edits(4096);
    for (Edit& edit : edits)
        edit = {col(random), row(random), kinds[pickKind(random)], 90.0f * static_cast<float>(quarter(random))};
    return edits;
}

void addWorldCounters(benchmark::State& state, const World& world) {
    int paths = 0;
    std::array<bool, 16> masks{};
    for (const Cell& cell : world.grid()) {
        paths += cell.type == TileType::Path;
        if (cell.type == TileType::Road && cell.isOrigin) masks[cell.mask & 15] = true;
    }
    int distinctMasks = 0;
    for (const bool seen : masks) distinctMasks += seen;
    state.counters["path%"] = 100.0 * paths / static_cast<double>(world.grid().size());
    state.counters["roadMasks"] = distinctMasks;
}

// Edits drift the world away from its layout, so every 1024 edits (a few percent of its squares) the
// town is put back, untimed. The path network keeps its storage, as it does between real edits.
constexpr std::size_t EditsPerRestore = 1024;

void BM_PlaceTileAndRebuild(benchmark::State& state, Layout layout, Grid grid) {
    const World original = makeWorld(layout, grid);
    const std::vector<Edit> edits = makeEdits(grid);
    World world = original;
    addWorldCounters(state, world);
    std::size_t next = 0;
    for (auto _ : state) {
        const Edit& edit = edits[next % edits.size()];
        world.placeTile(edit.col, edit.row, edit.kind, edit.rotation);
        benchmark::DoNotOptimize(world.grid().data());
        benchmark::DoNotOptimize(world.pathNetwork().nodes.data());
        if (++next % EditsPerRestore == 0) {
            state.PauseTiming();
            World restored = original;
            world.swapTown(restored);
            state.ResumeTiming();
        }
    }
}

enum class ChangeSize { OneSquare, Sweep, Load };
enum class Step { Undo, Redo };

// One change of the size, on the town, recorded as the editing controls record it.
TownChange makeChange(World& world, ChangeSize size) {
    World::Batch batch(world);
    world.beginChange();
    switch (size) {
    case ChangeSize::OneSquare:
        world.placeTile(120, 60, world.cellAt(120, 60).type == TileType::Path ? TileType::Empty : TileType::Path, 0.0f);
        break;
    case ChangeSize::Sweep:
        // A thousand squares painted along rows, each one a square that changes.
        for (int32_t i = 0; i < 1000; ++i) {
            const int32_t col = i % Cols, row = 10 + 3 * (i / Cols);
            world.placeTile(col, row, world.cellAt(col, row).type == TileType::Path ? TileType::Empty : TileType::Path, 0.0f);
        }
        break;
    case ChangeSize::Load: loadWorldFromText(world, worldFileText(makeWorld(Layout::Town))); break;
    }
    return world.endChange();
}

// Undo and redo of the change in turn, each with the path network's rebuild that it makes; the step
// measured is timed by hand, the other one only puts the town back.
void BM_UndoRedo(benchmark::State& state, ChangeSize size, Step measured, Grid grid) {
    World world = makeWorld(Layout::Random, grid);
    const TownChange change = makeChange(world, size);
    state.counters["squares"] = static_cast<double>(change.squares.size());
    for (auto _ : state) {
        for (const Step step : {Step::Undo, Step::Redo}) {
            const auto start = std::chrono::steady_clock::now();
            if (step == Step::Undo)
                world.undoChange(change);
            else
                world.redoChange(change);
            const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
            if (step == measured) state.SetIterationTime(taken.count());
        }
        benchmark::DoNotOptimize(world.pathNetwork().nodes.data());
    }
}

// The memory that a thousand one-square edits add to the history, in bytes.
std::size_t historyBytesOfAThousandEdits() {
    World world = makeWorld(Layout::Random);
    EditHistory history;
    for (int32_t i = 0; i < 1000; ++i) {
        world.beginChange();
        const int32_t col = (i * 7) % Cols, row = (i * 13) % Rows;
        world.placeTile(col, row, world.cellAt(col, row).type == TileType::Path ? TileType::Empty : TileType::Path, 0.0f);
        history.add(world.endChange());
    }
    return history.bytes();
}

enum class LayoutEdit { Rectangle, Paste, Cut };

// One edit of the layout tools on the full random town, as the editing controls make it at the release
// or the key press: recorded as one change, with its network rebuild and, for the cut, the copy and
// its clipboard text. Each starts from the same town, which an untimed undo puts back.
void BM_LayoutEdit(benchmark::State& state, LayoutEdit edit) {
    World world = makeWorld(Layout::Random);
    const World original = world;
    // A block of 40 x 20 squares of another full town, as a copy takes it.
    const TownBlock block{makeFullTown(Rows, Cols).copyBlock(100, 60, 40, 20)};
    RectangleTool path;
    path.tile = TileType::Path;
    std::size_t n = 0, textBytes = 0;
    for (auto _ : state) {
        // A place of its own for each edit, all over the town.
        const int32_t col = static_cast<int32_t>((n * 37) % 150), row = static_cast<int32_t>((n * 11) % 90);
        ++n;
        const auto start = std::chrono::steady_clock::now();
        world.beginChange();
        switch (edit) {
        case LayoutEdit::Rectangle:
            applyRectangle(world, path, planRectangle(world, path, {col, row}, {col + 79, row + 44}));
            break;
        case LayoutEdit::Paste: world.pasteBlock(block.town, col, row); break;
        case LayoutEdit::Cut: {
            const TownBlock cut{world.copyBlock(0, 0, Cols, Rows)};
            textBytes = blockText(cut).size();
            world.eraseBlock(0, 0, Cols, Rows);
            break;
        }
        }
        const TownChange change = world.endChange();
        const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(taken.count());
        benchmark::DoNotOptimize(world.pathNetwork().nodes.data());
        state.counters["squares"] = static_cast<double>(change.squares.size());
        world.undoChange(change);
    }
    if (!world.sameTown(original)) state.SkipWithError("the undo did not put the town back");
    if (edit == LayoutEdit::Cut) state.counters["textKB"] = static_cast<double>(textBytes) / 1024.0;
}

void medianOfTen(benchmark::internal::Benchmark* benchmark) {
    benchmark->MinTime(0.2)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
}

// Each iteration does both steps and times one, so shorter runs keep the whole benchmark quick.
void medianOfSteps(benchmark::internal::Benchmark* benchmark) {
    benchmark->UseManualTime()->MinTime(0.1)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
}
}  // namespace

BENCHMARK_CAPTURE(BM_PlaceTileAndRebuild, town, Layout::Town, Standard)->Apply(medianOfTen);
BENCHMARK_CAPTURE(BM_PlaceTileAndRebuild, random, Layout::Random, Standard)->Apply(medianOfTen);
BENCHMARK_CAPTURE(BM_PlaceTileAndRebuild, allPath, Layout::AllPath, Standard)->Apply(medianOfTen);
BENCHMARK_CAPTURE(BM_PlaceTileAndRebuild, town_480x270, Layout::Town, Larger)->Apply(medianOfTen);
BENCHMARK_CAPTURE(BM_UndoRedo, undo_one_square, ChangeSize::OneSquare, Step::Undo, Standard)->Apply(medianOfSteps);
BENCHMARK_CAPTURE(BM_UndoRedo, redo_one_square, ChangeSize::OneSquare, Step::Redo, Standard)->Apply(medianOfSteps);
BENCHMARK_CAPTURE(BM_UndoRedo, undo_sweep, ChangeSize::Sweep, Step::Undo, Standard)->Apply(medianOfSteps);
BENCHMARK_CAPTURE(BM_UndoRedo, redo_sweep, ChangeSize::Sweep, Step::Redo, Standard)->Apply(medianOfSteps);
BENCHMARK_CAPTURE(BM_UndoRedo, undo_load, ChangeSize::Load, Step::Undo, Standard)->Apply(medianOfSteps);
BENCHMARK_CAPTURE(BM_UndoRedo, redo_load, ChangeSize::Load, Step::Redo, Standard)->Apply(medianOfSteps);
BENCHMARK_CAPTURE(BM_UndoRedo, undo_one_square_480x270, ChangeSize::OneSquare, Step::Undo, Larger)->Apply(medianOfSteps);
BENCHMARK_CAPTURE(BM_LayoutEdit, rectangle, LayoutEdit::Rectangle)->Apply(medianOfSteps);
BENCHMARK_CAPTURE(BM_LayoutEdit, paste, LayoutEdit::Paste)->Apply(medianOfSteps);
BENCHMARK_CAPTURE(BM_LayoutEdit, cut, LayoutEdit::Cut)->Apply(medianOfSteps);

int main(int argc, char** argv) {
    const int status = runBenchmarksWithTargets(
        argc, argv,
        {{"Edit: placeTile with its network rebuild, full 240 x 135 town", "BM_PlaceTileAndRebuild/town", "", 200.0},
         {"Edit: placeTile with its network rebuild, full 240 x 135 random mix", "BM_PlaceTileAndRebuild/random", "", 200.0},
         {"Edit: placeTile with its network rebuild, every square a path", "BM_PlaceTileAndRebuild/allPath", "", 0.0},
         {"Edit: placeTile with its network rebuild, full 480 x 270 town", "BM_PlaceTileAndRebuild/town_480x270", "", 200.0},
         {"Edit: the same on the 480 x 270 town / on the 240 x 135 town", "BM_PlaceTileAndRebuild/town_480x270",
          "BM_PlaceTileAndRebuild/town", 0.0},
         {"Undo of a one-square edit, full 240 x 135 town", "BM_UndoRedo/undo_one_square", "", 200.0},
         {"Undo of a one-square edit, full 480 x 270 town", "BM_UndoRedo/undo_one_square_480x270", "", 200.0},
         {"Redo of a one-square edit, full 240 x 135 town", "BM_UndoRedo/redo_one_square", "", 200.0},
         {"Undo of a 1,000-square sweep, full 240 x 135 town", "BM_UndoRedo/undo_sweep", "", 5000.0},
         {"Redo of a 1,000-square sweep, full 240 x 135 town", "BM_UndoRedo/redo_sweep", "", 5000.0},
         {"Undo of a load, full 240 x 135 town", "BM_UndoRedo/undo_load", "", 5000.0},
         {"Redo of a load, full 240 x 135 town", "BM_UndoRedo/redo_load", "", 5000.0},
         {"Layout: a rectangle of 80 x 45 Path, full 240 x 135 town", "BM_LayoutEdit/rectangle", "", 5000.0},
         {"Layout: a paste of a 40 x 20 block, full 240 x 135 town", "BM_LayoutEdit/paste", "", 5000.0},
         {"Layout: a cut of the whole full 240 x 135 town, text included", "BM_LayoutEdit/cut", "", 5000.0}});
    const double kilobytes = static_cast<double>(historyBytesOfAThousandEdits()) / 1024.0;
    std::printf("%-62s %11.1f KB %7.1f KB  %s\n", "History: memory of 1,000 one-square edits", kilobytes, 1024.0,
                kilobytes <= 1024.0 ? "met" : "MISSED");
    return status;
}
