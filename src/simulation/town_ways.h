#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "buildings/building.h"
#include "raylib.h"
#include "simulation/path_routes.h"
#include "view/view.h"
#include "world/tile_type.h"

class World;

// The ways through a town that its movers follow, derived in one place from the pieces and buildings
// the World holds: how road pieces join, how the ends of track pieces meet, and where each house's and
// pizza shop's door is. Positions are in squares: (col, row) is a square's top-left corner and
// (col + 0.5, row + 0.5) its centre.

// A road piece and the road pieces beside it that share a side with it.
struct RoadTile {
    GridPoint origin;
    std::array<int32_t, 8> exits{};  // indices of the pieces beside it, East side first, then S, W, N
    int exitCount = 0;
    Vector2 centre() const { return {static_cast<float>(origin.col) + 1.0f, static_cast<float>(origin.row) + 1.0f}; }
};

// A track piece that trains run on: from one end to the other, straight across a Track square or
// round a quarter circle through a Track Corner. Its two ends lie at the middles of sides of squares;
// pieces whose ends meet are joined, as their pictures show.
struct TrackTile {
    GridPoint origin;
    TileType type = TileType::Track;
    float rotation = 0.0f;
    std::array<Vector2, 2> ends{};
    bool curved = false;
    Vector2 centre{};   // of the curve
    float length = 1.0f;
    int32_t run = -1;   // the connected run of track it belongs to
};

// A point on a track piece, `along` squares from one of its ends, and the way a train there faces
// (degrees, clockwise on screen from east) when it runs away from that end.
struct TrackPoint {
    Vector2 position{};
    float heading = 0.0f;
};
TrackPoint trackPointOf(const TrackTile& tile, int fromEnd, float along);

// A house or pizza shop, and the path square at its door: of the path squares that touch its footprint
// on any side, the one nearest the middle of its bottom edge.
struct Doorway {
    std::size_t building = 0;  // index in the World's building list
    BuildingType type = BuildingType::None;
    bool hasDoor = false;
    GridPoint door{};
};

struct TownWays {
    std::vector<RoadTile> roads;          // in the order of their origins, row by row
    std::vector<TrackTile> tracks;        // likewise
    int32_t trackRuns = 0;
    std::vector<Doorway> homes;           // houses (red houses and houses), in list order
    std::vector<Doorway> shops;           // pizza shops, in list order
    PathField toShops;                    // walks to the nearest pizza shop's door

    // The road or track piece whose origin is the square, or -1.
    int32_t roadAt(GridPoint origin) const;
    int32_t trackAt(GridPoint origin) const;
    // The track pieces with an end at the point, and which of their ends it is.
    struct TrackEnd {
        int32_t tile = -1;
        int end = 0;
    };
    std::vector<TrackEnd> trackEndsAt(Vector2 point) const;

    // Built by buildTownWays; keys of origins and of track ends, sorted for lookups.
    std::vector<std::pair<int64_t, int32_t>> roadKeys;
    std::vector<std::pair<int64_t, int32_t>> trackKeys;
    std::vector<std::pair<int64_t, TrackEnd>> endKeys;
};

// The ways of the town as it is. Valid while the World stays as it was.
TownWays buildTownWays(const World& world);
