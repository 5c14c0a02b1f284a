#include "app/files/town_picture_export.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "app/shell/editor_app.h"
#include "app/shell/picture_files.h"
#include "scene/scene_batches.h"
#include "scene/town_picture_drawing.h"
#include "scene/scene_drawing.h"
#include "support/temp_folder.h"
#include "support/towns.h"
#include "window_fixture.h"

namespace {
enum class Content { Nothing, Buildings, EveryKind };

// A town filling a grid of the given size: nothing, buildings only, or every kind of piece with
// buildings among them.
World makeTown(int32_t rows, int32_t cols, Content content, unsigned seed) {
    const int squares = rows * cols;
    return makeRandomTown(rows, cols,
                          RandomTown{.seed = seed,
                                     .pieces = content == Content::EveryKind ? squares / 4 : 0,
                                     .buildings = content == Content::Nothing ? 0 : squares / 36});
}

// The editor, with its pictures, in the test window; the working folder is a scratch folder, where
// Ctrl+E writes saves/town.png.
class TownPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(BRINDLEWICK_SOURCE_DIR);
        Image background = LoadImage("resources/background00.png");
        ASSERT_NE(background.data, nullptr);
        bundledBackground = LoadTextureFromImage(background);
        // One smaller than the window, its sides no multiple of a square; one as large as any the
        // editor takes, larger than the window and the screen.
        Image small = ImageFromImage(background, {40.0f, 24.0f, 600.0f, 424.0f});
        smallBackground = LoadTextureFromImage(small);
        UnloadImage(small);
        ImageResizeNN(&background, 3840, 2160);
        largeBackground = LoadTextureFromImage(background);
        UnloadImage(background);
        app.tileTextures.load(readPictureFile);
        app.buildingTextures.load(readPictureFile);
        app.scene.load(TestWindowWidth, TestWindowHeight);
        app.screenWidth = TestWindowWidth;
        app.screenHeight = TestWindowHeight;
        app.editor.toybox = makeToybox(TestWindowWidth, TestWindowHeight);
        std::filesystem::current_path(folder.path());
    }
    void TearDown() override {
        app.scene.unload();
        app.tileTextures.unload();
        app.buildingTextures.unload();
        for (const Texture2D& texture : {bundledBackground, smallBackground, largeBackground}) UnloadTexture(texture);
        std::filesystem::current_path(previous);
    }

    // The editor's frame at its view, then a frame in which Left Control and E are down.
    void pressControlE() {
        drawFrame(app);
        FrameInput input;
        input.dt = 1.0f / 60.0f;
        input.mousePosition = {300.0f, 200.0f};
        input.leftControlDown = true;
        input.ePressed = true;
        updateFrame(app, input);
    }

    // Pixels of the picture whose colour differs from the scene that the window shows at zoom 1. The
    // window is smaller than most pictures: it is panned over them by whole pixels, one window-sized
    // part at a time, as at zoom 1 the scene only moves.
    int pixelsDifferingFromTheWindow(const Image& picture) {
        int differing = 0;
        for (int top = 0; top < picture.height; top += TestWindowHeight)
            for (int left = 0; left < picture.width; left += TestWindowWidth) {
                View view;
                view.offset = {static_cast<float>(-left), static_cast<float>(-top)};
                Image window = renderFrame([&] {
                    drawScene(app.editor.town.world(), view, app.backgroundTexture, app.tileTextures, app.buildingTextures,
                              app.editor.showPathNetwork);
                });
                const int width = std::min(TestWindowWidth, picture.width - left);
                const int height = std::min(TestWindowHeight, picture.height - top);
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        const Color seen = pixelAt(window, x, y);
                        const Color saved = pixelAt(picture, left + x, top + y);
                        if (seen.r != saved.r || seen.g != saved.g || seen.b != saved.b) ++differing;
                    }
                UnloadImage(window);
            }
        return differing;
    }

    TempFolder folder;
    std::filesystem::path previous;
    Texture2D bundledBackground{};
    Texture2D smallBackground{};
    Texture2D largeBackground{};
    EditorApp app;
};

TEST_F(TownPictureTest, ControlEWritesTheWholeTownAsTheWindowShowsItAtZoomOne) {
    struct Case {
        const char* name;
        const Texture2D* background;
        Content content;
        bool overlay;
        View view;  // when the key is pressed
    };
    const Case cases[] = {
        {"empty town", &bundledBackground, Content::Nothing, false, {{0.0f, 0.0f}, 1.0f}},
        {"empty town, overlay on", &bundledBackground, Content::Nothing, true, {{-250.5f, -90.25f}, 2.1f}},
        {"buildings only", &bundledBackground, Content::Buildings, false, {{-613.3f, -402.9f}, 2.9999993f}},
        {"every kind", &bundledBackground, Content::EveryKind, false, {{120.75f, 40.5f}, 1.3000001f}},
        {"every kind, overlay on", &bundledBackground, Content::EveryKind, true, {{-1000.0f, -700.0f}, 3.0f}},
        {"background smaller than the window", &smallBackground, Content::EveryKind, true, {{-80.0f, -60.0f}, 1.7f}},
        {"3840 x 2160 background", &largeBackground, Content::EveryKind, true, {{-2000.0f, -900.0f}, 2.5f}},
    };
    unsigned seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.backgroundTexture = *c.background;
        const TownFiles files = app.editor.town.files();
        app.editor = Editor{};
        app.editor.town =
            TownDocument(makeTown(c.background->height / TileSize, c.background->width / TileSize, c.content, seed++), files);
        app.editor.showPathNetwork = c.overlay;
        app.editor.view = c.view;
        const uint64_t revision = app.editor.town.world().revision();

        pressControlE();

        EXPECT_EQ(app.editor.status.text, "Picture saved: town.png");
        EXPECT_EQ(app.editor.status.secondsLeft, StatusMessageSeconds);
        EXPECT_EQ(app.editor.view.offset.x, c.view.offset.x);
        EXPECT_EQ(app.editor.view.offset.y, c.view.offset.y);
        EXPECT_EQ(app.editor.view.zoom, c.view.zoom);
        EXPECT_EQ(app.editor.showPathNetwork, c.overlay);
        EXPECT_EQ(app.editor.town.world().revision(), revision);
        Image picture = LoadImage(TownPicturePath);
        ASSERT_NE(picture.data, nullptr);
        EXPECT_EQ(picture.width, c.background->width);
        EXPECT_EQ(picture.height, c.background->height);
        // No alpha in the file: the picture is what a person sees.
        EXPECT_EQ(picture.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8);
        EXPECT_EQ(pixelsDifferingFromTheWindow(picture), 0);
        UnloadImage(picture);
    }
}

// Without the left Control key, E writes nothing and leaves the status message alone.
// --export draws its pictures through batches, each layer in one draw call: the same pixels, whatever
// the town, overlay or not, at every size of background.
TEST_F(TownPictureTest, ThroughBatchesThePictureIsTheSame) {
    SceneBatches batches;
    unsigned seed = 40;
    for (const Texture2D* background : {&bundledBackground, &smallBackground, &largeBackground})
        for (const bool overlay : {false, true}) {
            SCOPED_TRACE(::testing::Message() << background->width << " x " << background->height
                                              << (overlay ? " with the overlay" : ""));
            const World town = makeTown(background->height / TileSize, background->width / TileSize, Content::EveryKind, seed++);
            Image direct = drawTownPicture(town, *background, app.tileTextures, app.buildingTextures, overlay);
            Image batched = drawTownPicture(town, *background, app.tileTextures, app.buildingTextures, overlay, &batches);
            ASSERT_NE(direct.data, nullptr);
            ASSERT_NE(batched.data, nullptr);
            ASSERT_EQ(direct.width * direct.height, batched.width * batched.height);
            EXPECT_EQ(std::memcmp(direct.data, batched.data, static_cast<std::size_t>(direct.width) * direct.height * 3), 0);
            UnloadImage(direct);
            UnloadImage(batched);
        }
    batches.unload();
}

TEST_F(TownPictureTest, EWithoutControlDoesNothing) {
    app.backgroundTexture = bundledBackground;
    app.editor.town.world() = makeTown(45, 80, Content::EveryKind, 5);
    FrameInput input;
    input.ePressed = true;
    updateFrame(app, input);
    EXPECT_EQ(app.editor.status.text, "");
    EXPECT_FALSE(std::filesystem::exists(TownPicturePath));
}

// A picture that cannot be written is reported, and whatever stood in its way keeps its bytes.
TEST_F(TownPictureTest, AFailedPictureIsReportedAndLeavesWhatWasThere) {
    rlimit fileSizeLimit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &fileSizeLimit), 0);
    struct Case {
        const char* name;
        std::function<void()> block;  // run after an earlier picture was saved
        std::function<void()> unblock;
        std::string keptPath;  // what must keep its bytes
    };
    const Case cases[] = {
        // Less than the picture: the new file is cut short while it is written.
        {"a file-size limit",
         [&] {
             const rlimit limit{64 * 1024, fileSizeLimit.rlim_max};
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         [&] { setrlimit(RLIMIT_FSIZE, &fileSizeLimit); }, TownPicturePath},
        {"a file in the place of the folder",
         [] {
             std::filesystem::rename("saves", "kept");
             writeBytes("saves", "not a folder");
         },
         [] {
             std::filesystem::remove("saves");
             std::filesystem::rename("kept", "saves");
         },
         "saves"},
        {"a folder in the place of the picture",
         [] {
             std::filesystem::rename(TownPicturePath, "kept.png");
             std::filesystem::create_directory(TownPicturePath);
             writeBytes(std::string(TownPicturePath) + "/inside", "a file in the folder");
         },
         [] {
             std::filesystem::remove_all(TownPicturePath);
             std::filesystem::rename("kept.png", TownPicturePath);
         },
         std::string(TownPicturePath) + "/inside"},
    };
    app.backgroundTexture = bundledBackground;
    app.editor.town.world() = World(45, 80);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pressControlE();
        ASSERT_EQ(app.editor.status.text, "Picture saved: town.png");
        const std::string earlierPicture = readBytes(TownPicturePath);
        // The town changes, so that a picture written over the earlier one would differ from it.
        ASSERT_TRUE(app.editor.town.world().placeBuilding(BuildingType::PizzaShop, 2, 2));
        c.block();
        const std::string kept = readBytes(c.keptPath);
        ASSERT_FALSE(kept.empty());

        pressControlE();

        EXPECT_EQ(app.editor.status.text, "Failed to save picture!");
        EXPECT_EQ(readBytes(c.keptPath), kept);
        c.unblock();
        // Nothing is left behind beside the picture, and the next one is written, with the change.
        EXPECT_EQ(folder.listing(), (std::vector<std::string>{"saves", "saves/town.png"}));
        pressControlE();
        EXPECT_EQ(app.editor.status.text, "Picture saved: town.png");
        EXPECT_NE(readBytes(TownPicturePath), earlierPicture);
        app.editor.town.world().removeBuildingAt(2, 2);
    }
}
}  // namespace
