// One frame of the real editor (input, update and drawing, frame pacing off) in its real window, for an
// empty town and for a full one. Run from the repository root, under a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <set>
#include <utility>

#include "app/editor_app.h"
#include "benchmark_targets.h"

namespace {
// Every square painted, with every kind of piece and every road shape, and 100 buildings.
World makeFullTown(int32_t rows, int32_t cols) {
    World world(rows, cols);
    // Along the top, a road piece for each of the sixteen masks: a 4 x 4 block with the road in its
    // middle and, on each side, path squares where the mask joins and track where it does not.
    for (int mask = 0; mask < 16; ++mask) {
        const int32_t left = 4 * (mask % (cols / 4)), top = 4 * (mask / (cols / 4));
        const auto side = [&](uint8_t bit) { return (mask & bit) ? TileType::Path : TileType::Track; };
        for (int k = 1; k <= 2; ++k) {
            world.placeTile(left + k, top, side(North), 0.0f);
            world.placeTile(left + k, top + 3, side(South), 0.0f);
            world.placeTile(left, top + k, side(West), 0.0f);
            world.placeTile(left + 3, top + k, side(East), 0.0f);
        }
        for (const auto& [dx, dy] : {std::pair{0, 0}, {3, 0}, {0, 3}, {3, 3}})
            world.placeTile(left + dx, top + dy, TileType::Track, 0.0f);
        world.placeTile(left + 1, top + 1, TileType::Road, 0.0f);
    }
    std::mt19937 random(2026);
    const TileType kinds[] = {TileType::Path, TileType::Path, TileType::Road, TileType::Road, TileType::Track,
                              TileType::TrackCorner};
    for (int32_t row = 0; row < rows; ++row)
        for (int32_t col = 0; col < cols; ++col) {
            if (world.cellAt(col, row).type != TileType::Empty) continue;
            for (int attempt = 0; attempt < 8; ++attempt) {
                const TileType kind = kinds[random() % 6];
                const int n = tileFootprint(kind);
                bool free = col + n <= cols && row + n <= rows;
                for (int i = 0; free && i < n; ++i)
                    for (int j = 0; free && j < n; ++j) free = world.cellAt(col + j, row + i).type == TileType::Empty;
                if (!free) continue;
                world.placeTile(col, row, kind, 90.0f * static_cast<float>(random() % 4));
                break;
            }
            if (world.cellAt(col, row).type == TileType::Empty) world.placeTile(col, row, TileType::Path, 0.0f);
        }
    for (int placed = 0; placed < 100;)
        placed += world.placeBuilding(static_cast<BuildingType>(1 + random() % 3), static_cast<int32_t>(random() % cols),
                                      static_cast<int32_t>(random() % rows));
    world.rebuildPathNetwork();
    return world;
}

std::set<int> roadMasks(const World& world) {
    std::set<int> masks;
    for (const Cell& cell : world.grid())
        if (cell.type == TileType::Road && cell.isOrigin) masks.insert(cell.mask);
    return masks;
}

EditorApp& editor() {
    static EditorApp app = [] {
        EditorApp started;
        // Run from the repository root: without the background picture there is no editor to measure.
        if (!startEditor(started)) std::exit(1);
        SetTargetFPS(0);  // frame pacing off: measure the work, not the wait
        return started;
    }();
    return app;
}

enum class Town { Empty, Full };
// The mouse: still, sweeping over the grid, or holding the left button (the Path tool) still over a
// square that is already a path, which changes nothing.
enum class Mouse { Still, Moving, HeldOverAPath };

Vector2 centreOfAPathSquare(const World& world) {
    for (int32_t row = 0; row < world.rows; ++row)
        for (int32_t col = 0; col < world.cols; ++col)
            if (world.cellAt(col, row).type == TileType::Path)
                return {static_cast<float>(col * TileSize + TileSize / 2), static_cast<float>(row * TileSize + TileSize / 2)};
    return {0.0f, 0.0f};
}

void BM_Frame(benchmark::State& state, Town town, Mouse mouse, bool cache) {
    EditorApp& app = editor();
    app.world = town == Town::Full ? makeFullTown(app.world.rows, app.world.cols)
                                   : World(app.world.rows, app.world.cols);
    if (town == Town::Full && roadMasks(app.world).size() != 16) state.SkipWithError("not every road shape is there");
    app.editor.showDebug = town == Town::Full;
    app.useSceneCache = cache;
    const uint64_t revisionAtStart = app.world.revision();

    FrameInput input;
    input.dt = 1.0f / 60.0f;
    input.mousePosition = {640.0f, 360.0f};
    if (mouse == Mouse::HeldOverAPath) {
        input.mousePosition = centreOfAPathSquare(app.world);
        input.leftDown = true;
    }
    int frame = 0;
    for (auto _ : state) {
        if (mouse == Mouse::Moving) {
            // Sweeps over the grid and across the toy box.
            const Vector2 next{static_cast<float>((frame * 7) % app.screenWidth),
                               static_cast<float>(60 + (frame * 3) % (app.screenHeight - 120))};
            input.mouseDelta = {next.x - input.mousePosition.x, next.y - input.mousePosition.y};
            input.mousePosition = next;
            ++frame;
        }
        updateFrame(app, input);
        drawFrame(app);
    }
    if (mouse == Mouse::HeldOverAPath && app.world.revision() != revisionAtStart)
        state.SkipWithError("holding the button still changed the town");
    app.useSceneCache = true;
}

// Real time: most of a frame's cost lies in the GL driver's threads, not in this one.
void framesMedian(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5)->Repetitions(7)->ReportAggregatesOnly(true);
}

BENCHMARK_CAPTURE(BM_Frame, empty_town, Town::Empty, Mouse::Still, true)
    ->Apply(framesMedian);
BENCHMARK_CAPTURE(BM_Frame, full_town, Town::Full, Mouse::Still, true)
    ->Apply(framesMedian);
BENCHMARK_CAPTURE(BM_Frame, empty_town_mouse_moving, Town::Empty, Mouse::Moving, true)
    ->Apply(framesMedian);
BENCHMARK_CAPTURE(BM_Frame, full_town_mouse_moving, Town::Full, Mouse::Moving, true)
    ->Apply(framesMedian);
BENCHMARK_CAPTURE(BM_Frame, full_town_button_held_over_a_path, Town::Full, Mouse::HeldOverAPath, true)
    ->Apply(framesMedian);
BENCHMARK_CAPTURE(BM_Frame, full_town_every_piece_drawn, Town::Full, Mouse::Still, false)
    ->Apply(framesMedian);
}  // namespace

int main(int argc, char** argv) {
    const int status = runBenchmarksWithTargets(
        argc, argv,
        {{"Frame: full town, overlay on / empty town", "BM_Frame/full_town", "BM_Frame/empty_town", 1.25},
         {"Frame: full town, mouse moving / empty town, mouse moving", "BM_Frame/full_town_mouse_moving",
          "BM_Frame/empty_town_mouse_moving", 1.25},
         {"Frame: full town, mouse moving / empty town, mouse still", "BM_Frame/full_town_mouse_moving",
          "BM_Frame/empty_town", 0.0},
         {"Frame: full town, button held still over a path / full town", "BM_Frame/full_town_button_held_over_a_path",
          "BM_Frame/full_town", 1.1},
         {"Frame: full town drawn piece by piece / empty town (no cache)", "BM_Frame/full_town_every_piece_drawn",
          "BM_Frame/empty_town", 0.0}});
    shutdownEditor(editor());
    return status;
}
