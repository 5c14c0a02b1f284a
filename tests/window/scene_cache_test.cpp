#include "scene/scene_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "app/editor_app.h"
#include "scene/scene_drawing.h"
#include "window_fixture.h"

namespace {
// A town with every kind of piece, every road shape and buildings, on an 80 x 45 grid.
World makeTown(unsigned seed) {
    World world(45, 80);
    std::mt19937 random(seed);
    const TileType kinds[] = {TileType::Path, TileType::Path, TileType::Road, TileType::Track, TileType::TrackCorner};
    for (int i = 0; i < 900; ++i)
        world.placeTile(static_cast<int32_t>(random() % 80), static_cast<int32_t>(random() % 45), kinds[random() % 5],
                        90.0f * static_cast<float>(random() % 4));
    for (int i = 0; i < 100; ++i)
        world.placeBuilding(static_cast<BuildingType>(1 + random() % 3), static_cast<int32_t>(random() % 80),
                            static_cast<int32_t>(random() % 45));
    world.rebuildPathNetwork();
    return world;
}

class SceneCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(BRINDLEWICK_SOURCE_DIR);
        app.backgroundTexture = LoadTexture("resources/background00.png");
        app.tileTextures.load();
        app.buildingTextures.load();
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

    // Counts the pixels whose colour differs between drawing the scene directly and through the cache.
    int differingPixels() {
        const auto drawTown = [&] {
            drawScene(app.world, app.view, app.backgroundTexture, app.tileTextures, app.buildingTextures,
                      app.editor.showDebug);
        };
        Image direct = renderFrame(drawTown);
        const SceneKey key{app.world.revision(), app.view.offset, app.view.zoom, app.editor.showDebug};
        app.scene.beginRedraw(key);
        drawTown();
        app.scene.endRedraw();
        Image cached = renderFrame([&] { app.scene.present(); });
        int differing = 0;
        for (int y = 0; y < TestWindowHeight; ++y)
            for (int x = 0; x < TestWindowWidth; ++x) {
                const Color a = pixelAt(direct, x, y);
                const Color b = pixelAt(cached, x, y);
                if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
            }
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
        app.world = makeTown(c.seed);
        app.view.zoom = c.zoom;
        app.view.offset = c.offset;
        app.editor.showDebug = c.overlay;
        EXPECT_EQ(differingPixels(), 0);
    }
}

TEST_F(SceneCacheTest, RandomViewsMatchToThePixel) {
    std::mt19937 random(99);
    std::uniform_real_distribution<float> zoom(1.0f, 3.0f);
    std::uniform_real_distribution<float> offset(-900.0f, 300.0f);
    app.world = makeTown(11);
    app.editor.showDebug = true;
    for (int i = 0; i < 12; ++i) {
        app.view.zoom = zoom(random);
        app.view.offset = {offset(random), offset(random)};
        SCOPED_TRACE(::testing::Message() << "zoom " << app.view.zoom << " offset " << app.view.offset.x << ", "
                                          << app.view.offset.y);
        EXPECT_EQ(differingPixels(), 0);
    }
}

TEST_F(SceneCacheTest, TheCacheIsRedrawnWhenItsKeyChanges) {
    const SceneKey key{7, {1.0f, 2.0f}, 1.5f, false};
    EXPECT_FALSE(app.scene.isCurrent(key));
    app.scene.beginRedraw(key);
    app.scene.endRedraw();
    EXPECT_TRUE(app.scene.isCurrent(key));
    for (SceneKey changed : {SceneKey{8, {1.0f, 2.0f}, 1.5f, false}, SceneKey{7, {1.5f, 2.0f}, 1.5f, false},
                             SceneKey{7, {1.0f, 2.0f}, 1.6f, false}, SceneKey{7, {1.0f, 2.0f}, 1.5f, true}})
        EXPECT_FALSE(app.scene.isCurrent(changed));
}
}  // namespace
