#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "maps/map_pictures.h"
#include "world/tile_type.h"

class World;

// The ground of a town as the cells of a tile layer: each square's tile is the 16 x 16 pixels that the
// ground draws on that square at zoom 1, so that a tile layer of them over the background draws the
// ground exactly. Turned pieces get cells of their own, turned pixel for pixel.

// The distinct cells the town's ground uses, in the order they are first met row by row, and which
// one each square shows.
struct GroundTiles {
    int count = 0;
    std::vector<uint8_t> pixels;      // count cells of TileSize x TileSize RGBA pixels, one after another
    std::vector<TileType> kinds;      // the kind of the piece each cell was cut from
    std::vector<uint32_t> squares;    // row by row: 1 + the cell's index, 0 where nothing is drawn
};

// The cells of the World's ground, drawn from the ground pieces' pictures (MapPictures::tiles) as
// drawTilePiece draws them at zoom 1: the picture stretched over the piece by nearest texels, turned
// about the piece's centre; a piece whose key has no picture is a rectangle of its kind's fallback
// colour, and one whose picture has no pixels draws nothing. A piece turned by an angle other than
// whole quarters (only a hand-edited file holds one) is drawn within its own squares only. A square
// whose pixels are all transparent shows no cell.
GroundTiles collectGroundTiles(const World& world, const std::unordered_map<int32_t, RgbaPixels>& tilePictures);

// The cells side by side, at most GroundTilesetColumns in a row, row after row, the last row filled out
// with transparent cells: the tileset's image. No pixels when there are no cells.
constexpr int GroundTilesetColumns = 16;
int groundTilesetColumns(const GroundTiles& tiles);
RgbaPixels groundTilesetImage(const GroundTiles& tiles);
