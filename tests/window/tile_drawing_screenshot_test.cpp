// Every road mask drawn with stand-in pictures whose bands lead out of their open sides: each road
// must open on exactly the sides its mask joins (a road joining nothing is the straight piece). With BRINDLEWICK_SCREENSHOT_DIR naming a folder, it
// also writes pictures of every ground kind and road mask there, with the stand-ins, with the real
// pictures (from resources/ under the working folder) and without pictures, for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "app/shell/picture_files.h"
#include "view/view.h"
#include "window_fixture.h"
#include "world/road_piece.h"
#include "world/tile_drawing.h"
#include "world/tile_texture_catalog.h"
#include "world/world.h"

namespace {
namespace fs = std::filesystem;

constexpr Color Asphalt{70, 70, 78, 255};
constexpr Color Lane{190, 190, 200, 255};

// A stand-in picture of side px: a light band from the centre to each open side (bits of ConnectionMask).
Texture2D standInPicture(int px, Color ground, Color band, uint8_t openSides) {
    Image image = GenImageColor(px, px, ground);
    const int w = px / 3;
    const int a = (px - w) / 2;
    ImageDrawRectangle(&image, a, a, w, w, band);
    if (openSides & North) ImageDrawRectangle(&image, a, 0, w, a, band);
    if (openSides & South) ImageDrawRectangle(&image, a, a + w, w, px - a - w, band);
    if (openSides & West) ImageDrawRectangle(&image, 0, a, a, w, band);
    if (openSides & East) ImageDrawRectangle(&image, a + w, a, px - a - w, w, band);
    ImageDrawRectangleLines(&image, {0, 0, static_cast<float>(px), static_cast<float>(px)}, 1, BLACK);
    const Texture2D texture = LoadTextureFromImage(image);
    UnloadImage(image);
    return texture;
}

// Pictures facing the way the editor expects at rotation 0.
TileTextureCatalog standInCatalog() {
    TileTextureCatalog catalog;
    const auto road = [&](RoadPiece piece, uint8_t sides) {
        catalog.textures[tilePictureKey(TileType::Road, static_cast<int>(piece))] =
            standInPicture(32, Asphalt, Lane, sides);
    };
    road(RoadPiece::Straight, East | West);
    road(RoadPiece::Turn, North | West);
    road(RoadPiece::Tee, East | South | West);
    road(RoadPiece::Cross, North | East | South | West);
    road(RoadPiece::End, South);
    catalog.textures[tilePictureKey(TileType::Path, 0)] = standInPicture(16, DARKGREEN, LIME, 0);
    catalog.textures[tilePictureKey(TileType::Track, 1)] = standInPicture(16, BEIGE, BROWN, East | West);
    catalog.textures[tilePictureKey(TileType::TrackCorner, 2)] = standInPicture(48, BEIGE, BROWN, East | South);
    return catalog;
}

// Every road mask in its own 6 x 6 block (paths on the sides in the mask), then every other kind
// at every rotation, an unknown kind and a small road network.
World everyKindWorld() {
    World world(30, 40);
    for (int mask = 0; mask < 16; ++mask) {
        const int bx = (mask % 4) * 6;
        const int by = (mask / 4) * 6;
        world.placeTile(bx + 2, by + 2, TileType::Road, 0.0f);
        if (mask & North) world.placeTile(bx + 2, by + 1, TileType::Path, 0.0f);
        if (mask & South) world.placeTile(bx + 3, by + 4, TileType::Path, 0.0f);
        if (mask & West) world.placeTile(bx + 1, by + 3, TileType::Path, 0.0f);
        if (mask & East) world.placeTile(bx + 4, by + 2, TileType::Path, 0.0f);
    }
    for (int turn = 0; turn < 4; ++turn) {
        const float degrees = 90.0f * static_cast<float>(turn);
        world.placeTile(26 + 2 * turn, 1, TileType::Track, degrees);
        world.placeTile(26 + 4 * (turn % 2), 3 + 4 * (turn / 2), TileType::TrackCorner, degrees);
    }
    world.placeTile(26, 12, TileType::Path, 90.0f);
    world.setCellRaw(28, 12, static_cast<TileType>(7), 0.0f);
    world.placeTile(30, 18, TileType::Road, 0.0f);
    world.placeTile(28, 18, TileType::Road, 0.0f);
    world.placeTile(32, 18, TileType::Road, 0.0f);
    world.placeTile(30, 16, TileType::Road, 0.0f);
    world.placeTile(30, 20, TileType::Road, 0.0f);
    world.placeTile(34, 18, TileType::Path, 0.0f);
    world.placeTile(35, 18, TileType::Path, 0.0f);
    world.refreshConnections();
    return world;
}

// The colour of the pixel 3 pixels inside the middle of each side of a road piece at (x, y), 32 pixels
// wide: the stand-in's band where the side is open, asphalt where it is closed.
void expectOpenSides(const Image& frame, int x, int y, uint8_t open) {
    struct Side {
        uint8_t bit;
        int dx, dy;
        const char* name;
    };
    const Side sides[] = {{North, 16, 3, "north"}, {East, 28, 16, "east"}, {South, 16, 28, "south"}, {West, 3, 16, "west"}};
    for (const Side& side : sides) {
        const Color seen = pixelAt(frame, x + side.dx, y + side.dy);
        const Color expected = (open & side.bit) ? Lane : Asphalt;
        EXPECT_TRUE(seen.r == expected.r && seen.g == expected.g && seen.b == expected.b)
            << "open sides " << int{open} << ", " << side.name << " side: (" << int{seen.r} << ", " << int{seen.g} << ", "
            << int{seen.b} << ")";
    }
}

void writePictures(const char* dir, const World& world, const TileTextureCatalog& standIn) {
    TileTextureCatalog real;
    real.load(readPictureFile);
    const TileTextureCatalog none;
    const View views[] = {View{}, View{{-150.0f, -100.0f}, 2.5f}};
    const char* viewNames[] = {"zoom1", "zoom2.5-panned"};
    const std::pair<const char*, const TileTextureCatalog*> catalogs[] = {
        {"resources", &real}, {"standin", &standIn}, {"fallback", &none}};
    for (const auto& [catalogName, catalog] : catalogs) {
        for (int v = 0; v < 2; ++v) {
            const View& view = views[v];
            Image frame = renderFrame([&, catalog = catalog] {
                DrawRectangle(0, 0, TestWindowWidth, TestWindowHeight, RAYWHITE);
                drawTiles(world, view, *catalog);
                for (int mask = 0; mask < 16; ++mask) {
                    const Vector2 at = gridToScreen((mask % 4) * 6, (mask / 4) * 6, view.offset, view.zoom);
                    DrawText(TextFormat("%d", mask), static_cast<int>(at.x) + 2, static_cast<int>(at.y) + 2,
                             static_cast<int>(10 * view.zoom), DARKBLUE);
                }
            });
            const fs::path file = fs::path(dir) / (std::string("tiles-") + catalogName + "-" + viewNames[v] + ".png");
            EXPECT_TRUE(ExportImage(frame, file.c_str()));
            UnloadImage(frame);
        }
    }
    real.unload();
}

TEST(TileDrawingScreenshot, EveryRoadMaskOpensOnExactlyItsSides) {
    const World world = everyKindWorld();
    for (int mask = 0; mask < 16; ++mask)
        ASSERT_EQ(world.cellAt((mask % 4) * 6 + 2, (mask / 4) * 6 + 2).mask, mask);
    TileTextureCatalog standIn = standInCatalog();

    Image frame = renderFrame([&] { drawTiles(world, View{}, standIn); });
    for (int mask = 0; mask < 16; ++mask) {
        // A road that joins nothing shows the straight piece, east to west.
        const uint8_t open = mask == 0 ? East | West : static_cast<uint8_t>(mask);
        expectOpenSides(frame, ((mask % 4) * 6 + 2) * TileSize, ((mask / 4) * 6 + 2) * TileSize, open);
    }
    UnloadImage(frame);

    if (const char* dir = std::getenv("BRINDLEWICK_SCREENSHOT_DIR")) writePictures(dir, world, standIn);
    standIn.unload();
}
}  // namespace
