#include "maps/ground_tiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

#include "world/road_piece.h"
#include "world/tile_picture.h"
#include "world/tile_texture_catalog.h"
#include "world/world.h"

namespace {
using Pictures = std::unordered_map<int32_t, RgbaPixels>;

// A picture whose every texel names itself: red its column, green its row, blue the given mark.
RgbaPixels namedTexels(int width, int height, uint8_t mark = 7) {
    RgbaPixels picture{width, height, {}};
    for (int v = 0; v < height; ++v)
        for (int u = 0; u < width; ++u)
            picture.rgba.insert(picture.rgba.end(), {static_cast<uint8_t>(u), static_cast<uint8_t>(v), mark, 255});
    return picture;
}

// The pictures of the catalog at the sizes the editor's are: three texels to each pixel at zoom 1.
Pictures editorSizedPictures() {
    Pictures pictures;
    for (const TilePictureFile& file : tilePictureFiles) {
        const int size = tileFootprint(file.type) * TileSize * 3;
        pictures[file.key] = namedTexels(size, size, static_cast<uint8_t>(file.key));
    }
    return pictures;
}

using Rgba = std::array<uint8_t, 4>;

// The pixel (x, y) of the cell that the square shows; none when it shows no cell.
Rgba pixelOf(const GroundTiles& tiles, const World& world, int32_t col, int32_t row, int x, int y) {
    const uint32_t cell = tiles.squares[static_cast<std::size_t>(row) * world.cols() + col];
    if (cell == 0) return {0, 0, 0, 0};
    Rgba pixel;
    std::memcpy(pixel.data(), tiles.pixels.data() + (static_cast<std::size_t>(cell - 1) * TileSize * TileSize + y * TileSize + x) * 4, 4);
    return pixel;
}

// Where the picture's corners land as a piece turns clockwise: the texel under a pixel's centre at
// three texels a pixel is the middle one of its three, so the picture's top-left texel shown is (1, 1)
// and its last (3n - 2) for a piece n pixels wide.
TEST(GroundTiles, QuarterTurnsCarryThePicturesCornersClockwise) {
    struct Case {
        const char* what;
        TileType type;
        float rotation;
        int32_t col, row;  // the square looked at, from the piece's origin at (2, 2)
        int x, y;          // the pixel looked at
        Rgba texel;        // red: the picture's column, green: its row
    };
    const uint8_t track = static_cast<uint8_t>(tilePictureKey(TileType::Track, 1));
    const uint8_t corner = static_cast<uint8_t>(tilePictureKey(TileType::TrackCorner, 2));
    const Case cases[] = {
        {"track unturned: top-left at top-left", TileType::Track, 0, 2, 2, 0, 0, {1, 1, track, 255}},
        {"track unturned: bottom-right at bottom-right", TileType::Track, 0, 2, 2, 15, 15, {46, 46, track, 255}},
        {"track, a quarter: top-left at top-right", TileType::Track, 90, 2, 2, 15, 0, {1, 1, track, 255}},
        {"track, a quarter: top-right at bottom-right", TileType::Track, 90, 2, 2, 15, 15, {46, 1, track, 255}},
        {"track, a half: top-left at bottom-right", TileType::Track, 180, 2, 2, 15, 15, {1, 1, track, 255}},
        {"track, three quarters: top-left at bottom-left", TileType::Track, 270, 2, 2, 0, 15, {1, 1, track, 255}},
        {"track, minus a quarter is three", TileType::Track, -90, 2, 2, 0, 15, {1, 1, track, 255}},
        {"track, five quarters is one", TileType::Track, 450, 2, 2, 15, 0, {1, 1, track, 255}},
        {"corner unturned: its middle square's first pixel", TileType::TrackCorner, 0, 3, 3, 0, 0, {49, 49, corner, 255}},
        {"corner, a quarter: top-left in the top-right square", TileType::TrackCorner, 90, 4, 2, 15, 0, {1, 1, corner, 255}},
        {"corner, a quarter: bottom-left in the top-left square", TileType::TrackCorner, 90, 2, 2, 0, 0, {1, 142, corner, 255}},
        {"corner, a half: top-left in the bottom-right square", TileType::TrackCorner, 180, 4, 4, 15, 15, {1, 1, corner, 255}},
        {"corner, three quarters: top-left in the bottom-left square", TileType::TrackCorner, 270, 2, 4, 0, 15, {1, 1, corner, 255}},
        {"a path is never turned", TileType::Path, 90, 2, 2, 0, 0, {1, 1, 16, 255}},
    };
    const Pictures pictures = editorSizedPictures();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world(8, 8);
        world.placeTile(2, 2, c.type, c.rotation);
        const GroundTiles tiles = collectGroundTiles(world, pictures);
        EXPECT_EQ(pixelOf(tiles, world, c.col, c.row, c.x, c.y), c.texel);
    }
}

// A road shows the picture its joins choose, turned as they say: a lone road is the straight piece
// unturned, and a road with a road below it a dead end turned so that its open side faces down.
TEST(GroundTiles, RoadsShowThePictureTheirJoinsChoose) {
    World world(8, 8);
    world.placeTile(0, 0, TileType::Road, 0);
    world.placeTile(4, 0, TileType::Road, 0);
    world.placeTile(4, 2, TileType::Road, 0);
    const GroundTiles tiles = collectGroundTiles(world, editorSizedPictures());
    const auto key = [](RoadPiece piece) { return static_cast<uint8_t>(tilePictureKey(TileType::Road, static_cast<int>(piece))); };
    EXPECT_EQ(pixelOf(tiles, world, 0, 0, 0, 0), (Rgba{1, 1, key(RoadPiece::Straight), 255}));
    // The end picture opens to the south unturned: the upper road is that, the lower one turned a half.
    EXPECT_EQ(pixelOf(tiles, world, 4, 0, 0, 0), (Rgba{1, 1, key(RoadPiece::End), 255}));
    EXPECT_EQ(pixelOf(tiles, world, 5, 3, 15, 15), (Rgba{1, 1, key(RoadPiece::End), 255}));
}

TEST(GroundTiles, EachDistinctSquareIsOneCellInTheOrderFirstMet) {
    World world(6, 12);
    for (int32_t col = 0; col < 10; ++col) world.placeTile(col, 0, TileType::Path, 0);
    world.placeTile(0, 2, TileType::Road, 0);
    world.placeTile(2, 2, TileType::Road, 0);  // joined to the first: a straight road of two pieces
    world.placeTile(6, 2, TileType::Track, 90);
    world.placeTile(7, 2, TileType::Track, 90);
    world.placeTile(8, 2, TileType::Track, 0);
    const GroundTiles tiles = collectGroundTiles(world, editorSizedPictures());
    // One path cell; a dead end each way, of two squares a row in two rows; the track across and along.
    ASSERT_EQ(tiles.count, 1 + 4 + 4 + 2);
    EXPECT_EQ(tiles.pixels.size(), static_cast<std::size_t>(tiles.count) * TileSize * TileSize * 4);
    const auto square = [&](int32_t col, int32_t row) { return tiles.squares[static_cast<std::size_t>(row) * 12 + col]; };
    for (int32_t col = 0; col < 10; ++col) EXPECT_EQ(square(col, 0), 1u);
    EXPECT_EQ(square(0, 2), 2u);
    EXPECT_EQ(square(1, 2), 3u);
    EXPECT_EQ(square(2, 2), 4u);
    EXPECT_EQ(square(3, 2), 5u);
    EXPECT_EQ(square(6, 2), 6u);
    EXPECT_EQ(square(7, 2), 6u);
    EXPECT_EQ(square(8, 2), 7u);
    EXPECT_EQ(square(0, 3), 8u) << "the second row of the roads comes after the first row of everything";
    EXPECT_EQ(square(11, 5), 0u);
    const std::vector<TileType> kinds{TileType::Path, TileType::Road,  TileType::Road, TileType::Road,
                                      TileType::Road, TileType::Track, TileType::Track, TileType::Road,
                                      TileType::Road, TileType::Road,  TileType::Road};
    EXPECT_EQ(tiles.kinds, kinds);
}

// What the ground draws where a picture is missing: a key the catalog has no picture for is its kind's
// fallback colour over the whole piece, unturned; a picture that could not be read draws nothing, and
// neither does a kind with no colour of its own.
TEST(GroundTiles, MissingPicturesAsTheGroundDrawsThem) {
    Pictures pictures = editorSizedPictures();
    pictures.erase(tilePictureKey(TileType::TrackCorner, 2));
    pictures[tilePictureKey(TileType::Path, 0)] = RgbaPixels{};
    World world(8, 8);
    world.placeTile(0, 0, TileType::TrackCorner, 90);
    world.placeTile(4, 0, TileType::Path, 0);
    world.placeTile(5, 0, static_cast<TileType>(9), 0);
    const GroundTiles tiles = collectGroundTiles(world, pictures);
    const Rgba brown{BROWN.r, BROWN.g, BROWN.b, BROWN.a};
    for (int32_t square = 0; square < 9; ++square) {
        EXPECT_EQ(pixelOf(tiles, world, square % 3, square / 3, 0, 0), brown);
        EXPECT_EQ(pixelOf(tiles, world, square % 3, square / 3, 15, 15), brown);
    }
    EXPECT_EQ(tiles.squares[4], 0u);
    EXPECT_EQ(tiles.squares[5], 0u);
    EXPECT_EQ(tiles.count, 1) << "the nine squares of one colour are one cell";
}

// Only a hand-edited file turns a piece by another angle; its picture is drawn turned, within its own
// squares, and a square it leaves bare shows no cell.
TEST(GroundTiles, AnyOtherAngleTurnsThePictureWithinItsOwnSquares) {
    Pictures pictures;
    pictures[tilePictureKey(TileType::Track, 1)] = namedTexels(48, 48);
    World world(4, 4);
    world.placeTile(1, 1, TileType::Track, 45);
    world.placeTile(3, 3, TileType::Track, NAN);
    const GroundTiles tiles = collectGroundTiles(world, pictures);
    // The corners of the square lie outside the picture turned by 45 degrees. The pixel right of and
    // below the middle, (0.5, 1.5) from it, turned back by 45 degrees is (1.41, 0.71) from the middle:
    // texel (3 x 9.41, 3 x 8.71); the top edge's middle, (0.5, -7.5), is (-4.95, -5.66): texel (9, 7).
    EXPECT_EQ(pixelOf(tiles, world, 1, 1, 0, 0)[3], 0);
    EXPECT_EQ(pixelOf(tiles, world, 1, 1, 15, 15)[3], 0);
    EXPECT_EQ(pixelOf(tiles, world, 1, 1, 8, 9), (Rgba{28, 26, 7, 255}));
    EXPECT_EQ(pixelOf(tiles, world, 1, 1, 8, 0), (Rgba{9, 7, 7, 255}));
    EXPECT_EQ(tiles.squares[15], 0u) << "a piece turned by no number draws nothing";
}

TEST(GroundTiles, TheTilesetImageHoldsTheCellsSixteenToARow) {
    GroundTiles tiles;
    tiles.count = 17;
    for (int n = 0; n < tiles.count; ++n)
        for (int i = 0; i < TileSize * TileSize; ++i)
            tiles.pixels.insert(tiles.pixels.end(), {static_cast<uint8_t>(n), static_cast<uint8_t>(i % TileSize),
                                                     static_cast<uint8_t>(i / TileSize), 255});
    const RgbaPixels image = groundTilesetImage(tiles);
    ASSERT_EQ(image.width, 256);
    ASSERT_EQ(image.height, 32);
    const auto at = [&](int x, int y) {
        const uint8_t* p = image.rgba.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(0, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(at(16 * 15 + 15, 15), (Rgba{15, 15, 15, 255}));
    EXPECT_EQ(at(3, 16 + 5), (Rgba{16, 3, 5, 255}));
    EXPECT_EQ(at(16 + 3, 16 + 5), (Rgba{0, 0, 0, 0})) << "the rest of the last row is transparent";

    tiles.count = 3;
    tiles.pixels.resize(3 * TileSize * TileSize * 4);
    EXPECT_EQ(groundTilesetImage(tiles).width, 48) << "fewer cells than a row make a narrower picture";
    EXPECT_FALSE(groundTilesetImage(GroundTiles{}).hasPixels());
}
}  // namespace
