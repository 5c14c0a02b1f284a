// The cost of one edit on a full-size world: placeTile, then rebuildPathNetwork, as the editing
// controls do when the user paints a square; and of undoing and redoing changes of every size, path
// network rebuild included, with the memory the history keeps for them. The worlds are 240 x 135
// squares, the size of the largest background picture.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/edit_history.h"
#include "benchmark_targets.h"
#include "persistence/world_file.h"
#include "world/world.h"

namespace {
constexpr int32_t Rows = 135;
constexpr int32_t Cols = 240;
constexpr TileType Unknown{7};

enum class Layout { Town, Random, AllPath };

// Streets of path squares around 6 x 6 blocks (about a third of the squares), the blocks filled
// with roads, track, track corners, a few paths and squares of a kind the editor does not know.
World townWorld() {
    World world(Rows, Cols);
    std::mt19937 random(2024);
    for (int32_t row = 0; row < Rows; ++row)
        for (int32_t col = 0; col < Cols; ++col)
            if (row % 6 == 0 || col % 6 == 0) world.placeTile(col, row, TileType::Path, 0);
    const std::array<TileType, 8> fill{TileType::Road, TileType::Road,  TileType::Road,        TileType::Track,
                                       TileType::Path, TileType::Empty, TileType::TrackCorner, Unknown};
    std::uniform_int_distribution<int> pick(0, static_cast<int>(fill.size()) - 1);
    std::uniform_int_distribution<int32_t> inside(1, 5);
    for (int32_t blockRow = 0; blockRow < Rows; blockRow += 6) {
        for (int32_t blockCol = 0; blockCol < Cols; blockCol += 6) {
            for (int piece = 0; piece < 5; ++piece) {
                const TileType kind = fill[pick(random)];
                const int32_t col = blockCol + inside(random);
                const int32_t row = blockRow + inside(random);
                const int n = tileFootprint(kind);
                // Keep the streets whole: a piece stays inside its block.
                if (col % 6 + n > 6 || row % 6 + n > 6 || world.cellAt(col, row).type != TileType::Empty) continue;
                world.placeTile(col, row, kind, 90.0f * static_cast<float>(piece % 4));
            }
        }
    }
    return world;
}

// Every square painted at random, about half of them path squares: the most nodes and the
// least predictable neighbourhoods a painted world gives.
World randomWorld() {
    World world(Rows, Cols);
    std::mt19937 random(99);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int32_t row = 0; row < Rows; ++row) {
        for (int32_t col = 0; col < Cols; ++col) {
            if (world.cellAt(col, row).type != TileType::Empty) continue;
            const int p = percent(random);
            // Weighted by the squares each kind covers, about half of all squares end up path.
            const TileType kind = p < 74   ? TileType::Path
                                  : p < 83 ? TileType::Road
                                  : p < 88 ? TileType::Track
                                  : p < 90 ? TileType::TrackCorner
                                  : p < 93 ? Unknown
                                           : TileType::Empty;
            world.placeTile(col, row, kind, 0);
        }
    }
    return world;
}

World allPathWorld() {
    World world(Rows, Cols);
    for (int32_t row = 0; row < Rows; ++row)
        for (int32_t col = 0; col < Cols; ++col) world.placeTile(col, row, TileType::Path, 0);
    return world;
}

World makeWorld(Layout layout) {
    switch (layout) {
    case Layout::Town: return townWorld();
    case Layout::Random: return randomWorld();
    case Layout::AllPath: return allPathWorld();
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
std::vector<Edit> makeEdits() {
    std::mt19937 random(5);
    const std::array<TileType, 10> kinds{TileType::Path,  TileType::Path,  TileType::Path,        TileType::Road,
                                         TileType::Road,  TileType::Empty, TileType::Empty,       TileType::Track,
                                         TileType::TrackCorner, Unknown};
    std::uniform_int_distribution<std::size_t> pickKind(0, kinds.size() - 1);
    std::uniform_int_distribution<int32_t> col(0, Cols - 1), row(0, Rows - 1), quarter(0, 3);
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

void BM_PlaceTileAndRebuild(benchmark::State& state, Layout layout) {
    const World original = makeWorld(layout);
    const std::vector<Edit> edits = makeEdits();
    World world = original;
    world.rebuildPathNetwork();
    addWorldCounters(state, world);
    std::size_t next = 0;
    for (auto _ : state) {
        const Edit& edit = edits[next % edits.size()];
        world.placeTile(edit.col, edit.row, edit.kind, edit.rotation);
        world.rebuildPathNetwork();
        benchmark::DoNotOptimize(world.grid().data());
        benchmark::DoNotOptimize(world.pathNetwork.nodes.data());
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

// Undo and redo of the change in turn, each followed by the path network's rebuild as the controls
// do; the step measured is timed by hand, the other one only puts the town back.
void BM_UndoRedo(benchmark::State& state, ChangeSize size, Step measured) {
    World world = makeWorld(Layout::Random);
    const TownChange change = makeChange(world, size);
    world.rebuildPathNetwork();
    state.counters["squares"] = static_cast<double>(change.squares.size());
    for (auto _ : state) {
        for (const Step step : {Step::Undo, Step::Redo}) {
            const auto start = std::chrono::steady_clock::now();
            if (step == Step::Undo)
                world.undoChange(change);
            else
                world.redoChange(change);
            world.rebuildPathNetwork();
            const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
            if (step == measured) state.SetIterationTime(taken.count());
        }
        benchmark::DoNotOptimize(world.pathNetwork.nodes.data());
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

void medianOfTen(benchmark::internal::Benchmark* benchmark) {
    benchmark->MinTime(0.2)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
}

// Each iteration does both steps and times one, so shorter runs keep the whole benchmark quick.
void medianOfSteps(benchmark::internal::Benchmark* benchmark) {
    benchmark->UseManualTime()->MinTime(0.1)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
}
}  // namespace

BENCHMARK_CAPTURE(BM_PlaceTileAndRebuild, town, Layout::Town)->Apply(medianOfTen);
BENCHMARK_CAPTURE(BM_PlaceTileAndRebuild, random, Layout::Random)->Apply(medianOfTen);
BENCHMARK_CAPTURE(BM_PlaceTileAndRebuild, allPath, Layout::AllPath)->Apply(medianOfTen);
BENCHMARK_CAPTURE(BM_UndoRedo, undo_one_square, ChangeSize::OneSquare, Step::Undo)->Apply(medianOfSteps);
BENCHMARK_CAPTURE(BM_UndoRedo, redo_one_square, ChangeSize::OneSquare, Step::Redo)->Apply(medianOfSteps);
BENCHMARK_CAPTURE(BM_UndoRedo, undo_sweep, ChangeSize::Sweep, Step::Undo)->Apply(medianOfSteps);
BENCHMARK_CAPTURE(BM_UndoRedo, redo_sweep, ChangeSize::Sweep, Step::Redo)->Apply(medianOfSteps);
BENCHMARK_CAPTURE(BM_UndoRedo, undo_load, ChangeSize::Load, Step::Undo)->Apply(medianOfSteps);
BENCHMARK_CAPTURE(BM_UndoRedo, redo_load, ChangeSize::Load, Step::Redo)->Apply(medianOfSteps);

int main(int argc, char** argv) {
    const int status = runBenchmarksWithTargets(
        argc, argv,
        {{"Edit: placeTile + rebuildPathNetwork, full 240 x 135 town", "BM_PlaceTileAndRebuild/town", "", 200.0},
         {"Edit: placeTile + rebuildPathNetwork, full 240 x 135 random mix", "BM_PlaceTileAndRebuild/random", "", 200.0},
         {"Edit: placeTile + rebuildPathNetwork, every square a path", "BM_PlaceTileAndRebuild/allPath", "", 0.0},
         {"Undo of a one-square edit, full 240 x 135 town", "BM_UndoRedo/undo_one_square", "", 200.0},
         {"Redo of a one-square edit, full 240 x 135 town", "BM_UndoRedo/redo_one_square", "", 200.0},
         {"Undo of a 1,000-square sweep, full 240 x 135 town", "BM_UndoRedo/undo_sweep", "", 5000.0},
         {"Redo of a 1,000-square sweep, full 240 x 135 town", "BM_UndoRedo/redo_sweep", "", 5000.0},
         {"Undo of a load, full 240 x 135 town", "BM_UndoRedo/undo_load", "", 5000.0},
         {"Redo of a load, full 240 x 135 town", "BM_UndoRedo/redo_load", "", 5000.0}});
    const double kilobytes = static_cast<double>(historyBytesOfAThousandEdits()) / 1024.0;
    std::printf("%-62s %11.1f KB %7.1f KB  %s\n", "History: memory of 1,000 one-square edits", kilobytes, 1024.0,
                kilobytes <= 1024.0 ? "met" : "MISSED");
    return status;
}
