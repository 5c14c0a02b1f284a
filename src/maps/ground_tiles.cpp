#include "maps/ground_tiles.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "view/view.h"
#include "world/tile_picture.h"
#include "world/tile_texture_catalog.h"
#include "world/world.h"

namespace {
constexpr std::size_t CellBytes = std::size_t{TileSize} * TileSize * 4;

// What decides a square's pixels: the piece's kind and picture, how far it is turned, and which of its
// squares it is.
struct CellRecipe {
    int32_t type = 0;
    int variant = 0;
    int quarters = 0;        // clockwise quarter turns, or -1 for any other angle
    uint32_t angleBits = 0;  // that angle, when quarters is -1
    int dx = 0;
    int dy = 0;
    bool operator==(const CellRecipe&) const = default;
};

struct CellRecipeHash {
    std::size_t operator()(const CellRecipe& r) const {
        uint64_t h = static_cast<uint32_t>(r.type);
        for (const uint64_t part : {uint64_t(r.variant), uint64_t(r.quarters + 1), uint64_t(r.angleBits),
                                    uint64_t(r.dx), uint64_t(r.dy)})
            h = (h ^ part) * 0x100000001b3u;
        return static_cast<std::size_t>(h);
    }
};

// Clockwise quarter turns of a rotation that is a whole number of them; -1 for any other.
int quarterTurns(float rotation) {
    if (!std::isfinite(rotation) || std::fmod(rotation, 90.0f) != 0.0f) return -1;
    const int quarters = static_cast<int>(std::fmod(rotation, 360.0f) / 90.0f);
    return (quarters % 4 + 4) % 4;
}

// The texel of a picture `extent` texels long that a piece `size` pixels long shows at pixel i: the
// one under the pixel's centre, as nearest sampling takes it.
int texelAt(int i, int extent, int size) {
    return static_cast<int>((int64_t{2} * i + 1) * extent / (int64_t{2} * size));
}

void copyTexel(const RgbaPixels& picture, int u, int v, uint8_t* to) {
    std::memcpy(to, picture.rgba.data() + (static_cast<std::size_t>(v) * picture.width + u) * 4, 4);
}

// The square (dx, dy) of a piece of size x size pixels showing the picture turned by quarters: each
// pixel of the turned piece is a pixel of the unturned one, and that a texel of the picture.
void drawQuarterTurned(const RgbaPixels& picture, int size, int quarters, int dx, int dy, uint8_t* cell) {
    for (int y = 0; y < TileSize; ++y) {
        for (int x = 0; x < TileSize; ++x) {
            const int px = dx * TileSize + x, py = dy * TileSize + y;
            const int last = size - 1;
            // Turned clockwise, the picture's column i and row j land at (last - j, i) after one quarter.
            int i = px, j = py;
            if (quarters == 1) i = py, j = last - px;
            if (quarters == 2) i = last - px, j = last - py;
            if (quarters == 3) i = last - py, j = px;
            copyTexel(picture, texelAt(i, picture.width, size), texelAt(j, picture.height, size),
                      cell + (static_cast<std::size_t>(y) * TileSize + x) * 4);
        }
    }
}

// The same for a turn by any finite angle: each pixel's centre turned back about the piece's centre,
// where it may fall outside the picture.
void drawTurned(const RgbaPixels& picture, int size, float degrees, int dx, int dy, uint8_t* cell) {
    if (!std::isfinite(degrees)) return;
    const double radians = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    const double c = std::cos(radians), s = std::sin(radians), half = size / 2.0;
    for (int y = 0; y < TileSize; ++y) {
        for (int x = 0; x < TileSize; ++x) {
            const double px = dx * TileSize + x + 0.5 - half, py = dy * TileSize + y + 0.5 - half;
            const double u = (px * c + py * s + half) * picture.width / size;
            const double v = (-px * s + py * c + half) * picture.height / size;
            if (u < 0.0 || v < 0.0 || u >= picture.width || v >= picture.height) continue;
            copyTexel(picture, static_cast<int>(u), static_cast<int>(v),
                      cell + (static_cast<std::size_t>(y) * TileSize + x) * 4);
        }
    }
}

// The pixels the ground draws on one square of a piece, from transparent.
void drawCell(const Cell& origin, const TilePicture& picture, const CellRecipe& recipe,
              const std::unordered_map<int32_t, RgbaPixels>& pictures, uint8_t* cell) {
    std::memset(cell, 0, CellBytes);
    const auto found = pictures.find(tilePictureKey(origin.type, picture.variant));
    if (found == pictures.end()) {
        // No picture for the key: the whole piece in its kind's colour, unturned.
        const Color colour = tileFallbackColor(origin.type);
        for (std::size_t i = 0; i < CellBytes; i += 4) {
            cell[i] = colour.r;
            cell[i + 1] = colour.g;
            cell[i + 2] = colour.b;
            cell[i + 3] = colour.a;
        }
        return;
    }
    const RgbaPixels& image = found->second;
    if (!image.hasPixels()) return;
    const int size = tileFootprint(origin.type) * TileSize;
    if (recipe.quarters >= 0)
        drawQuarterTurned(image, size, recipe.quarters, recipe.dx, recipe.dy, cell);
    else
        drawTurned(image, size, picture.rotation, recipe.dx, recipe.dy, cell);
}

bool drawsAnything(const uint8_t* cell) {
    for (std::size_t i = 3; i < CellBytes; i += 4)
        if (cell[i] != 0) return true;
    return false;
}
}  // namespace

GroundTiles collectGroundTiles(const World& world, const std::unordered_map<int32_t, RgbaPixels>& tilePictures) {
    GroundTiles tiles;
    const std::vector<Cell>& grid = world.grid();
    tiles.squares.assign(grid.size(), 0);
    // The cell number of each recipe met so far; 0 for one that draws nothing.
    std::unordered_map<CellRecipe, uint32_t, CellRecipeHash> known;
    // The cell number of each kind and pixels met so far.
    std::unordered_map<std::string, uint32_t> cellsByContent;
    std::vector<uint8_t> cell(CellBytes);
    for (int32_t row = 0; row < world.rows(); ++row) {
        for (int32_t col = 0; col < world.cols(); ++col) {
            const std::size_t index = static_cast<std::size_t>(row) * static_cast<std::size_t>(world.cols()) + col;
            const Cell& square = grid[index];
            if (square.type == TileType::Empty) continue;
            const Cell origin = world.cellAt(col + square.originDx, row + square.originDy);
            const TilePicture picture = tilePictureFor(origin);
            const int quarters = quarterTurns(picture.rotation);
            const CellRecipe recipe{static_cast<int32_t>(origin.type),
                                    picture.variant,
                                    quarters,
                                    quarters < 0 ? std::bit_cast<uint32_t>(picture.rotation) : 0u,
                                    -square.originDx,
                                    -square.originDy};
            const auto [entry, isNew] = known.try_emplace(recipe, 0u);
            if (isNew) {
                drawCell(origin, picture, recipe, tilePictures, cell.data());
                if (drawsAnything(cell.data())) {
                    // Another recipe may draw the same pixels (a track turned a half, a colour).
                    std::string content(reinterpret_cast<const char*>(&recipe.type), sizeof recipe.type);
                    content.append(reinterpret_cast<const char*>(cell.data()), cell.size());
                    const auto [same, isNewCell] = cellsByContent.try_emplace(std::move(content), tiles.count + 1u);
                    if (isNewCell) {
                        tiles.pixels.insert(tiles.pixels.end(), cell.begin(), cell.end());
                        tiles.kinds.push_back(origin.type);
                        ++tiles.count;
                    }
                    entry->second = same->second;
                }
            }
            tiles.squares[index] = entry->second;
        }
    }
    return tiles;
}

int groundTilesetColumns(const GroundTiles& tiles) { return std::min(tiles.count, GroundTilesetColumns); }

RgbaPixels groundTilesetImage(const GroundTiles& tiles) {
    RgbaPixels image;
    const int columns = groundTilesetColumns(tiles);
    if (columns == 0) return image;
    const int rows = (tiles.count + columns - 1) / columns;
    image.width = columns * TileSize;
    image.height = rows * TileSize;
    image.rgba.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);
    const std::size_t rowBytes = std::size_t{TileSize} * 4;
    for (int n = 0; n < tiles.count; ++n) {
        const uint8_t* from = tiles.pixels.data() + static_cast<std::size_t>(n) * CellBytes;
        const int left = (n % columns) * TileSize, top = (n / columns) * TileSize;
        for (int y = 0; y < TileSize; ++y)
            std::memcpy(image.rgba.data() + ((static_cast<std::size_t>(top) + y) * image.width + left) * 4,
                        from + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    }
    return image;
}
