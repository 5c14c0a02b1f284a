/*
 * Builds, from the world grid, the tables the simulation moves on: road pieces with the road
 * pieces beside them, track pieces with their two end points and the runs they join into, and the
 * doors of houses and pizza shops with a path field leading to the shop doors. Each piece is found
 * by a 64-bit key with the row above the column, held in vectors of key and value pairs that are
 * searched with lower_bound, so each vector must be sorted by key before any search. buildTownWays
 * fills the tables in one pass over the grid, sorts the end keys, then joins roads and finds runs,
 * both of which search those tables.
 */
#include "simulation/town_ways.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "world/world.h"

namespace {
constexpr float Pi = 3.14159265358979323846f;

// The row fills the high 32 bits and the column, as unsigned, the low 32, so for squares inside
// the grid keys sort by row, then column; row 2, col 5 gives 2·2^32 + 5.
int64_t keyOf(GridPoint square) {
    return (static_cast<int64_t>(square.row) << 32) | static_cast<uint32_t>(square.col);
}

// A point at the middle of a side of a square, or a square's corner, as whole half squares.
int64_t keyOf(Vector2 point) {
    // Doubling and rounding makes every half-square point a whole number, so two ends reached by
    // different float sums still share one key; (3.5, 1.0) gives x 7 and y 2.
    const auto halves = [](float v) { return static_cast<int64_t>(std::lround(v * 2.0f)); };
    return (halves(point.y) << 32) | static_cast<uint32_t>(halves(point.x));
}

// Binary search over pairs sorted by key; the pointer it returns points into the vector and is
// null when the key is absent.
template <typename Value>
const Value* find(const std::vector<std::pair<int64_t, Value>>& keys, int64_t key) {
    const auto found = std::lower_bound(keys.begin(), keys.end(), key,
                                        [](const auto& entry, int64_t wanted) { return entry.first < wanted; });
    return found != keys.end() && found->first == key ? &found->second : nullptr;
}

// Whole quarter turns of a rotation, 0 to 3; -1 for any other angle, on which no train runs.
int quarterTurns(float rotation) {
    // Only exact multiples of 90 pass, negative ones included: -90 gives -1 quarters, wrapped to
    // 3, and 450 gives 1.
    if (!std::isfinite(rotation) || std::fmod(rotation, 90.0f) != 0.0f) return -1;
    const long quarters = std::lround(rotation / 90.0f) % 4;
    return static_cast<int>(quarters < 0 ? quarters + 4 : quarters);
}

// A point turned clockwise on screen by quarter turns about a centre.
Vector2 turned(Vector2 point, Vector2 about, int quarters) {
    float dx = point.x - about.x, dy = point.y - about.y;
    for (int i = 0; i < quarters; ++i) {
        // With rows growing downwards, (dx, dy) to (-dy, dx) is one clockwise quarter turn: east
        // (1, 0) becomes south (0, 1).
        const float x = -dy;
        dy = dx;
        dx = x;
    }
    return {about.x + dx, about.y + dy};
}

// The track piece at its origin cell, or false for one no train can run on.
bool trackTileOf(GridPoint origin, const Cell& cell, TrackTile& tile) {
    const int quarters = quarterTurns(cell.rotation);
    if (quarters < 0) return false;
    tile.origin = origin;
    tile.type = cell.type;
    tile.rotation = cell.rotation;
    const float x = static_cast<float>(origin.col), y = static_cast<float>(origin.row);
    // A straight piece's ends are the middles of two opposite sides, one square apart.
    if (cell.type == TileType::Track) {
        // East to west unturned, north to south a quarter turned.
        if (quarters % 2 == 0)
            tile.ends = {Vector2{x, y + 0.5f}, Vector2{x + 1.0f, y + 0.5f}};
        else
            tile.ends = {Vector2{x + 0.5f, y}, Vector2{x + 0.5f, y + 1.0f}};
        tile.length = 1.0f;
        return true;
    }
    // A track corner, unturned, runs from the middle of its north side to the middle of its west side
    // round its top-left corner, a quarter circle of one and a half squares.
    const Vector2 middle{x + 1.5f, y + 1.5f};
    tile.ends = {turned({x + 1.5f, y}, middle, quarters), turned({x, y + 1.5f}, middle, quarters)};
    tile.curved = true;
    // The arc's centre is the footprint's top-left corner, turned with the piece, so both ends lie
    // 1.5 from it, the radius trackPointOf uses.
    tile.centre = turned({x, y}, middle, quarters);
    // About 2.356 squares.
    tile.length = 1.5f * Pi / 2.0f;
    return true;
}

// The door of a building: the path square touching its footprint nearest the middle of its bottom edge.
Doorway doorwayOf(const World& world, std::size_t index) {
    const Building& building = world.buildings()[index];
    Doorway doorway{index, building.type, false, {}};
    const float middleX = static_cast<float>(building.x) + static_cast<float>(building.width) / 2.0f;
    const float bottomY = static_cast<float>(building.y) + static_cast<float>(building.height);
    // Read only once hasDoor is set, so its starting value never matters.
    float nearest = 0.0f;
    const auto consider = [&](int32_t col, int32_t row) {
        if (!world.inGrid(col, row) || world.cellAt(col, row).type != TileType::Path) return;
        const float dx = static_cast<float>(col) + 0.5f - middleX, dy = static_cast<float>(row) + 0.5f - bottomY;
        const float distance = dx * dx + dy * dy;
        // A strictly nearer square is needed to replace the one kept, so of equal distances the
        // first one considered stays.
        if (doorway.hasDoor && distance >= nearest) return;
        doorway = {index, building.type, true, {col, row}};
        nearest = distance;
    };
    // Below first, so that of squares as near as each other the one below wins.
    for (int32_t k = 0; k < building.width; ++k) consider(building.x + k, building.y + building.height);
    for (int32_t k = 0; k < building.height; ++k) consider(building.x - 1, building.y + k);
    for (int32_t k = 0; k < building.height; ++k) consider(building.x + building.width, building.y + k);
    for (int32_t k = 0; k < building.width; ++k) consider(building.x + k, building.y - 1);
    return doorway;
}

void joinRoads(const World& world, TownWays& ways) {
    for (RoadTile& tile : ways.roads) {
        // Each of the four sides just outside the n-square footprint is scanned, and a road cell
        // found there is mapped back to the origin of its piece.
        const int32_t col = tile.origin.col, row = tile.origin.row, n = tileFootprint(TileType::Road);
        const auto add = [&](int32_t c, int32_t r) {
            if (!world.inGrid(c, r)) return;
            const Cell cell = world.cellAt(c, r);
            if (cell.type != TileType::Road) return;
            const int32_t* exit = find(ways.roadKeys, keyOf(GridPoint{c + cell.originDx, r + cell.originDy}));
            if (exit == nullptr) return;
            const auto used = tile.exits.begin() + tile.exitCount;
            // A wide neighbour touches along several squares; it is added as an exit only once.
            if (std::find(tile.exits.begin(), used, *exit) != used) return;
            tile.exits[static_cast<std::size_t>(tile.exitCount++)] = *exit;
        };
        for (int32_t k = 0; k < n; ++k) add(col + n, row + k);
        for (int32_t k = 0; k < n; ++k) add(col + k, row + n);
        for (int32_t k = 0; k < n; ++k) add(col - 1, row + k);
        for (int32_t k = 0; k < n; ++k) add(col + k, row - 1);
    }
}

// Runs: the pieces joined end to end, through any number of joins.
void findTrackRuns(TownWays& ways) {
    // Union-find over track pieces, with path halving in root.
    std::vector<int32_t> parent(ways.tracks.size());
    std::iota(parent.begin(), parent.end(), 0);
    const auto root = [&](int32_t tile) {
        while (parent[static_cast<std::size_t>(tile)] != tile)
            tile = parent[static_cast<std::size_t>(tile)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(tile)])];
        return tile;
    };
    // Sorted end keys put every end at one point side by side, so uniting each neighbouring pair
    // joins all pieces meeting there.
    for (std::size_t i = 1; i < ways.endKeys.size(); ++i)
        if (ways.endKeys[i].first == ways.endKeys[i - 1].first)
            parent[static_cast<std::size_t>(root(ways.endKeys[i].second.tile))] = root(ways.endKeys[i - 1].second.tile);
    // Runs are numbered in the order of each run's lowest piece index.
    std::vector<int32_t> runOfRoot(ways.tracks.size(), -1);
    for (std::size_t i = 0; i < ways.tracks.size(); ++i) {
        int32_t& run = runOfRoot[static_cast<std::size_t>(root(static_cast<int32_t>(i)))];
        if (run < 0) run = ways.trackRuns++;
        ways.tracks[i].run = run;
    }
}
}  // namespace

TrackPoint trackPointOf(const TrackTile& tile, int fromEnd, float along) {
    const Vector2 from = tile.ends[static_cast<std::size_t>(fromEnd)];
    const Vector2 to = tile.ends[static_cast<std::size_t>(1 - fromEnd)];
    // Clamping keeps a point asked for beyond either end on the piece.
    const float t = std::clamp(along / tile.length, 0.0f, 1.0f);
    if (!tile.curved) {
        // Heading in degrees: going east gives 0, going west 180.
        return {{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t},
                std::atan2(to.y - from.y, to.x - from.x) * 180.0f / Pi};
    }
    const float start = std::atan2(from.y - tile.centre.y, from.x - tile.centre.x);
    float sweep = std::atan2(to.y - tile.centre.y, to.x - tile.centre.x) - start;
    // Wrapping into -π..π makes the arc take the quarter turn between its ends rather than the
    // three quarters round the other way.
    if (sweep > Pi) sweep -= 2.0f * Pi;
    if (sweep < -Pi) sweep += 2.0f * Pi;
    const float angle = start + sweep * t;
    const float radius = 1.5f;
    // Running with growing angle (clockwise on screen) the way ahead is a quarter turn further round.
    const float heading = angle + (sweep > 0.0f ? Pi / 2.0f : -Pi / 2.0f);
    return {{tile.centre.x + radius * std::cos(angle), tile.centre.y + radius * std::sin(angle)},
            heading * 180.0f / Pi};
}

// -1 also for a square that is part of a road piece but not its origin.
int32_t TownWays::roadAt(GridPoint origin) const {
    const int32_t* found = find(roadKeys, keyOf(origin));
    return found ? *found : -1;
}

int32_t TownWays::trackAt(GridPoint origin) const {
    const int32_t* found = find(trackKeys, keyOf(origin));
    return found ? *found : -1;
}

// All ends meeting at the point, in tile then end order, as the sort left them.
std::vector<TownWays::TrackEnd> TownWays::trackEndsAt(Vector2 point) const {
    std::vector<TrackEnd> found;
    const int64_t key = keyOf(point);
    auto at = std::lower_bound(endKeys.begin(), endKeys.end(), key,
                               [](const auto& entry, int64_t wanted) { return entry.first < wanted; });
    for (; at != endKeys.end() && at->first == key; ++at) found.push_back(at->second);
    return found;
}

TownWays buildTownWays(const World& world) {
    TownWays ways;
    // The grid's data is read in step with the row and column loops, row by row.
    const Cell* next = world.grid().data();
    for (int32_t row = 0; row < world.rows(); ++row) {
        for (int32_t col = 0; col < world.cols(); ++col) {
            const Cell& cell = *next++;
            // Only origin cells are taken, so a piece covering several squares is counted once.
            if (!cell.isOrigin || cell.type == TileType::Empty || cell.type == TileType::Path) continue;
            if (cell.type == TileType::Road) {
                ways.roadKeys.push_back({keyOf(GridPoint{col, row}), static_cast<int32_t>(ways.roads.size())});
                ways.roads.push_back(RoadTile{{col, row}});
            }
            TrackTile tile;
            // A track piece turned by other than quarter turns gets no entry and no ends, so
            // trackAt gives -1 for it.
            if ((cell.type == TileType::Track || cell.type == TileType::TrackCorner) &&
                trackTileOf({col, row}, cell, tile)) {
                const auto index = static_cast<int32_t>(ways.tracks.size());
                ways.trackKeys.push_back({keyOf(GridPoint{col, row}), index});
                for (int end = 0; end < 2; ++end) ways.endKeys.push_back({keyOf(tile.ends[end]), TownWays::TrackEnd{index, end}});
                ways.tracks.push_back(tile);
            }
        }
    }
    // Origins come row by row, and their keys sort the same way.
    std::sort(ways.endKeys.begin(), ways.endKeys.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.tile != b.second.tile ? a.second.tile < b.second.tile : a.second.end < b.second.end;
    });
    // joinRoads needs every road key in place; findTrackRuns needs the end keys sorted just above.
    joinRoads(world, ways);
    findTrackRuns(ways);

    std::vector<GridPoint> shopDoors;
    for (std::size_t i = 0; i < world.buildings().size(); ++i) {
        const BuildingType type = world.buildings()[i].type;
        if (type == BuildingType::RedHouse || type == BuildingType::House) ways.homes.push_back(doorwayOf(world, i));
        // A shop without a door stays in shops but is no goal of toShops.
        if (type != BuildingType::PizzaShop) continue;
        ways.shops.push_back(doorwayOf(world, i));
        if (ways.shops.back().hasDoor) shopDoors.push_back(ways.shops.back().door);
    }
    ways.toShops = PathField(world, shopDoors);
    return ways;
}
