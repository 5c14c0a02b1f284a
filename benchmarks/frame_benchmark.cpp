// One frame of the real editor (input, update and drawing, frame pacing off) in its real window, for a
// full town against an empty town doing the same thing, at the 1280 x 720 background and at a 3840 x
// 2160 one that the benchmark makes; and the 1280 x 720 background at scale 2, in a 2560 x 1440
// window, against the same frame at scale 1. Run from the repository root, under a display
// (xvfb-run) whose screen holds 3840 x 2160.
//
// Each row is measured in pairs: a frame of the editor being measured, then a frame of the editor it
// is compared with (the other way round every second pair), each timed alone and waited for to the
// end of its drawing. The row's figure is the median of the pairs' ratios. Other work on the machine
// slows both frames of a pair alike, so the figure holds on a busy machine where two separate runs'
// medians would not.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/files/edit_history.h"
#include "app/shell/editor_app.h"
#include "benchmark_targets.h"
#include "scene/scene_drawing.h"
#include "support/towns.h"

namespace {
struct BackgroundSize {
    int width;
    int height;
    int scale = 1;  // the window's: its size is the background's times this
    std::string name() const {
        return std::to_string(width) + "x" + std::to_string(height) + (scale > 1 ? "_at_" + std::to_string(scale) + "x" : "");
    }
};
const BackgroundSize BackgroundSizes[] = {{1280, 720}, {3840, 2160}, {1280, 720, 2}};

// The empty town; the full one (every square painted, every kind of piece and every road shape, 100
// buildings); and the living one, as full, whose houses, shops, roads and track come alive at play.
enum class Town { Empty, Full, Living };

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
    Pasting,           // a 40 x 20 block of the full town in hand, placed by a left press each frame, each
                       // time a place further
};

// How one side of a pair is drawn: the editor's frame through its scene cache, or every layer of the
// scene drawn directly, piece by piece.
enum class Drawing { Cached, EveryPiece };

// One side of a pair: an editor of its own (its own scene cache), on a town, doing something, with the
// town at play or not.
struct Side {
    Town town;
    Doing doing;
    Drawing drawing = Drawing::Cached;
    bool playing = false;
    int scale = 1;  // the window's scale: the window is resized to the picture's size times this for its frames
};

// The seed every playing town starts from, and how long it plays before it is measured, so that its
// walkers are out on their ways.
constexpr uint64_t PlaySeed = 2026;
constexpr int PlayFramesBefore = 600;

// Where the sweeps run in a town: a block of single-square track, so that every frame of a sweep
// changes a square there, as painting or erasing a new square does.
struct SweepBlock {
    GridPoint corner;
    int32_t width = 0;
    int32_t rows = 0;
};

// The towns of one background size, made once.
struct Towns {
    World empty{0, 0};
    World full{0, 0};
    World living{0, 0};
    SweepBlock fullSweep;    // in the middle of the full town (and the same squares of the empty one)
    SweepBlock livingSweep;  // in the living town's yard, which nothing that plays depends on
    // What the pastes place: 40 x 20 squares of the full town, roads, track and buildings among them.
    TownBlock block;

    const World& of(Town town) const { return town == Town::Full ? full : town == Town::Living ? living : empty; }
    const SweepBlock& sweepOf(Town town) const { return town == Town::Living ? livingSweep : fullSweep; }
};

Towns makeTowns(int32_t rows, int32_t cols) {
    Towns towns;
    towns.empty = World(rows, cols);
    towns.full = makeFullTown(rows, cols);
    towns.living = makeLivingTown(rows, cols);
    towns.fullSweep = {{cols / 4, rows / 3}, cols / 2, 4};
    towns.livingSweep = {{cols / 4, livingTownYardRow(rows)}, cols / 2, 4};
    const auto lay = [](World& world, const SweepBlock& block) {
        std::vector<GridPoint> squares;
        for (int32_t row = 0; row < block.rows; ++row)
            for (int32_t col = 0; col < block.width; ++col) squares.push_back({block.corner.col + col, block.corner.row + row});
        world.placeTiles(squares, TileType::Track, 0.0f);
    };
    lay(towns.full, towns.fullSweep);
    lay(towns.living, towns.livingSweep);
    towns.block = TownBlock{towns.full.copyBlock(cols / 4, rows / 2, 40, 20)};
    return towns;
}

// The window and the two editors of the size being measured.
struct Bench {
    BackgroundSize size{0, 0};
    Towns towns;
    EditorApp measured;
    EditorApp reference;
};

Bench& bench() {
    static std::unique_ptr<Bench> running = std::make_unique<Bench>();
    return *running;
}

// Starts the real editor with a background of the size, and a second editor in the same window. The
// editor reads its background from "resources/" of its working folder, so a larger one is written,
// next to the real pictures, into a scratch folder that becomes the working folder.
void startEditorsOfSize(const BackgroundSize& size, const std::filesystem::path& scratch) {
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
    // Run from the repository root: without the background picture there is no editor to measure.
    if (!startEditor(b.measured, {}, size.scale)) std::exit(1);
    SetTargetFPS(0);  // frame pacing off: measure the work, not the wait
    loadEditorPictures(b.reference, background);
    b.reference.editor.toybox = makeToybox(size.width, size.height);
    UnloadImage(background);
    b.towns = makeTowns(b.measured.editor.town.world().rows(), b.measured.editor.town.world().cols());
}

void stopEditors() {
    Bench& b = bench();
    unloadEditorPictures(b.reference);
    shutdownEditor(b.measured);
}

Vector2 centreOf(int32_t col, int32_t row) {
    return {static_cast<float>(col * TileSize + TileSize / 2), static_cast<float>(row * TileSize + TileSize / 2)};
}

// The frame's input for the sweep's n-th square: along the rows of the sweep block, one way and back.
Vector2 sweepSquare(const SweepBlock& block, int n) {
    const int32_t lane = (n / block.width) % block.rows;
    const int32_t along = n % block.width;
    const int32_t col = block.corner.col + (lane % 2 == 0 ? along : block.width - 1 - along);
    return centreOf(col, block.corner.row + lane);
}

Vector2 centreOfAPathSquare(const World& world) {
    for (int32_t row = 0; row < world.rows(); ++row)
        for (int32_t col = 0; col < world.cols(); ++col)
            if (world.cellAt(col, row).type == TileType::Path) return centreOf(col, row);
    return {0.0f, 0.0f};
}

// Turns the wheel over the middle of the window until the zoom is reached from 1, with no frame drawn.
void zoomInBy(EditorApp& app, int notches) {
    FrameInput input;
    input.mousePosition = {static_cast<float>(app.screenWidth / 2), static_cast<float>(app.screenHeight / 2)};
    input.wheelMove = 1.0f;
    for (int i = 0; i < notches; ++i) updateFrame(app, input);
}

// An editor doing one thing, frame after frame.
class Run {
public:
    Run(EditorApp& app, const Towns& towns, const Side& side) : app_(app), towns_(towns), side_(side) {
        const ToyboxPictures toyboxPictures = app.editor.toyboxPictures;
        const PixelSize picture = app.editor.picture;
        app.editor = Editor{};
        app.editor.toyboxPictures = toyboxPictures;
        app.editor.picture = picture;
        app.editor.town = TownDocument(towns.of(side.town), TownFiles{});
        app.editor.showPathNetwork = side.town != Town::Empty;
        app.editor.toybox = makeToybox(app.screenWidth, app.screenHeight);
        app.editor.simulation = Simulation(PlaySeed);
        app.editor.playing = side.playing;
        if (side.playing) {
            FrameInput playing;
            playing.dt = 1.0f / 60.0f;
            playing.mousePosition = {static_cast<float>(app.screenWidth / 2), static_cast<float>(app.screenHeight / 2)};
            for (int i = 0; i < PlayFramesBefore; ++i) updateFrame(app, playing);
        }
        start_.dt = 1.0f / 60.0f;
        start_.mousePosition = {static_cast<float>(app.screenWidth / 2), static_cast<float>(app.screenHeight / 2)};
        if (side.doing == Doing::PanningAtZoom1_5 || side.doing == Doing::ZoomingANotch) zoomInBy(app, 5);
        if (side.doing == Doing::PanningAtZoom3) zoomInBy(app, 21);
        if (side.doing == Doing::HoldingOverAPath) {
            start_.mousePosition = centreOfAPathSquare(app.editor.town.world());
            start_.leftDown = true;
        }
        if (side.doing == Doing::UndoingAndRedoing) sweepOnce();
        if (side.doing == Doing::Pasting) app.editor.mode = modes::HoldingBlock{towns.block};
        // Where the clicks place and remove a house: the first free place from the middle on.
        building_ = {app.editor.town.world().cols() / 2 - 8, app.editor.town.world().rows() / 2};
        for (int32_t tried = 0; tried < app.editor.town.world().rows() * app.editor.town.world().cols() &&
                                !app.editor.town.world().canPlaceBuilding(makeBuilding(BuildingType::House, building_.col, building_.row));
             ++tried) {
            building_.col = (building_.col + 1) % (app.editor.town.world().cols() - 3);
            if (building_.col == 0) building_.row = (building_.row + 1) % (app.editor.town.world().rows() - 3);
        }
        // Settle: the first frame on another town or view draws the whole scene, which zooming does in
        // every frame anyway.
        if (side.doing != Doing::ZoomingANotch) {
            FrameInput settle;
            settle.mousePosition = start_.mousePosition;
            updateFrame(app, settle);
            draw();
        }
        revisionAtStart_ = app.editor.town.world().revision();
    }

    // One frame, from the input to the end of its drawing; its real time in seconds.
    double frame() {
        showAtScale();
        const auto start = std::chrono::steady_clock::now();
        updateFrame(app_, nextInput());
        draw();
        // The renderer works in threads of its own: a frame counts until its drawing is done.
        glFinish();
        ++frame_;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // Why the frames do not measure what they should, or nothing.
    const char* fault() const {
        if (side_.town != Town::Empty && roadShapes(towns_.of(side_.town)) != 16) return "not every road shape is there";
        if (side_.doing == Doing::HoldingOverAPath && app_.editor.town.world().revision() != revisionAtStart_)
            return "holding the button still changed the town";
        if (side_.doing == Doing::UndoingAndRedoing && app_.editor.town.history().undoSteps() + app_.editor.town.history().redoSteps() != 1)
            return "the sweep is not one change";
        if (side_.playing && side_.town == Town::Living &&
            (app_.editor.simulation.walkersOut() < 200 || app_.editor.simulation.cars() < 50 || app_.editor.simulation.trains() < 2))
            return "the playing town has fewer than 200 walkers out, 50 cars or 2 trains";
        if (side_.doing == Doing::Pasting && (app_.editor.town.world().revision() == revisionAtStart_ || blockInHand(app_.editor.mode) == nullptr))
            return "the pastes placed nothing";
        return nullptr;
    }

private:
    PixelSize windowOfScale() const { return {app_.screenWidth * side_.scale, app_.screenHeight * side_.scale}; }

    // The window at the side's scale. A new size reaches the renderer a frame or two later, and the
    // first frame of the side after it draws its whole picture again: neither is timed.
    void showAtScale() {
        const PixelSize window = windowOfScale();
        if (GetRenderWidth() == window.width && GetRenderHeight() == window.height) return;
        SetWindowSize(window.width, window.height);
        for (int i = 0; i < 20 && (GetRenderWidth() != window.width || GetRenderHeight() != window.height); ++i) {
            BeginDrawing();
            EndDrawing();
        }
        updateFrame(app_, nextInput());
        draw();
        ++frame_;
    }

    // The input as the window reports it at the side's scale: the mouse in the middle of the block of
    // window pixels that shows the picture's pixel.
    FrameInput inWindow(FrameInput input) const {
        const float scale = static_cast<float>(side_.scale);
        const float middle = static_cast<float>(side_.scale / 2);
        input.window = windowOfScale();
        input.mousePosition = {input.mousePosition.x * scale + middle, input.mousePosition.y * scale + middle};
        input.mouseDelta = {input.mouseDelta.x * scale, input.mouseDelta.y * scale};
        return input;
    }

    void draw() {
        if (side_.drawing == Drawing::Cached) {
            drawFrame(app_);
            return;
        }
        BeginDrawing();
        drawScene(app_.editor.town.world(), app_.editor.view, app_.backgroundTexture, app_.tileTextures, app_.buildingTextures,
                  app_.editor.showPathNetwork);
        drawOverScene(app_);
        EndDrawing();
    }

    // One sweep along the first row of the sweep block, released: one change of the history.
    void sweepOnce() {
        FrameInput paint;
        paint.leftDown = paint.leftPressed = true;
        for (int n = 0; n < towns_.sweepOf(side_.town).width; ++n) {
            paint.mousePosition = sweepSquare(towns_.sweepOf(side_.town), n);
            updateFrame(app_, paint);
            paint.leftPressed = false;
        }
        FrameInput released;
        released.mousePosition = paint.mousePosition;
        updateFrame(app_, released);
    }

    // The clicks, by turns: a road placed and erased, a track corner placed and erased, a house placed
    // and removed; in the full town each lands on pieces and buildings that stand there.
    FrameInput click() const {
        FrameInput input;
        const int32_t col = app_.editor.town.world().cols() / 2, row = app_.editor.town.world().rows() / 2 + 6;
        switch (frame_ % 6) {
        case 0: input.digitPressed[3] = input.leftPressed = true; input.mousePosition = centreOf(col, row); break;
        case 1: input.digitPressed[3] = input.rightPressed = true; input.mousePosition = centreOf(col, row); break;
        case 2: input.digitPressed[5] = input.leftPressed = true; input.mousePosition = centreOf(col + 4, row); break;
        case 3: input.digitPressed[2] = input.rightPressed = true; input.mousePosition = centreOf(col + 5, row + 1); break;
        case 4: input.digitPressed[7] = input.leftPressed = true; input.mousePosition = centreOf(building_.col, building_.row); break;
        default: input.digitPressed[7] = input.rightPressed = true; input.mousePosition = centreOf(building_.col, building_.row); break;
        }
        input.leftDown = input.leftPressed;
        input.rightDown = input.rightPressed;
        return input;
    }

    FrameInput nextInput() const {
        FrameInput now = start_;
        switch (side_.doing) {
        case Doing::MouseStill:
        case Doing::HoldingOverAPath: break;
        case Doing::MouseMoving:
            // Sweeps over the grid and across the toy box.
            now.mousePosition = {static_cast<float>((frame_ * 7) % app_.screenWidth),
                                 static_cast<float>(60 + (frame_ * 3) % (app_.screenHeight - 120))};
            break;
        case Doing::PaintingASweep:
            now.mousePosition = sweepSquare(towns_.sweepOf(side_.town), frame_);
            now.leftDown = true;
            now.leftPressed = frame_ == 0;
            break;
        case Doing::ErasingASweep:
            now.mousePosition = sweepSquare(towns_.sweepOf(side_.town), frame_);
            now.rightDown = true;
            now.rightPressed = frame_ == 0;
            break;
        case Doing::Clicking: now = click(); break;
        case Doing::PanningAtZoom1_5:
        case Doing::PanningAtZoom3: {
            // Back and forth, so that the view stays over the town.
            const float way = (frame_ / 10) % 2 == 0 ? 1.0f : -1.0f;
            now.middleDown = true;
            now.mouseDelta = {-7.0f * way, -4.0f * way};
            now.mousePosition = {start_.mousePosition.x + now.mouseDelta.x * static_cast<float>(frame_ % 10),
                                 start_.mousePosition.y + now.mouseDelta.y * static_cast<float>(frame_ % 10)};
            break;
        }
        case Doing::ZoomingANotch: now.wheelMove = frame_ % 2 == 0 ? 1.0f : -1.0f; break;
        case Doing::UndoingAndRedoing:
            now.leftControlDown = true;
            (frame_ % 2 == 0 ? now.zPressed : now.yPressed) = true;
            break;
        case Doing::Pasting: {
            // Over the whole grid left of the toy box, the block wholly on it.
            const int32_t cols = app_.editor.town.world().cols() - towns_.block.town.cols();
            const int32_t rows = app_.editor.town.world().rows() - towns_.block.town.rows();
            now.mousePosition = centreOf((frame_ * 7) % cols, (frame_ * 3) % rows);
            now.leftPressed = now.leftDown = true;
            break;
        }
        }
        now.dt = 1.0f / 60.0f;
        return inWindow(now);
    }

    EditorApp& app_;
    const Towns& towns_;
    Side side_;
    FrameInput start_;
    GridPoint building_;
    int frame_ = 0;
    uint64_t revisionAtStart_ = 0;
};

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
    case Doing::Pasting: return "a_paste";
    }
    return "";
}

// A row of the table: the sides of its pairs and its limit.
struct Row {
    std::string description;
    std::string name;
    Side measured;
    Side reference;
    double limit;  // 0: printed for comparison only
};

// A full town against an empty one doing the same.
Row fullAgainstEmpty(const char* description, Doing doing, double limit) {
    return {description, std::string(nameOf(doing)), {Town::Full, doing}, {Town::Empty, doing}, limit};
}

std::vector<Row> rowsOf(const BackgroundSize& size) {
    // The scale's own rows: each frame at 2x, in a 2560 x 1440 window, against the same frame at 1x in
    // a window of the picture's size, the window resized between the two.
    if (size.scale > 1) {
        const auto atScale = [&](Side side, int scale) {
            side.scale = scale;
            return side;
        };
        const auto scaleRow = [&](const char* description, const char* name, Side side) {
            return Row{description, name, atScale(side, size.scale), atScale(side, 1), 1.5};
        };
        return {scaleRow("idle, full town, at 2x / at 1x", "idle_at_2x", {Town::Full, Doing::MouseStill}),
                scaleRow("painting a Path sweep, full town, at 2x / at 1x", "painting_a_sweep_at_2x",
                         {Town::Full, Doing::PaintingASweep}),
                scaleRow("the living town at play, at 2x / at 1x", "playing_at_2x",
                         {Town::Living, Doing::MouseStill, Drawing::Cached, true})};
    }
    const bool large = size.width > 1280;
    std::vector<Row> rows;
    if (!large) rows.push_back(fullAgainstEmpty("idle, mouse still", Doing::MouseStill, 1.25));
    rows.push_back(fullAgainstEmpty("idle, mouse moving", Doing::MouseMoving, 1.25));
    rows.push_back(fullAgainstEmpty("painting a Path sweep", Doing::PaintingASweep, 1.25));
    rows.push_back(fullAgainstEmpty("erasing a sweep (right button)", Doing::ErasingASweep, 1.25));
    rows.push_back(fullAgainstEmpty("clicks placing and removing pieces", Doing::Clicking, 1.25));
    // The picture cannot move exactly at zoom 1.5, so every pan frame there draws the whole scene, as
    // a wheel notch does: the same limit.
    rows.push_back(fullAgainstEmpty("panning at zoom 1.5 (whole redraws)", Doing::PanningAtZoom1_5, 2.0));
    rows.push_back(fullAgainstEmpty("panning at zoom 3", Doing::PanningAtZoom3, 1.25));
    rows.push_back(fullAgainstEmpty("a wheel notch in and out (whole redraws)", Doing::ZoomingANotch, 2.0));
    rows.push_back(fullAgainstEmpty("undo and redo of a sweep", Doing::UndoingAndRedoing, 1.25));
    rows.push_back(fullAgainstEmpty("a paste frame / the empty town (40 x 20 block)", Doing::Pasting, 1.25));
    // The living town: at least 200 walkers out, 50 cars and 2 trains (Run checks).
    rows.push_back({"the living town at play / the same town at rest, idle", "playing_idle",
                    {Town::Living, Doing::MouseStill, Drawing::Cached, true},
                    {Town::Living, Doing::MouseStill, Drawing::Cached, false}, 1.25});
    rows.push_back({"painting a sweep, living town at play / at rest", "playing_painting_a_sweep",
                    {Town::Living, Doing::PaintingASweep, Drawing::Cached, true},
                    {Town::Living, Doing::PaintingASweep, Drawing::Cached, false}, 1.25});
    if (large) return rows;
    rows.push_back({"button held still over a path / idle, both full", "button_held_over_a_path",
                    {Town::Full, Doing::HoldingOverAPath}, {Town::Full, Doing::MouseStill}, 1.1});
    rows.push_back({"full town drawn piece by piece, no cache / empty town", "every_piece_drawn",
                    {Town::Full, Doing::MouseStill, Drawing::EveryPiece}, {Town::Empty, Doing::MouseStill}, 0.0});
    return rows;
}

std::string benchmarkName(const BackgroundSize& size, const Row& row) {
    return "BM_FramePairs/" + size.name() + "/" + row.name;
}

// Pairs of frames, each pair one of the measured side and one of the reference, in turns first; the
// median of the pairs' ratios is the row's figure ("ratio"). The benchmark's own time is that of the
// pairs.
void BM_FramePairs(benchmark::State& state, BackgroundSize size, Row row) {
    Bench& b = bench();
    if (b.size.width != size.width || b.size.height != size.height || b.size.scale != size.scale) {
        state.SkipWithError("the editor runs at another size in this pass");
        return;
    }
    Run measured(b.measured, b.towns, row.measured);
    Run reference(b.reference, b.towns, row.reference);
    std::vector<double> ratios;
    for (auto _ : state) {
        const bool measuredFirst = ratios.size() % 2 == 0;
        const double first = measuredFirst ? measured.frame() : reference.frame();
        const double second = measuredFirst ? reference.frame() : measured.frame();
        ratios.push_back(measuredFirst ? first / second : second / first);
    }
    for (const char* fault : {measured.fault(), reference.fault()})
        if (fault) state.SkipWithError(fault);
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2), ratios.end());
    state.counters["ratio"] = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
}

// One step of the town at play alone, with 10,000 movers or more on the living town of the size: the
// figure ("of_1ms") is the median step in milliseconds, whose limit is 1.
void BM_SimulationStep(benchmark::State& state, BackgroundSize size) {
    const World town = makeLivingTown(size.height / TileSize, size.width / TileSize);
    // More residents than a house has, to reach the movers measured on this town.
    Simulation simulation(PlaySeed, SimulationSettings{.walkersPerHouse = 9});
    for (int frame = 0; frame < PlayFramesBefore; ++frame) simulation.step(town, 1.0f / 60.0f);
    std::vector<double> steps;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        simulation.step(town, 1.0f / 60.0f);
        steps.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(simulation.movers().data());
    }
    if (simulation.movers().size() < 10000) state.SkipWithError("fewer than 10,000 movers");
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2), steps.end());
    state.counters["movers"] = static_cast<double>(simulation.movers().size());
    state.counters["of_1ms"] = steps.empty() ? 0.0 : steps[steps.size() / 2];
}

// One step of the living town at play, with its movers gathered, on the grid of a 3840 x 2160
// background (240 x 135 squares) or of a 7680 x 4320 one (480 x 270, four times the squares): the
// simulation alone, as frames at that size are not measured. Its time is the median step's.
// With an edit, each step follows a square of the yard painted with Path and back with Track, and
// catches up with the changed town first.
void BM_LivingTownStep(benchmark::State& state, int32_t rows, int32_t cols, bool afterAnEdit) {
    World town = makeLivingTown(rows, cols);
    Simulation simulation(PlaySeed);
    for (int frame = 0; frame < PlayFramesBefore; ++frame) simulation.step(town, 1.0f / 60.0f);
    const GridPoint square{cols / 2, livingTownYardRow(rows) + 1};
    for (auto _ : state) {
        if (afterAnEdit) {
            const bool path = town.cellAt(square.col, square.row).type == TileType::Path;
            town.placeTile(square.col, square.row, path ? TileType::Track : TileType::Path, 0.0f);
        }
        const auto start = std::chrono::steady_clock::now();
        simulation.step(town, 1.0f / 60.0f);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(simulation.movers().data());
    }
    state.counters["movers"] = static_cast<double>(simulation.movers().size());
}

// Real time: most of a frame's cost lies in the GL driver's threads, not in this one. Pairs of the
// larger window cost about nine times as much, and those that draw the whole scene (a new view)
// several times more again, as do pastes, whose town grows fuller with every one: they get fewer, so
// that the benchmark script stays within its few minutes while each median still covers many pairs.
void registerBenchmarks() {
    for (const BackgroundSize& size : BackgroundSizes) {
        const bool large = size.width > 1280;
        if (large) {
            benchmark::RegisterBenchmark(("BM_SimulationStep/" + size.name()).c_str(), BM_SimulationStep, size)
                ->Unit(benchmark::kMicrosecond)
                ->Iterations(300)
                ->Repetitions(1);
            for (const bool afterAnEdit : {false, true})
                for (const auto& [rows, cols] : {std::pair{135, 240}, std::pair{270, 480}})
                    benchmark::RegisterBenchmark(("BM_LivingTownStep/" + size.name() + "/" + std::to_string(cols) + "x" +
                                                  std::to_string(rows) + (afterAnEdit ? "/after_an_edit" : "")).c_str(),
                                                 BM_LivingTownStep, rows, cols, afterAnEdit)
                        ->Unit(benchmark::kMicrosecond)
                        ->UseManualTime()
                        ->Iterations(afterAnEdit ? 60 : 300)
                        ->Repetitions(afterAnEdit ? 3 : 5)
                        ->ReportAggregatesOnly(true);
        }
        for (const Row& row : rowsOf(size)) {
            // Whole redraws vary most from frame to frame, so their medians take more pairs; the town
            // drawn piece by piece is for comparison only and takes few, being slow.
            const bool comparisonOnly = row.measured.drawing == Drawing::EveryPiece;
            const bool wholeScene =
                row.measured.doing == Doing::PanningAtZoom1_5 || row.measured.doing == Doing::ZoomingANotch;
            // Pairs at two scales resize the window twice each, with a frame of each side untimed.
            const int pairs = size.scale > 1 ? 16
                              : !large       ? (comparisonOnly ? 24 : wholeScene ? 56 : 40)
                                             : (comparisonOnly ? 8 : wholeScene ? 12 : 24);
            benchmark::RegisterBenchmark(benchmarkName(size, row).c_str(), BM_FramePairs, size, row)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(pairs)
                ->Repetitions(1);
        }
    }
}

std::vector<BenchmarkTarget> targetsOf(const BackgroundSize& size) {
    std::vector<BenchmarkTarget> targets;
    for (const Row& row : rowsOf(size))
        targets.push_back(BenchmarkTarget{"Frame " + size.name() + ": " + row.description,
                                          benchmarkName(size, row), "", row.limit, "ratio"});
    if (size.width > 1280) {
        targets.push_back(BenchmarkTarget{"Simulation step, 10,000+ movers on the living town / 1 ms",
                                          "BM_SimulationStep/" + size.name(), "", 1.0, "of_1ms"});
        const std::string step = "BM_LivingTownStep/" + size.name() + "/";
        targets.push_back(BenchmarkTarget{"Simulation step with its movers, living town 240 x 135", step + "240x135", "", 0.0});
        targets.push_back(BenchmarkTarget{"Simulation step with its movers, living town 480 x 270", step + "480x270", "", 0.0});
        targets.push_back(BenchmarkTarget{"Simulation step, living town 480 x 270 / 240 x 135", step + "480x270",
                                          step + "240x135", 4.5});
        targets.push_back(BenchmarkTarget{"Simulation step after a one-square edit (catch-up), 240 x 135",
                                          step + "240x135/after_an_edit", "", 0.0});
        targets.push_back(BenchmarkTarget{"Simulation step after a one-square edit (catch-up), 480 x 270",
                                          step + "480x270/after_an_edit", "", 0.0});
    }
    return targets;
}
}  // namespace

int main(int argc, char** argv) {
    registerBenchmarks();
    const std::filesystem::path root = std::filesystem::current_path();
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("brindlewick-frame-benchmark-" + std::to_string(getpid()));
    int status = 0;
    // One window at a time: each size runs its benchmarks in a pass of its own.
    for (const BackgroundSize& size : BackgroundSizes) {
        std::printf("\n== Background %dx%d, window at %dx\n", size.width, size.height, size.scale);
        startEditorsOfSize(size, scratch);
        std::string filter = "--benchmark_filter=^BM_[A-Za-z]+/" + size.name() + "(/|$)";
        std::vector<char*> arguments(argv, argv + argc);
        arguments.insert(arguments.begin() + 1, filter.data());
        status |= runBenchmarksWithTargets(static_cast<int>(arguments.size()), arguments.data(), targetsOf(size));
        stopEditors();
        std::filesystem::current_path(root);
    }
    std::filesystem::remove_all(scratch);
    return status;
}
