#include "world/tile_texture_catalog.h"

#include "world/road_piece.h"
#include "world/world.h"

const std::array<TilePictureFile, 8> tilePictureFiles = {{
    {tilePictureKey(TileType::Path, 0), "resources/sidewalk.png"},
    {tilePictureKey(TileType::Road, static_cast<int>(RoadPiece::Straight)), "resources/road2x2Horizontal.png"},
    {tilePictureKey(TileType::Road, static_cast<int>(RoadPiece::Turn)), "resources/road2x2TurnRightDown.png"},
    {tilePictureKey(TileType::Road, static_cast<int>(RoadPiece::Tee)), "resources/road2x2TDown.png"},
    {tilePictureKey(TileType::Road, static_cast<int>(RoadPiece::Cross)), "resources/road2x2Cross.png"},
    {tilePictureKey(TileType::Road, static_cast<int>(RoadPiece::End)), "resources/road2x2EndDown.png"},
    {tilePictureKey(TileType::Track, 1), "resources/railHorizontal.png"},
    {tilePictureKey(TileType::TrackCorner, 2), "resources/railTurnRightDown.png"},
}};

TilePicture tilePictureFor(const Cell& origin) {
    switch (origin.type) {
    // A path square looks the same every way round, so its stored rotation is not used.
    case TileType::Path: return {0, 0.0f};
    case TileType::Track: return {1, origin.rotation};
    case TileType::TrackCorner: return {2, origin.rotation};
    default:
        // Roads, and any kind the editor does not offer, face their neighbours by themselves.
        return {static_cast<int>(roadPieceForMask(origin.mask)), roadRotationForMask(origin.mask)};
    }
}

bool TileTextureCatalog::hasTexture(TileType type, int variant) const {
    return textures.contains(tilePictureKey(type, variant));
}

Texture2D TileTextureCatalog::getTexture(TileType type, int variant) const {
    const auto found = textures.find(tilePictureKey(type, variant));
    if (found != textures.end()) return found->second;
    return textureOrEmpty(textures, tilePictureKey(type, 1));
}
