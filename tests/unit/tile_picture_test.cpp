/*
 * Tests how a placed tile turns into pixels. tilePictureFor picks a picture variant and turn from
 * a cell's kind, rotation and neighbour mask. tilePiecePixels bounds the pixels a piece can colour
 * under a view's offset and zoom. tileOriginsWithin lists which tile origins reach into a pixel
 * box, in drawing order, and tilePieceQuad maps a picture of any size onto a piece's square.
 * Expected values are worked out by hand from the grid geometry.
 */
#include "world/tile_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "world/world.h"

namespace {
constexpr TileType Path = TileType::Path;
constexpr TileType Road = TileType::Road;
constexpr TileType Track = TileType::Track;
constexpr TileType TrackCorner = TileType::TrackCorner;

// Builds a cell as it would hold a tile's origin. Only kind, rotation and mask are set, and
// everything else keeps Cell's defaults.
Cell origin(TileType type, float rotation = 0.0f, uint8_t mask = 0) {
    Cell cell;
    cell.type = type;
    cell.rotation = rotation;
    cell.mask = mask;
    return cell;
}

TEST(TilePictureChoice, VariantAndRotationByKind) {
    struct Case {
        const char* what;
        Cell origin;
        int variant;
        float rotation;
    };
    // Gives every argument explicitly, so no case depends on origin's default rotation or mask.
    const auto cell = [](TileType type, float rotation, uint8_t mask) { return origin(type, rotation, mask); };
    // For roads the expected variant and turn come from the mask alone, and the stored rotation is
    // ignored. For track kinds the stored rotation is kept and the mask plays no part.
    const Case cases[] = {
        {"a path is never turned", cell(Path, 90, 0), 0, 0},
        {"track keeps its rotation", cell(Track, 90, 0), 1, 90},
        {"track corner keeps its rotation", cell(TrackCorner, 270, 0), 2, 270},
        {"a lone road is straight east-west whatever it holds", cell(Road, 90, 0), 1, 0},
        {"road east and south: turn at 180", cell(Road, 0, East | South), 2, 180},
        {"road north only: end at 180", cell(Road, 0, North), 5, 180},
        {"an unknown kind is chosen like a road", cell(static_cast<TileType>(7), 90, East | West | North), 3, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TilePicture picture = tilePictureFor(c.origin);
        EXPECT_EQ(picture.variant, c.variant);
        EXPECT_EQ(picture.rotation, c.rotation);
    }
}

// The box a piece can colour, by hand: the pixels from one below the floor of its top-left corner to
// one past the ceiling of its bottom-right one, or, turned by another angle than quarters, of the
// circle its corners sweep.
TEST(TilePiecePixels, EachKindAtSeveralZoomsAndTurns) {
    struct Case {
        const char* what;
        int32_t col, row;
        Cell cell;
        View view;
        PixelBox box;
    };
    // Squares are 16 pixels at zoom 1, and the view's offset is added after scaling. For the road,
    // col 2 at zoom 1.5 gives x = 2 * 24 - 10.5 = 37.5, floored to 37 and widened to 36. Its 2 x 2
    // footprint ends at 85.5, ceiled to 86 and widened to 87. Rows give 76.25 to 124.25, hence 75
    // and 126.
    const Case cases[] = {
        {"path, zoom 1", 2, 3, origin(Path), View{}, {31, 47, 49, 65}},
        {"road (2 x 2), zoom 1.5, a fractional offset", 2, 3, origin(Road, 0, East), View{{-10.5f, 4.25f}, 1.5f},
         {36, 75, 87, 126}},
        {"track corner (3 x 3) turned a quarter, zoom 3", 0, 0, origin(TrackCorner, 270), View{{-48, -96}, 3.0f},
         {-49, -97, 97, 49}},
        {"track turned half round, zoom 2", 1, 1, origin(Track, 180), View{{0, 0}, 2.0f}, {31, 31, 65, 65}},
        {"track turned by 45 degrees: the circle of its corners", 5, 5, origin(Track, 45), View{}, {75, 75, 101, 101}},
        {"track corner turned by -30 degrees, zoom 2", 1, 0, origin(TrackCorner, -30), View{{0, 0}, 2.0f},
         {11, -21, 149, 117}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tilePiecePixels(c.col, c.row, c.cell, c.view), c.box);
    }
    // A turn that is no number could colour anything.
    const PixelBox anywhere = tilePiecePixels(1, 1, origin(Track, NAN), View{});
    EXPECT_LT(anywhere.left, -1000000);
    EXPECT_GT(anywhere.bottom, 1000000);
}

TEST(TilePiecePixels, OriginsWithinABoxAreThoseThatReachIntoItInDrawingOrder) {
    // The world is shown with the default view, so each square is 16 pixels from pixel 0.
    World world(10, 10);
    world.placeTile(0, 0, TrackCorner, 0);
    world.placeTile(6, 2, Road, 0);
    world.placeTile(5, 5, Path, 0);
    struct Case {
        const char* what;
        PixelBox box;
        std::vector<GridPoint> origins;
    };
    // Pixel 40 falls in square (2, 2), the last of the 3 x 3 corner placed at (0, 0). Its origin
    // is still reported, although square (0, 0) itself ends at pixel 16.
    const Case cases[] = {
        {"the corner's last square: its origin lies outside the box", {40, 40, 41, 41}, {{0, 0}}},
        {"the path alone", {85, 85, 86, 86}, {{5, 5}}},
        {"everything, row by row", {0, 0, 160, 160}, {{0, 0}, {6, 2}, {5, 5}}},
        {"free ground", {10, 130, 20, 140}, {}},
        {"nothing at all", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tileOriginsWithin(world, View{}, c.box), c.origins);
    }
}

TEST(TilePieceQuad, StretchesThePictureOverThePieceAndTurnsItAboutItsCentre) {
    // A 144-pixel picture is drawn onto a 48-pixel piece at (10, 20). The destination sits at the
    // piece's centre, 10 + 24 = 34 and 20 + 24 = 44. With origin 24 the 90-degree turn pivots
    // about that centre rather than about a corner.
    const PictureQuad quad = tilePieceQuad(TilePicture{2, 90.0f}, {10.0f, 20.0f}, 48.0f, 144, 144);
    EXPECT_EQ(quad.source.width, 144.0f);
    EXPECT_EQ(quad.source.height, 144.0f);
    EXPECT_EQ(quad.destination.x, 34.0f);
    EXPECT_EQ(quad.destination.y, 44.0f);
    EXPECT_EQ(quad.destination.width, 48.0f);
    EXPECT_EQ(quad.origin.x, 24.0f);
    EXPECT_EQ(quad.rotation, 90.0f);
}
}  // namespace
