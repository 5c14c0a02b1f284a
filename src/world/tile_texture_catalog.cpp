/*
 * Lists the ground picture files with their kinds, variants and keys, and looks textures up by key
 * in the catalog's map. A lookup that misses falls back to variant 1 of the same kind.
 */
#include "world/tile_texture_catalog.h"

#include "world/road_piece.h"

namespace {
// The key is worked out here with tilePictureKey, so each entry's key matches what hasTexture and
// getTexture compute for the same kind and variant.
constexpr TilePictureFile file(TileType type, int variant, const char* path) {
    return {type, variant, tilePictureKey(type, variant), path};
}
// Road variants are the RoadPiece values, the same numbers that tilePictureFor takes from
// roadPieceForMask.
constexpr int roadVariant(RoadPiece piece) { return static_cast<int>(piece); }
}  // namespace

// Path uses variant 0, Track variant 1 and TrackCorner variant 2, matching what tilePictureFor
// returns for those kinds.
const std::array<TilePictureFile, 8> tilePictureFiles = {{
    file(TileType::Path, 0, "sidewalk.png"),
    file(TileType::Road, roadVariant(RoadPiece::Straight), "road2x2Horizontal.png"),
    file(TileType::Road, roadVariant(RoadPiece::Turn), "road2x2TurnRightDown.png"),
    file(TileType::Road, roadVariant(RoadPiece::Tee), "road2x2TDown.png"),
    file(TileType::Road, roadVariant(RoadPiece::Cross), "road2x2Cross.png"),
    file(TileType::Road, roadVariant(RoadPiece::End), "road2x2EndDown.png"),
    file(TileType::Track, 1, "railHorizontal.png"),
    file(TileType::TrackCorner, 2, "railTurnRightDown.png"),
}};

bool TileTextureCatalog::hasTexture(TileType type, int variant) const {
    return textures.contains(tilePictureKey(type, variant));
}

Texture2D TileTextureCatalog::getTexture(TileType type, int variant) const {
    const auto found = textures.find(tilePictureKey(type, variant));
    if (found != textures.end()) return found->second;
    // If a road's Cross key were absent, this would return the straight road stored under variant
    // 1.
    return textureOrEmpty(textures, tilePictureKey(type, 1));
}
