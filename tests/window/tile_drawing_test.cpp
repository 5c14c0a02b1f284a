#include "world/tile_drawing.h"

#include <gtest/gtest.h>

#include <string>

#include "app/shell/picture_files.h"
#include "view/view.h"
#include "window_fixture.h"
#include "world/road_piece.h"
#include "world/tile_texture_catalog.h"
#include "world/world.h"

namespace {

constexpr TileType Path = TileType::Path;
constexpr TileType Road = TileType::Road;
constexpr TileType Track = TileType::Track;
constexpr TileType TrackCorner = TileType::TrackCorner;

// The four quadrants of the test pictures, unturned.
constexpr Color TopLeft{230, 41, 55, 255};
constexpr Color TopRight{0, 228, 48, 255};
constexpr Color BottomLeft{0, 121, 241, 255};
constexpr Color BottomRight{253, 249, 0, 255};

::testing::AssertionResult colorIs(const Image& frame, int x, int y, Color expected) {
    const Color c = pixelAt(frame, x, y);
    if (c.r == expected.r && c.g == expected.g && c.b == expected.b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << int{c.r} << ", " << int{c.g}
                                         << ", " << int{c.b} << "), expected (" << int{expected.r} << ", "
                                         << int{expected.g} << ", " << int{expected.b} << ")";
}

// An 8 x 8 picture whose quadrants have the four colours above, so that place and turn show.
Texture2D quadrantTexture() {
    Image image = GenImageColor(8, 8, TopLeft);
    ImageDrawRectangle(&image, 4, 0, 4, 4, TopRight);
    ImageDrawRectangle(&image, 0, 4, 4, 4, BottomLeft);
    ImageDrawRectangle(&image, 4, 4, 4, 4, BottomRight);
    const Texture2D texture = LoadTextureFromImage(image);
    UnloadImage(image);
    return texture;
}

// The colours seen in the four quadrants of a piece drawn at (x, y) with side size, clockwise from top left.
void expectQuadrants(const Image& frame, int x, int y, int size, Color tl, Color tr, Color br, Color bl) {
    const int near = size / 4;
    const int far = size - size / 4;
    EXPECT_TRUE(colorIs(frame, x + near, y + near, tl));
    EXPECT_TRUE(colorIs(frame, x + far, y + near, tr));
    EXPECT_TRUE(colorIs(frame, x + far, y + far, br));
    EXPECT_TRUE(colorIs(frame, x + near, y + far, bl));
}

// A rectangle covering exactly [x, x + w) x [y, y + h) in the given colour.
void expectExactBox(const Image& frame, int x, int y, int w, int h, Color color) {
    EXPECT_TRUE(colorIs(frame, x, y, color));
    EXPECT_TRUE(colorIs(frame, x + w - 1, y + h - 1, color));
    EXPECT_TRUE(colorIs(frame, x - 1, y, BLACK));
    EXPECT_TRUE(colorIs(frame, x, y - 1, BLACK));
    EXPECT_TRUE(colorIs(frame, x + w, y + h - 1, BLACK));
    EXPECT_TRUE(colorIs(frame, x + w - 1, y + h, BLACK));
}

TEST(TileDrawing, WithoutPicturesEveryPieceIsAnUnturnedRectangleOfItsColour) {
    World world(20, 30);
    world.placeTile(1, 1, Path, 90.0f);
    world.placeTile(4, 1, Road, 90.0f);
    world.placeTile(8, 1, Track, 90.0f);
    world.placeTile(11, 1, TrackCorner, 270.0f);
    world.setCellRaw(16, 1, static_cast<TileType>(7), 0.0f);  // an unknown kind: transparent
    const TileTextureCatalog empty;

    Image frame = renderFrame([&] { drawTiles(world, View{}, empty); });
    expectExactBox(frame, 16, 16, 16, 16, LIME);
    expectExactBox(frame, 64, 16, 32, 32, GRAY);
    expectExactBox(frame, 128, 16, 16, 16, BROWN);
    expectExactBox(frame, 176, 16, 48, 48, BROWN);
    EXPECT_TRUE(colorIs(frame, 16 * 16 + 8, 16 + 8, BLACK));
    UnloadImage(frame);

    // A square at x -7.5 starts at -7 (truncation toward zero, not flooring to -8); at zoom 1.5 it is
    // 24 pixels wide, so it covers x -7 to 16.
    World one(2, 2);
    one.placeTile(0, 0, Path, 0.0f);
    frame = renderFrame([&] { drawTiles(one, View{{-7.5f, 0.0f}, 1.5f}, empty); });
    EXPECT_TRUE(colorIs(frame, 16, 10, LIME));
    EXPECT_TRUE(colorIs(frame, 17, 10, BLACK));
    UnloadImage(frame);
}

TEST(TileDrawing, AMissingPictureDrawsNothingRatherThanTheFallback) {
    World world(4, 4);
    world.placeTile(1, 1, Path, 0.0f);
    TileTextureCatalog catalog;
    catalog.textures[tilePictureKey(Path, 0)] = Texture2D{};  // what LoadTexture gives for a missing file
    Image frame = renderFrame([&] { drawTiles(world, View{}, catalog); });
    EXPECT_TRUE(colorIs(frame, 24, 24, BLACK));
    UnloadImage(frame);
}

TEST(TileDrawing, RoadPiecesAreDrawnFromTheirOriginWithTheirChosenPictureAndTurn) {
    // Road origins (3, 1), (5, 1) east of it and (3, 3) south of it: the first has mask East | South
    // (Turn at 180), the second West (End at 90), the third North (End at 180).
    World world(10, 10);
    world.placeTile(3, 1, Road, 0.0f);
    world.placeTile(5, 1, Road, 0.0f);
    world.placeTile(3, 3, Road, 0.0f);
    ASSERT_EQ(world.cellAt(3, 1).mask, East | South);

    TileTextureCatalog catalog;
    const Texture2D turn = quadrantTexture();
    const Texture2D end = quadrantTexture();
    catalog.textures[tilePictureKey(Road, static_cast<int>(RoadPiece::Turn))] = turn;
    catalog.textures[tilePictureKey(Road, static_cast<int>(RoadPiece::End))] = end;

    // Zoom 2: origin (3, 1) is at (96, 32) and the piece 64 pixels wide.
    Image frame = renderFrame([&] { drawTiles(world, View{{0, 0}, 2.0f}, catalog); });
    {
        SCOPED_TRACE("turn at 180");
        expectQuadrants(frame, 96, 32, 64, BottomRight, BottomLeft, TopLeft, TopRight);
    }
    {
        SCOPED_TRACE("end at 90, clockwise");
        expectQuadrants(frame, 160, 32, 64, BottomLeft, TopLeft, TopRight, BottomRight);
    }
    {
        SCOPED_TRACE("end at 180");
        expectQuadrants(frame, 96, 96, 64, BottomRight, BottomLeft, TopLeft, TopRight);
    }
    // The pieces cover their own squares and nothing else.
    EXPECT_TRUE(colorIs(frame, 95, 40, BLACK));
    EXPECT_TRUE(colorIs(frame, 100, 31, BLACK));
    EXPECT_TRUE(colorIs(frame, 224, 40, BLACK));
    EXPECT_TRUE(colorIs(frame, 170, 96, BLACK));
    UnloadImage(frame);

    // A lone road is the Straight picture, unturned whatever rotation it was placed with.
    World lone(10, 10);
    lone.placeTile(3, 1, Road, 90.0f);
    catalog.textures[tilePictureKey(Road, static_cast<int>(RoadPiece::Straight))] = turn;
    frame = renderFrame([&] { drawTiles(lone, View{{10, 20}, 2.0f}, catalog); });
    expectQuadrants(frame, 106, 52, 64, TopLeft, TopRight, BottomRight, BottomLeft);
    EXPECT_TRUE(colorIs(frame, 105, 60, BLACK));
    EXPECT_TRUE(colorIs(frame, 170, 60, BLACK));
    UnloadImage(frame);

    UnloadTexture(turn);
    UnloadTexture(end);
}

TEST(TileDrawing, TrackCornerTurnsAboutItsBlocksCentreAndPathNeverTurns) {
    World world(12, 12);
    world.placeTile(2, 2, TrackCorner, 90.0f);
    world.placeTile(7, 2, Path, 90.0f);
    world.placeTile(7, 4, Track, 270.0f);

    TileTextureCatalog catalog;
    const Texture2D picture = quadrantTexture();
    catalog.textures[tilePictureKey(TrackCorner, 2)] = picture;
    catalog.textures[tilePictureKey(Path, 0)] = picture;
    catalog.textures[tilePictureKey(Track, 1)] = picture;

    Image frame = renderFrame([&] { drawTiles(world, View{{0, 0}, 2.0f}, catalog); });
    {
        SCOPED_TRACE("track corner at 90 on its 3 x 3 block at (64, 64), 96 pixels wide");
        expectQuadrants(frame, 64, 64, 96, BottomLeft, TopLeft, TopRight, BottomRight);
        EXPECT_TRUE(colorIs(frame, 63, 112, BLACK));
        EXPECT_TRUE(colorIs(frame, 160, 112, BLACK));
        EXPECT_TRUE(colorIs(frame, 112, 63, BLACK));
        EXPECT_TRUE(colorIs(frame, 112, 160, BLACK));
    }
    {
        SCOPED_TRACE("path holding 90, drawn unturned");
        expectQuadrants(frame, 224, 64, 32, TopLeft, TopRight, BottomRight, BottomLeft);
    }
    {
        SCOPED_TRACE("track at 270");
        expectQuadrants(frame, 224, 128, 32, TopRight, BottomRight, BottomLeft, TopLeft);
    }
    UnloadImage(frame);
    UnloadTexture(picture);
}

class ScratchFolder : public ScratchWorkingFolder {};

TEST_F(ScratchFolder, LoadReadsEachPictureUnderItsKeyAndKeepsMissingOnesAsEmptyTextures) {
    // Every picture but the last, each a different width so that a mix-up of files shows.
    for (std::size_t i = 0; i + 1 < tilePictureFiles.size(); ++i) {
        Image image = GenImageColor(static_cast<int>(i) + 1, 3, WHITE);
        const std::string path = std::string(DefaultPictureFolder) + "/" + tilePictureFiles[i].path;
        ASSERT_TRUE(ExportImage(image, path.c_str()));
        UnloadImage(image);
    }

    TileTextureCatalog catalog;
    catalog.load(readPictureFile);
    EXPECT_TRUE(catalog.loaded);
    ASSERT_EQ(catalog.textures.size(), tilePictureFiles.size());
    for (std::size_t i = 0; i + 1 < tilePictureFiles.size(); ++i) {
        SCOPED_TRACE(tilePictureFiles[i].path);
        const Texture2D texture = catalog.textures.at(tilePictureFiles[i].key);
        EXPECT_NE(texture.id, 0u);
        EXPECT_EQ(texture.width, static_cast<int>(i) + 1);
    }
    // railTurnRightDown.png is missing: stored as an empty texture, so the corner is invisible.
    EXPECT_TRUE(catalog.hasTexture(TrackCorner, 2));
    EXPECT_EQ(catalog.getTexture(TrackCorner, 2).id, 0u);

    catalog.unload();
    EXPECT_FALSE(catalog.loaded);
    EXPECT_TRUE(catalog.textures.empty());
    EXPECT_FALSE(catalog.hasTexture(Path, 0));
}
}  // namespace
