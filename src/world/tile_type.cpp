#include "world/tile_type.h"

int tileFootprint(TileType type) {
    // Any kind other than Road and TrackCorner, including integers outside the enum, covers one
    // square.
    switch (type) {
    case TileType::Road: return 2;
    case TileType::TrackCorner: return 3;
    default: return 1;
    }
}

const char* tileTypeName(TileType type) {
    switch (type) {
    case TileType::Empty: return "Empty";
    case TileType::Path: return "Path";
    case TileType::Road: return "Road";
    case TileType::Track: return "Track";
    case TileType::TrackCorner: return "Track Corner";
    }
    // Reached for any integer outside the named kinds, since the switch has no default.
    return "Unknown";
}

Color tileFallbackColor(TileType type) {
    switch (type) {
    case TileType::Path: return LIME;
    case TileType::Road: return GRAY;
    case TileType::Track:
    case TileType::TrackCorner: return BROWN;
    // Empty and unknown kinds get BLANK, so their fallback draws nothing visible.
    default: return BLANK;
    }
}

namespace {
bool isTrackKind(TileType type) { return type == TileType::Track || type == TileType::TrackCorner; }
}  // namespace

bool tilesConnect(TileType a, TileType b) {
    // Empty joins nothing, not even another Empty square.
    if (a == TileType::Empty || b == TileType::Empty) return false;
    // Equal kinds always join, so an unknown integer joins only squares holding the same integer.
    if (a == b) return true;
    if (a == TileType::Road) return b == TileType::Path;
    if (a == TileType::Path) return b == TileType::Road;
    // Road and Path join each other, and the two track kinds join each other; road and track never
    // join.
    return isTrackKind(a) && isTrackKind(b);
}
