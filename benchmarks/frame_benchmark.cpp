// One frame of the real editor (input, update and drawing, frame pacing off) in its real window, for an
// empty town and for a full one doing the same thing, at the 1280 x 720 background and at a 3840 x 2160
// one that the benchmark makes. Run from the repository root, under a display (xvfb-run) whose screen
// holds 3840 x 2160.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/edit_history.h"
#include "app/editor_app.h"
#include "benchmark_targets.h"
#include "support/towns.h"

namespace {


struct BackgroundSize {
    int width;
    int height;
    std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
const BackgroundSize BackgroundSizes[] = {{1280, 720}, {3840, 2160}};

// The editor of the size being measured, with the towns it is measured on, made once per size.
struct Bench {
    BackgroundSize size;
    EditorApp app;
    World emptyTown{0, 0};
    World fullTown{0, 0};
    // Where the sweeps run: a block of single-square track in the middle of the full town, so that
    // every frame of a sweep changes a square there, as painting or erasing a new square does.
    GridPoint sweepCorner;
    int32_t sweepWidth = 0;
    int32_t sweepRows = 0;
};

Bench& bench() {
    static std::optional<Bench> running;
    if (!running) running.emplace();
    return *running;
}

// Starts the real editor with a background of the size. The editor reads its background from
// "resources/" of its working folder, so a larger one is written, next to the real pictures, into a
// scratch folder that becomes the working folder.
void startEditorOfSize(const BackgroundSize& size, const std::filesystem::path& scratch) {
    Bench& b = bench();
    b.size = size;
    Image background = LoadImage("resources/background00.png");
    if (background.width != size.width || background.height != size.height) {
        std::filesystem::create_directories(scratch / "resources");
        for (const auto& entry : std::filesystem::directory_iterator("resources"))
            if (entry.path().filename() != "background00.png")
                std::filesystem::create_symlink(std::filesystem::absolute(entry.path()),
                                                scratch / "resources" / entry.path().filename());
        ImageResizeNN(&background, size.width, size.height);
        ExportImage(background, (scratch / "resources" / "background00.png").c_str());
        std::filesystem::current_path(scratch);
    }
    UnloadImage(background);
    // Run from the repository root: without the background picture there is no editor to measure.
    if (!startEditor(b.app)) std::exit(1);
    SetTargetFPS(0);  // frame pacing off: measure the work, not the wait
    const int32_t rows = b.app.world.rows(), cols = b.app.world.cols();
    b.emptyTown = World(rows, cols);
    b.fullTown = makeFullTown(rows, cols);
    b.sweepCorner = {cols / 4, rows / 3};
    b.sweepWidth = cols / 2;
    b.sweepRows = 4;
    std::vector<GridPoint> sweepBlock;
    for (int32_t row = 0; row < b.sweepRows; ++row)
        for (int32_t col = 0; col < b.sweepWidth; ++col) sweepBlock.push_back({b.sweepCorner.col + col, b.sweepCorner.row + row});
    b.fullTown.placeTiles(sweepBlock, TileType::Track, 0.0f);
}

enum class Town { Empty, Full };

// What the user does in every measured frame.
enum class Doing {
    MouseStill,
    MouseMoving,
    HoldingOverAPath,  // the left button held still over a path square, with the Path tool: no change
    PaintingASweep,    // the left button held with the Path tool, a square further each frame
    ErasingASweep,     // the right button held, a square further each frame
    Clicking,          // a click each frame: a road, a track corner and a building, placed and removed
    PanningAtZoom1_5,  // the middle button held, the mouse moving
    PanningAtZoom3,
    ZoomingANotch,     // a wheel notch each frame, in and out by turns
    UndoingAndRedoing, // after a sweep along the sweep block, Control+Z and Control+Y by turns
};

// The frame's input for the sweep's n-th square: along the rows of the sweep block, one way and back.
Vector2 sweepSquare(const Bench& b, int n) {
    const int32_t lane = (n / b.sweepWidth) % b.sweepRows;
    const int32_t along = n % b.sweepWidth;
    const int32_t col = b.sweepCorner.col + (lane % 2 == 0 ? along : b.sweepWidth - 1 - along);
    return {static_cast<float>(col * TileSize + TileSize / 2),
            static_cast<float>((b.sweepCorner.row + lane) * TileSize + TileSize / 2)};
}

Vector2 centreOfAPathSquare(const World& world) {
    for (int32_t row = 0; row < world.rows(); ++row)
        for (int32_t col = 0; col < world.cols(); ++col)
            if (world.cellAt(col, row).type == TileType::Path)
                return {static_cast<float>(col * TileSize + TileSize / 2), static_cast<float>(row * TileSize + TileSize / 2)};
    return {0.0f, 0.0f};
}

// The clicks, by turns: a road placed and erased, a track corner placed and erased, a house placed
// and removed; in the full town each lands on pieces and buildings that stand there.
FrameInput click(const Bench& b, int n, GridPoint building) {
    FrameInput input;
    const int32_t col = b.app.world.cols() / 2, row = b.app.world.rows() / 2 + 6;
    const auto at = [](int32_t c, int32_t r) {
        return Vector2{static_cast<float>(c * TileSize + TileSize / 2), static_cast<float>(r * TileSize + TileSize / 2)};
    };
    switch (n % 6) {
    case 0: input.digitPressed[3] = true; input.leftPressed = true; input.mousePosition = at(col, row); break;
    case 1: input.digitPressed[3] = true; input.rightPressed = true; input.mousePosition = at(col, row); break;
    case 2: input.digitPressed[5] = true; input.leftPressed = true; input.mousePosition = at(col + 4, row); break;
    case 3: input.digitPressed[2] = true; input.rightPressed = true; input.mousePosition = at(col + 5, row + 1); break;
    case 4: input.digitPressed[7] = true; input.leftPressed = true; input.mousePosition = at(building.col, building.row); break;
    default: input.digitPressed[7] = true; input.rightPressed = true; input.mousePosition = at(building.col, building.row); break;
    }
    input.leftDown = input.leftPressed;
    input.rightDown = input.rightPressed;
    return input;
}

// Turns the wheel over the middle of the window until the zoom is reached from 1, with no frame drawn.
void zoomInBy(EditorApp& app, int notches) {
    FrameInput input;
    input.mousePosition = {static_cast<float>(app.screenWidth / 2), static_cast<float>(app.screenHeight / 2)};
    input.wheelMove = 1.0f;
    for (int i = 0; i < notches; ++i) updateFrame(app, input);
}

void BM_Frame(benchmark::State& state, BackgroundSize size, Town town, Doing doing, bool cache) {
    Bench& b = bench();
    if (b.size.width != size.width || b.size.height != size.height) {
        state.SkipWithError("the editor runs at another size in this pass");
        return;
    }
    EditorApp& app = b.app;
    app.world = town == Town::Full ? b.fullTown : b.emptyTown;
    if (town == Town::Full && roadShapes(app.world) != 16) state.SkipWithError("not every road shape is there");
    app.view = View{};
    app.editor = EditorState{};
    app.editor.showDebug = town == Town::Full;
    app.useSceneCache = cache;
    const uint64_t revisionAtStart = app.world.revision();

    FrameInput input;
    input.dt = 1.0f / 60.0f;
    input.mousePosition = {static_cast<float>(app.screenWidth / 2), static_cast<float>(app.screenHeight / 2)};
    if (doing == Doing::PanningAtZoom1_5) zoomInBy(app, 5);
    if (doing == Doing::PanningAtZoom3) zoomInBy(app, 21);
    if (doing == Doing::ZoomingANotch) zoomInBy(app, 5);
    if (doing == Doing::HoldingOverAPath) {
        input.mousePosition = centreOfAPathSquare(app.world);
        input.leftDown = true;
    }
    if (doing == Doing::UndoingAndRedoing) {
        // One sweep along the first row of the sweep block, released: one change of the history.
        app.history = EditHistory{};
        FrameInput paint;
        paint.leftDown = paint.leftPressed = true;
        for (int n = 0; n < b.sweepWidth; ++n) {
            paint.mousePosition = sweepSquare(b, n);
            updateFrame(app, paint);
            paint.leftPressed = false;
        }
        FrameInput released;
        released.mousePosition = paint.mousePosition;
        updateFrame(app, released);
        if (app.history.undoSteps() != 1) state.SkipWithError("the sweep is not one change");
    }
    GridPoint building{app.world.cols() / 2 - 8, app.world.rows() / 2};
    while (!app.world.canPlaceBuilding(makeBuilding(BuildingType::House, building.col, building.row)))
        building.col = (building.col + 1) % (app.world.cols() - 3);
    // Settle: the first frame on another town or view draws the whole scene, which zooming does in
    // every frame anyway.
    if (doing != Doing::ZoomingANotch) {
        FrameInput settle;
        settle.mousePosition = input.mousePosition;
        updateFrame(app, settle);
        drawFrame(app);
    }

    int frame = 0;
    for (auto _ : state) {
        FrameInput now = input;
        switch (doing) {
        case Doing::MouseStill:
        case Doing::HoldingOverAPath: break;
        case Doing::MouseMoving:
            // Sweeps over the grid and across the toy box.
            now.mousePosition = {static_cast<float>((frame * 7) % app.screenWidth),
                                 static_cast<float>(60 + (frame * 3) % (app.screenHeight - 120))};
            break;
        case Doing::PaintingASweep:
            now.mousePosition = sweepSquare(b, frame);
            now.leftDown = true;
            now.leftPressed = frame == 0;
            break;
        case Doing::ErasingASweep:
            now.mousePosition = sweepSquare(b, frame);
            now.rightDown = true;
            now.rightPressed = frame == 0;
            break;
        case Doing::Clicking: now = click(b, frame, building); break;
        case Doing::PanningAtZoom1_5:
        case Doing::PanningAtZoom3: {
            // Back and forth, so that the view stays over the town.
            const float way = (frame / 10) % 2 == 0 ? 1.0f : -1.0f;
            now.middleDown = true;
            now.mouseDelta = {-7.0f * way, -4.0f * way};
            now.mousePosition = {input.mousePosition.x + now.mouseDelta.x * static_cast<float>(frame % 10),
                                 input.mousePosition.y + now.mouseDelta.y * static_cast<float>(frame % 10)};
            break;
        }
        case Doing::ZoomingANotch: now.wheelMove = frame % 2 == 0 ? 1.0f : -1.0f; break;
        case Doing::UndoingAndRedoing:
            now.leftControlDown = true;
            (frame % 2 == 0 ? now.zPressed : now.yPressed) = true;
            break;
        }
        now.dt = 1.0f / 60.0f;
        updateFrame(app, now);
        drawFrame(app);
        ++frame;
    }
    if (doing == Doing::HoldingOverAPath && app.world.revision() != revisionAtStart)
        state.SkipWithError("holding the button still changed the town");
    app.useSceneCache = true;
}

const char* nameOf(Doing doing) {
    switch (doing) {
    case Doing::MouseStill: return "mouse_still";
    case Doing::MouseMoving: return "mouse_moving";
    case Doing::HoldingOverAPath: return "button_held_over_a_path";
    case Doing::PaintingASweep: return "painting_a_sweep";
    case Doing::ErasingASweep: return "erasing_a_sweep";
    case Doing::Clicking: return "clicks";
    case Doing::PanningAtZoom1_5: return "panning_at_zoom_1.5";
    case Doing::PanningAtZoom3: return "panning_at_zoom_3";
    case Doing::ZoomingANotch: return "a_wheel_notch";
    case Doing::UndoingAndRedoing: return "undo_and_redo";
    }
    return "";
}

std::string benchmarkName(const BackgroundSize& size, Town town, Doing doing, bool cache = true) {
    return "BM_Frame/" + size.name() + "/" + (town == Town::Full ? "full_town/" : "empty_town/") + nameOf(doing) +
           (cache ? "" : "/every_piece_drawn");
}

// Real time: most of a frame's cost lies in the GL driver's threads, not in this one. The larger
// window's frames cost about nine times as much, and those that draw the whole scene (a new view)
// several times more again: they get fewer repetitions, or more time each, so that the benchmark
// script stays within its few minutes while each median still covers many frames.
void registerBenchmarks() {
    const Doing everything[] = {Doing::MouseStill,      Doing::MouseMoving,    Doing::HoldingOverAPath,
                                Doing::PaintingASweep,  Doing::ErasingASweep,  Doing::Clicking,
                                Doing::PanningAtZoom1_5, Doing::PanningAtZoom3, Doing::ZoomingANotch,
                                Doing::UndoingAndRedoing};
    for (const BackgroundSize& size : BackgroundSizes) {
        const bool large = size.width > 1280;
        // At the larger size only the rows of the table run.
        const auto runsAt = [large](Doing doing) {
            return !large || (doing != Doing::MouseStill && doing != Doing::HoldingOverAPath);
        };
        const auto settings = [large](benchmark::internal::Benchmark* benchmark, Doing doing) {
            const bool wholeScene = doing == Doing::PanningAtZoom1_5 || doing == Doing::ZoomingANotch;
            benchmark->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(!large ? 0.15 : wholeScene ? 0.6 : 0.3)
                ->Repetitions(large && !wholeScene ? 3 : 5)
                ->ReportAggregatesOnly(true);
        };
        for (const Doing doing : everything)
            for (const Town town : {Town::Empty, Town::Full}) {
                if (!runsAt(doing) || (doing == Doing::HoldingOverAPath && town == Town::Empty)) continue;
                settings(benchmark::RegisterBenchmark(benchmarkName(size, town, doing).c_str(), BM_Frame, size, town,
                                                      doing, true),
                         doing);
            }
        if (!large)
            settings(benchmark::RegisterBenchmark(benchmarkName(size, Town::Full, Doing::MouseStill, false).c_str(),
                                                  BM_Frame, size, Town::Full, Doing::MouseStill, false),
                     Doing::MouseStill);
    }
}

std::vector<BenchmarkTarget> targetsOf(const BackgroundSize& size) {
    const auto row = [&](const char* what, Doing doing, double limit) {
        return BenchmarkTarget{"Frame " + size.name() + ": " + what + ", full / empty town",
                               benchmarkName(size, Town::Full, doing), benchmarkName(size, Town::Empty, doing), limit};
    };
    const bool large = size.width > 1280;
    std::vector<BenchmarkTarget> targets;
    if (!large) targets.push_back(row("idle, mouse still", Doing::MouseStill, 1.25));
    const std::vector<BenchmarkTarget> table = {
        row("idle, mouse moving", Doing::MouseMoving, 1.25),
        row("painting a Path sweep", Doing::PaintingASweep, 1.25),
        row("erasing a sweep (right button)", Doing::ErasingASweep, 1.25),
        row("clicks placing and removing pieces", Doing::Clicking, 1.25),
        row("panning at zoom 1.5", Doing::PanningAtZoom1_5, 1.25),
        row("panning at zoom 3", Doing::PanningAtZoom3, 1.25),
        row("a wheel notch in and out", Doing::ZoomingANotch, 2.0),
        row("undo and redo of a sweep", Doing::UndoingAndRedoing, 1.25),
    };
    targets.insert(targets.end(), table.begin(), table.end());
    if (large) return targets;
    targets.push_back({"Frame " + size.name() + ": button held still over a path / idle, full town",
                       benchmarkName(size, Town::Full, Doing::HoldingOverAPath),
                       benchmarkName(size, Town::Full, Doing::MouseStill), 1.1});
    targets.push_back({"Frame " + size.name() + ": full town drawn piece by piece / empty town (no cache)",
                           benchmarkName(size, Town::Full, Doing::MouseStill, false),
                           benchmarkName(size, Town::Empty, Doing::MouseStill), 0.0});
    return targets;
}
}  // namespace

int main(int argc, char** argv) {
    registerBenchmarks();
    const std::filesystem::path root = std::filesystem::current_path();
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("brindlewick-frame-benchmark-" + std::to_string(getpid()));
    int status = 0;
    // One window at a time: each size runs its benchmarks in a pass of its own, interleaved within it.
    for (const BackgroundSize& size : BackgroundSizes) {
        std::printf("\n== Background %s\n", size.name().c_str());
        startEditorOfSize(size, scratch);
        std::string filter = "--benchmark_filter=^BM_Frame/" + size.name() + "/";
        std::vector<char*> arguments(argv, argv + argc);
        arguments.insert(arguments.begin() + 1, filter.data());
        status |= runBenchmarksWithTargets(static_cast<int>(arguments.size()), arguments.data(), targetsOf(size));
        shutdownEditor(bench().app);
        std::filesystem::current_path(root);
    }
    std::filesystem::remove_all(scratch);
    return status;
}
