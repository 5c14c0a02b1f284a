#include "scene/scene_cache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <utility>

#include "app/shell/editor_app.h"
#include "app/hud/hud.h"
#include "app/shell/picture_files.h"
#include "app/editing/view_controls.h"
#include "rlgl.h"
#include "scene/scene_drawing.h"
#include "simulation/mover_drawing.h"
#include "simulation/mover_picture.h"
#include "support/towns.h"
#include "window_fixture.h"

namespace {
// A town with every kind of piece laid over one another and buildings, on an 80 x 45 grid.
World makeTown(unsigned seed) { return makeRandomTown(45, 80, RandomTown{.seed = seed, .pieces = 900, .buildings = 100}); }


// Pixels whose colour differs; both images as renderFrame returns them (8-bit RGBA).
int differingPixels(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    const auto* p = static_cast<const unsigned char*>(a.data);
    const auto* q = static_cast<const unsigned char*>(b.data);
    int differing = 0;
    for (int i = 0; i < a.width * a.height; ++i, p += 4, q += 4) differing += p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
    return differing;
}

class SceneCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(BRINDLEWICK_SOURCE_DIR);
        app.backgroundTexture = LoadTexture("resources/background00.png");
        app.tileTextures.load(readPictureFile);
        app.buildingTextures.load(readPictureFile);
        app.scene.load(TestWindowWidth, TestWindowHeight);
        ASSERT_TRUE(app.scene.available());
    }
    void TearDown() override {
        app.scene.unload();
        app.tileTextures.unload();
        app.buildingTextures.unload();
        UnloadTexture(app.backgroundTexture);
        std::filesystem::current_path(previous);
    }

    SceneSource source() const {
        return {app.editor.town.world(), app.editor.view, app.backgroundTexture, app.tileTextures, app.buildingTextures,
                app.editor.showPathNetwork};
    }

    // Counts the pixels whose colour differs between drawing the scene directly and through the cache.
    int differingPixels() {
        Image direct = renderFrame([&] {
            drawScene(app.editor.town.world(), app.editor.view, app.backgroundTexture, app.tileTextures, app.buildingTextures,
                      app.editor.showPathNetwork);
        });
        Image cached = renderFrame([&] {
            app.scene.update(source());
            app.scene.present(source());
        });
        const int differing = ::differingPixels(direct, cached);
        UnloadImage(direct);
        UnloadImage(cached);
        return differing;
    }

    std::filesystem::path previous;
    EditorApp app;
};

TEST_F(SceneCacheTest, TheCachedSceneIsTheDirectSceneToThePixel) {
    struct Case {
        unsigned seed;
        float zoom;
        Vector2 offset;
        bool overlay;
    };
    const Case cases[] = {
        {1, 1.0f, {0, 0}, false},           {2, 1.0f, {0, 0}, true},
        {3, 1.7f, {-100.5f, -37.25f}, true}, {4, 2.9999993f, {-613.3f, -402.9f}, false},
        {5, 3.0f, {250.75f, 120.5f}, true},  {6, 1.3000001f, {-3.1f, -7.9f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "town " << c.seed << " at zoom " << c.zoom);
        app.editor.town.world() = makeTown(c.seed);
        app.editor.view.zoom = c.zoom;
        app.editor.view.offset = c.offset;
        app.editor.showPathNetwork = c.overlay;
        EXPECT_EQ(differingPixels(), 0);
    }
}

TEST_F(SceneCacheTest, RandomViewsMatchToThePixel) {
    std::mt19937 random(99);
    std::uniform_real_distribution<float> zoom(1.0f, 3.0f);
    std::uniform_real_distribution<float> offset(-900.0f, 300.0f);
    app.editor.town.world() = makeTown(11);
    app.editor.showPathNetwork = true;
    for (int i = 0; i < 12; ++i) {
        app.editor.view.zoom = zoom(random);
        app.editor.view.offset = {offset(random), offset(random)};
        SCOPED_TRACE(::testing::Message() << "zoom " << app.editor.view.zoom << " offset " << app.editor.view.offset.x << ", "
                                          << app.editor.view.offset.y);
        EXPECT_EQ(differingPixels(), 0);
    }
}

// Random edits of every kind, each under a random view, some with the view kept: the boxes that a
// change redraws must hold every pixel it changed, at any zoom and offset.
TEST_F(SceneCacheTest, RandomEditsMatchToThePixel) {
    std::mt19937 random(7);
    app.editor.town.world() = makeTown(12);
    app.editor.showPathNetwork = true;
    const TileType kinds[] = {TileType::Empty, TileType::Path, TileType::Road, TileType::Track,
                              TileType::TrackCorner};
    for (int i = 0; i < 40; ++i) {
        if (i % 4 == 0) {
            app.editor.view.zoom = std::uniform_real_distribution<float>(1.0f, 3.0f)(random);
            app.editor.view.offset = {std::uniform_real_distribution<float>(-600.0f, 50.0f)(random),
                               std::uniform_real_distribution<float>(-400.0f, 50.0f)(random)};
        }
        const int32_t col = static_cast<int32_t>(random() % 40), row = static_cast<int32_t>(random() % 30);
        switch (random() % 3) {
        case 0: app.editor.town.world().placeTile(col, row, kinds[random() % 5], 90.0f * static_cast<float>(random() % 4)); break;
        case 1: app.editor.town.world().placeBuilding(static_cast<BuildingType>(1 + random() % 3), col, row); break;
        default: app.editor.town.world().removeBuildingAt(col, row); break;
        }
        SCOPED_TRACE(::testing::Message() << "edit " << i << " at " << col << ", " << row << " zoom "
                                          << app.editor.view.zoom);
        EXPECT_EQ(differingPixels(), 0);
    }
}

// Pans by whole pixels: at zoom 3, where the scene lands on whole pixels, the cache moves its
// picture and draws only what came into view; at zoom 1.5, where pixel centres fall on texel edges
// and a moved picture would differ, it draws the whole scene. Either way, to the pixel.
TEST_F(SceneCacheTest, PansMoveThePictureOnlyWhereThatIsExact) {
    struct Case {
        float zoom;
        bool overlay;
        bool turnedByAnOddAngle;  // a piece from a world file, turned by 45 degrees
        bool moves;
    };
    const Case cases[] = {{3.0f, true, false, true},         {3.0f, false, false, true},
                          {3.0f, true, true, false},         {1.5f, false, false, false},
                          {1.5000001f, true, false, false},  {2.9999993f, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "zoom " << c.zoom << (c.overlay ? " with" : " without") << " the overlay"
                                          << (c.turnedByAnOddAngle ? ", a piece turned by 45 degrees" : ""));
        std::mt19937 random(21);
        app.editor.town.world() = makeTown(8);
        if (c.turnedByAnOddAngle) app.editor.town.world().setCellRaw(30, 25, TileType::Track, 45.0f);
        app.editor.showPathNetwork = c.overlay;
        app.editor.view.zoom = c.zoom;
        app.editor.view.offset = {-300.0f, -200.0f};
        EXPECT_EQ(differingPixels(), 0);
        for (int pan = 0; pan < 16; ++pan) {
            const int step = pan % 4 == 3 ? 200 : 24;
            app.editor.view.offset.x += static_cast<float>(static_cast<int>(random() % (2 * step + 1)) - step);
            app.editor.view.offset.y += static_cast<float>(static_cast<int>(random() % (2 * step + 1)) - step);
            if (pan == 9) app.editor.town.world().placeTile(30, 20, TileType::Road, 0.0f);  // a change during a pan
            SCOPED_TRACE(::testing::Message() << "offset " << app.editor.view.offset.x << ", " << app.editor.view.offset.y);
            EXPECT_EQ(differingPixels(), 0);
            const ScenePlan::Kind redraw = app.scene.lastPlan().kind;
            if (!c.moves) {
                EXPECT_EQ(redraw, ScenePlan::Kind::Whole);
            } else if (step == 24) {
                EXPECT_EQ(redraw, ScenePlan::Kind::Move);
            }
        }
        // A fractional offset is never moved to.
        app.editor.view.offset.x += 0.5f;
        EXPECT_EQ(differingPixels(), 0);
        EXPECT_EQ(app.scene.lastPlan().kind, ScenePlan::Kind::Whole);
    }
}

// The cache draws again exactly what it must: nothing when nothing changed, the whole scene for a
// new view, overlay or background, only boxes for a small change of the town.
TEST_F(SceneCacheTest, TheCacheRedrawsWhatChangedAndNothingElse) {
    app.editor.town.world() = makeTown(3);
    app.editor.view = View{{-20.0f, -10.0f}, 1.5f};
    const auto update = [&] {
        Image frame = renderFrame([&] {
            app.scene.update(source());
            app.scene.present(source());
        });
        UnloadImage(frame);
        return app.scene.lastPlan();
    };
    const auto pixels = [](const ScenePlan& plan) {
        int64_t sum = 0;
        for (const PixelBox& box : plan.boxes) sum += box.area();
        return sum;
    };
    EXPECT_EQ(update().kind, ScenePlan::Kind::Whole);
    EXPECT_EQ(update().kind, ScenePlan::Kind::Nothing);

    const std::pair<const char*, std::function<void()>> wholeChanges[] = {
        {"offset", [&] { app.editor.view.offset.x += 0.5f; }},
        {"zoom", [&] { app.editor.view.zoom += 0.1f; }},
        {"overlay", [&] { app.editor.showPathNetwork = !app.editor.showPathNetwork; }},
        {"background", [&] { std::swap(app.backgroundTexture, app.tileTextures.textures.begin()->second); }},
        {"grid size", [&] { app.editor.town.world() = World(44, 80); }},
    };
    for (const auto& [name, change] : wholeChanges) {
        SCOPED_TRACE(name);
        change();
        EXPECT_EQ(update().kind, ScenePlan::Kind::Whole);
        EXPECT_EQ(update().kind, ScenePlan::Kind::Nothing);
        change();
        update();
    }
    app.editor.town.world() = makeTown(3);
    update();
    app.editor.town.world().placeTile(10, 10, TileType::Road, 0.0f);
    const ScenePlan edit = update();
    EXPECT_EQ(edit.kind, ScenePlan::Kind::Boxes);
    EXPECT_GT(edit.boxes.size(), 0u);
    EXPECT_LT(pixels(edit), TestWindowWidth * TestWindowHeight / 10);
    // The same town under another revision draws nothing again.
    app.editor.town.world() = World(app.editor.town.world());
    EXPECT_EQ(update().kind, ScenePlan::Kind::Nothing);
}

// ---- Whole editor frames at the editor's sizes ---------------------------------------------------

struct BackgroundSize {
    int width;
    int height;
};

// What a frame of the cache should have drawn again, beyond being right to the pixel.
enum class Expect { Anything, NotWhole, Whole, Moved, Nothing };

// The real editor at one background size, run frame by frame through its own update and drawing;
// every frame is drawn both through the cache and directly, and the two must not differ by a pixel.
class EditorFramesTest : public ::testing::TestWithParam<BackgroundSize> {
protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(BRINDLEWICK_SOURCE_DIR);
        const BackgroundSize size = GetParam();
        resizeWindow(size.width, size.height);
        // The 3840 x 2160 background is the editor's own picture, scaled up.
        Image background = LoadImage("resources/background00.png");
        ImageResizeNN(&background, size.width, size.height);
        loadEditorPictures(app, background);
        UnloadImage(background);
        ASSERT_TRUE(app.scene.available());
        app.editor.toybox = makeToybox(size.width, size.height);
        fullTown = makeLivingTown(size.height / TileSize, size.width / TileSize);
        // Movers in pictures of their own: every cell an opaque block with a hole, so that every
        // mover shows where it is and what stands in front of it.
        unloadMoverPictures(app.moverPictures);
        Image atlas = GenImageColor(MoverAtlasWidth, MoverAtlasHeight, BLANK);
        for (int y = 0; y < MoverAtlasHeight; ++y)
            for (int x = 0; x < MoverAtlasWidth; ++x)
                if ((x + 2 * y) % 7 != 0)
                    ImageDrawPixel(&atlas, x, y,
                                   Color{static_cast<unsigned char>(40 + x * 2), static_cast<unsigned char>(200 - y),
                                         static_cast<unsigned char>((x * y) % 256), 255});
        app.moverPictures.atlas = LoadTextureFromImage(atlas);
        UnloadImage(atlas);
    }
    void TearDown() override {
        unloadEditorPictures(app);
        resizeWindow(TestWindowWidth, TestWindowHeight);
        std::filesystem::current_path(previous);
    }

    // The window's buffer takes its new size a frame or two after the request.
    static void resizeWindow(int width, int height) {
        SetWindowSize(width, height);
        for (int frame = 0; frame < 4; ++frame) {
            Image shot = renderFrame([] {});
            const bool resized = shot.width == width && shot.height == height;
            UnloadImage(shot);
            if (resized) return;
        }
        FAIL() << "the window did not take the size " << width << " x " << height;
    }

    // A fresh full town, with the path overlay, the Path tool and the view at rest.
    void startOver() {
        const ToyboxPictures toyboxPictures = app.editor.toyboxPictures;
        app.editor = Editor{};
        app.editor.toyboxPictures = toyboxPictures;
        app.editor.town = TownDocument(fullTown, TownFiles{});
        app.editor.showPathNetwork = true;
        app.editor.toybox = makeToybox(app.screenWidth, app.screenHeight);
        // Fewer walkers in the larger window, where every frame costs many times more to compare.
        app.editor.simulation = Simulation(2026, SimulationSettings{.walkersPerHouse = app.screenWidth > 1280 ? 1 : 3});
        partialRedraws = 0;
        frame(still());
    }

    // The mouse over the centre of a square under the current view, at a whole pixel as the window
    // system reports it.
    Vector2 over(int32_t col, int32_t row) const {
        const Vector2 corner = gridToScreen(col, row, app.editor.view.offset, app.editor.view.zoom);
        const float half = TileSize * app.editor.view.zoom / 2.0f;
        return {std::floor(corner.x + half), std::floor(corner.y + half)};
    }

    // One frame of the editor, drawn both ways and compared.
    void frame(FrameInput input, Expect expect = Expect::Anything) {
        input.dt = 1.0f / 60.0f;
        input.mouseDelta = {input.mousePosition.x - lastMouse.x, input.mousePosition.y - lastMouse.y};
        lastMouse = input.mousePosition;
        updateFrame(app, input);
        Image cached = renderFrame([&] { drawFrameLayers(app); });
        const ScenePlan redraw = app.scene.lastPlan();
        // Every layer drawn directly, piece by piece, movers in their places, as the scene cache stands in for.
        Image direct = renderFrame([&] {
            drawScene(sceneOf(app));
            drawOverScene(app);
        });
        const int differing = differingPixels(cached, direct);
        if (differing != 0) {
            const std::string stem = ::testing::TempDir() + "scene_cache_frame_" + std::to_string(++savedFrames);
            ExportImage(cached, (stem + "_cached.png").c_str());
            ExportImage(direct, (stem + "_direct.png").c_str());
            ADD_FAILURE() << differing << " pixels differ; both frames are in " << stem << "_*.png";
        }
        UnloadImage(cached);
        UnloadImage(direct);
        if (redraw.kind == ScenePlan::Kind::Boxes) ++partialRedraws;
        switch (expect) {
        case Expect::Anything: break;
        case Expect::NotWhole: EXPECT_NE(redraw.kind, ScenePlan::Kind::Whole); break;
        case Expect::Whole: EXPECT_EQ(redraw.kind, ScenePlan::Kind::Whole); break;
        case Expect::Moved: EXPECT_EQ(redraw.kind, ScenePlan::Kind::Move); break;
        case Expect::Nothing: EXPECT_EQ(redraw.kind, ScenePlan::Kind::Nothing); break;
        }
    }

    FrameInput key(int digit) const {
        FrameInput input;
        input.mousePosition = lastMouse;
        input.digitPressed[digit] = true;
        return input;
    }
    static FrameInput left(Vector2 at, bool pressed) {
        FrameInput input;
        input.mousePosition = at;
        input.leftDown = true;
        input.leftPressed = pressed;
        return input;
    }
    static FrameInput right(Vector2 at, bool pressed) {
        FrameInput input;
        input.mousePosition = at;
        input.rightDown = true;
        input.rightPressed = pressed;
        return input;
    }
    FrameInput release() const {
        FrameInput input;
        input.mousePosition = lastMouse;
        input.leftReleased = true;
        return input;
    }
    FrameInput wheel(Vector2 at, float notches) const {
        FrameInput input;
        input.mousePosition = at;
        input.wheelMove = notches;
        return input;
    }
    FrameInput pan(float dx, float dy) const {
        FrameInput input;
        input.middleDown = true;
        input.mousePosition = {lastMouse.x + dx, lastMouse.y + dy};
        return input;
    }
    FrameInput still() const {
        FrameInput input;
        input.mousePosition = lastMouse;
        return input;
    }
    // Left Control with a key: Z undoes, Y redoes.
    FrameInput control(bool FrameInput::*key) const {
        FrameInput input = still();
        input.leftControlDown = true;
        input.*key = true;
        return input;
    }
    // Turns the wheel a notch at a time, the last notch in a frame drawn and compared (the others
    // only update: each is a whole new view, which the wheel notches kind compares already).
    void zoomIn(int notches, Vector2 at) {
        for (int i = 1; i < notches; ++i) {
            FrameInput input = wheel(at, 1.0f);
            input.dt = 1.0f / 60.0f;
            updateFrame(app, input);
        }
        frame(wheel(at, 1.0f), Expect::Whole);
    }

    // A square where a building of the kind fits, near (col, row).
    GridPoint freeForBuilding(BuildingType type, int32_t col, int32_t row) const {
        for (int32_t r = row; r < app.editor.town.world().rows(); ++r)
            for (int32_t c = col; c < app.editor.town.world().cols(); ++c)
                if (app.editor.town.world().canPlaceBuilding(makeBuilding(type, c, r))) return {c, r};
        return {col, row};
    }

    std::filesystem::path previous;
    EditorApp app;
    World fullTown{0, 0};
    Vector2 lastMouse{0.0f, 0.0f};
    int partialRedraws = 0;
    int savedFrames = 0;
};

TEST_P(EditorFramesTest, EveryFrameKindThroughTheCacheIsTheDirectFrameToThePixel) {
    // The middle of the grid, away from the heads-up display and the toy box.
    const int32_t midCol = app.editor.town.world().cols() / 3, midRow = app.editor.town.world().rows() / 3;
    struct Kind {
        const char* name;
        std::function<void()> frames;
        bool redrawsParts;  // the kind changes the town without a new view: the cache redraws boxes
    };
    const Kind kinds[] = {
        {"the mouse moving",
         [&] {
             for (int i = 0; i < 4; ++i) {
                 FrameInput input;
                 input.mousePosition = over(midCol + 3 * i, midRow + i);
                 frame(input, Expect::Nothing);
             }
         },
         false},
        {"a Path stroke, one square and more each frame",
         [&] {
             frame(key(2));
             frame(left(over(midCol, midRow), true), Expect::NotWhole);
             const GridPoint steps[] = {{1, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 0}, {1, 1}, {0, 3}, {-2, 0}};
             GridPoint at{midCol, midRow};
             for (const GridPoint& step : steps) {
                 at = {at.col + step.col, at.row + step.row};
                 frame(left(over(at.col, at.row), false), Expect::NotWhole);
             }
             frame(release());
         },
         true},
        {"an erase stroke with the right button",
         [&] {
             frame(key(2));
             frame(right(over(midCol, midRow), true), Expect::NotWhole);
             for (int i = 1; i <= 8; ++i) frame(right(over(midCol + i, midRow + i / 3), false), Expect::NotWhole);
             frame(still());
         },
         true},
        {"clicks placing and removing a road, a track corner and a building",
         [&] {
             frame(key(3));
             frame(left(over(midCol, midRow), true), Expect::NotWhole);
             frame(release());
             frame(right(over(midCol + 1, midRow + 1), true), Expect::NotWhole);
             frame(still());
             frame(key(5));
             frame(left(over(midCol + 4, midRow), true), Expect::NotWhole);
             frame(release());
             frame(key(1));
             frame(left(over(midCol + 5, midRow + 2), true), Expect::NotWhole);
             frame(release());
             frame(key(7));
             const GridPoint spot = freeForBuilding(BuildingType::House, midCol, midRow + 6);
             frame(left(over(spot.col, spot.row), true), Expect::NotWhole);
             frame(release());
             frame(right(over(spot.col + 1, spot.row + 2), true), Expect::NotWhole);
             frame(still());
         },
         true},
        {"panning at zoom 1.5 from a fractional offset",
         [&] {
             zoomIn(5, over(midCol, midRow));
             app.editor.view.offset.x -= 0.37f;
             app.editor.view.offset.y -= 0.61f;
             for (const auto& [dx, dy] : {std::pair{7.0f, -3.0f}, {-12.0f, 5.0f}, {1.0f, 1.0f}, {-30.0f, -17.0f}})
                 frame(pan(dx, dy), Expect::Whole);
         },
         false},
        {"panning at zoom 3, where the picture moves",
         [&] {
             zoomIn(20, over(midCol, midRow));
             frame(wheel(over(midCol, midRow), 1.0f));
             for (const auto& [dx, dy] : {std::pair{5.0f, 2.0f}, {-9.0f, 13.0f}, {40.0f, -1.0f}, {0.0f, -6.0f}})
                 frame(pan(dx, dy), Expect::Moved);
             frame(key(2));
             frame(left(over(midCol + 2, midRow + 1), true), Expect::NotWhole);
             frame(pan(-3.0f, 0.0f), Expect::Moved);  // panning with the stroke's square painted
         },
         false},
        {"wheel notches in and out",
         [&] {
             for (const float notch : {1.0f, 1.0f, 1.0f, -1.0f, 1.0f, -1.0f, -1.0f, -1.0f})
                 frame(wheel(over(midCol + 7, midRow + 2), notch), Expect::Whole);
         },
         false},
        {"undo and redo of a stroke",
         [&] {
             frame(key(2));
             frame(left(over(midCol, midRow), true), Expect::NotWhole);
             for (int i = 1; i <= 12; ++i) frame(left(over(midCol + i, midRow + i / 4), false), Expect::NotWhole);
             frame(release());
             for (int step = 0; step < 5; ++step)
                 frame(control(step % 2 == 0 ? &FrameInput::zPressed : &FrameInput::yPressed), Expect::NotWhole);
         },
         true},
        {"the town at play: movers over the cached picture by its depths",
         [&] {
             FrameInput play = still();
             play.pPressed = true;
             frame(play);
             ASSERT_TRUE(app.scene.drawsMoversByDepth()) << "this renderer should draw movers by depth";
             // Fewer frames of the larger window, where each costs many times more.
             const int frames = app.screenWidth > 1280 ? 3 : 40;
             for (int i = 0; i < frames; ++i) frame(still(), i > 0 ? Expect::Nothing : Expect::Anything);
             EXPECT_GT(app.editor.simulation.movers().size(), 50u);
         },
         false},
        {"painting and panning while the town plays",
         [&] {
             const bool large = app.screenWidth > 1280;
             FrameInput play = still();
             play.pPressed = true;
             frame(play);
             for (int i = 0; i < (large ? 1 : 10); ++i) frame(still());
             frame(key(2));
             frame(left(over(midCol, midRow), true), Expect::NotWhole);
             for (int i = 1; i <= (large ? 2 : 6); ++i) frame(left(over(midCol + i, midRow + i / 3), false), Expect::NotWhole);
             frame(release());
             zoomIn(20, over(midCol, midRow));
             frame(wheel(over(midCol, midRow), 1.0f));
             for (const auto& [dx, dy] : {std::pair{5.0f, 2.0f}, {-9.0f, 13.0f}, {0.0f, -6.0f}})
                 if (!large || dx > 0.0f) frame(pan(dx, dy), Expect::Moved);
             frame(wheel(over(midCol, midRow), -6.0f), Expect::Whole);
             frame(still());
             // Play off: the town as it is with no mover, as before play.
             frame(play);
             frame(still(), Expect::Nothing);
         },
         true},
        {"a stroke while zoomed in and panned",
         [&] {
             zoomIn(7, over(midCol, midRow));
             frame(pan(-13.0f, 6.0f), Expect::Whole);
             frame(key(2));
             frame(left(over(midCol, midRow), true), Expect::NotWhole);
             for (int i = 1; i <= 5; ++i) frame(left(over(midCol + i, midRow), false), Expect::NotWhole);
             frame(release());
             frame(key(6));
             const GridPoint spot = freeForBuilding(BuildingType::RedHouse, midCol - 4, midRow + 2);
             frame(left(over(spot.col, spot.row), true), Expect::NotWhole);
             frame(release());
         },
         true},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        startOver();
        kind.frames();
        if (kind.redrawsParts) {
            EXPECT_GT(partialRedraws, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BackgroundSizes, EditorFramesTest,
                         ::testing::Values(BackgroundSize{1280, 720}, BackgroundSize{3840, 2160}),
                         [](const ::testing::TestParamInfo<BackgroundSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });
}  // namespace
