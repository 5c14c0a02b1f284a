#include <algorithm>
#include <array>

#include "simulation/simulation.h"
#include "simulation/way_geometry.h"

// The cars of a playing town: driving from road piece to road piece on the right-hand half of the road.

namespace {
constexpr float LaneOffset = 0.5f;  // squares from the middle of a road to the middle of its lane

// The right-hand side of a way, on screen (rows grow downwards).
Vector2 rightOf(Facing facing) {
    switch (facing) {
    case Facing::East: return {0.0f, 1.0f};
    case Facing::South: return {-1.0f, 0.0f};
    case Facing::West: return {0.0f, -1.0f};
    case Facing::North: return {1.0f, 0.0f};
    }
    return {};
}

// Where a car keeping right passes a piece, coming in one way and leaving another: on its lane going
// straight on, at the corner where the two lanes cross when it turns, through the middle when it
// turns round.
Vector2 laneCorner(Vector2 centre, Facing in, Facing out) {
    if (in == out) return {centre.x + rightOf(in).x * LaneOffset, centre.y + rightOf(in).y * LaneOffset};
    if (out == opposite(in)) return centre;
    return {centre.x + (rightOf(in).x + rightOf(out).x) * LaneOffset,
            centre.y + (rightOf(in).y + rightOf(out).y) * LaneOffset};
}
}  // namespace

// ---- Catching up with a changed town ------------------------------------------------------------

void Simulation::placeCars(const std::vector<Car>& before) {
    const auto joined = [&](GridPoint from, GridPoint to) {
        const int32_t a = ways_.roadAt(from), b = ways_.roadAt(to);
        if (a < 0 || b < 0) return false;
        const RoadTile& tile = ways_.roads[static_cast<std::size_t>(a)];
        return a == b || std::find(tile.exits.begin(), tile.exits.begin() + tile.exitCount, b) !=
                             tile.exits.begin() + tile.exitCount;
    };
    const int pieces = static_cast<int>(ways_.roads.size());
    const int wanted = std::min(settings_.mostCars, (pieces + settings_.roadPiecesPerCar / 2) /
                                                        std::max(settings_.roadPiecesPerCar, 1));
    for (const Car& car : before) {
        if (static_cast<int>(cars_.size()) >= wanted) break;
        // A car stays while the pieces it is between, and the one it turns into, are still joined.
        if (!joined(car.from, car.to) || !joined(car.to, car.next) || (car.hasPrevious && !joined(car.previous, car.from)))
            continue;
        Car kept = car;
        const float along = kept.along;
        startCarSegment(kept);
        kept.along = std::min(along, distanceBetween(kept.start, kept.end));
        cars_.push_back(kept);
    }
    std::vector<int32_t> withExits;
    for (int32_t i = 0; i < pieces; ++i)
        if (ways_.roads[static_cast<std::size_t>(i)].exitCount > 0) withExits.push_back(i);
    while (static_cast<int>(cars_.size()) < wanted && !withExits.empty()) {
        const RoadTile& tile = ways_.roads[static_cast<std::size_t>(withExits[random() % withExits.size()])];
        const RoadTile& to = ways_.roads[static_cast<std::size_t>(tile.exits[random() % static_cast<uint64_t>(tile.exitCount)])];
        Car car;
        car.from = tile.origin;
        car.to = to.origin;
        std::vector<int32_t> ways;
        for (int i = 0; i < to.exitCount; ++i)
            if (!(ways_.roads[static_cast<std::size_t>(to.exits[static_cast<std::size_t>(i)])].origin == tile.origin))
                ways.push_back(to.exits[static_cast<std::size_t>(i)]);
        car.next = ways.empty() ? tile.origin : ways_.roads[static_cast<std::size_t>(ways[random() % ways.size()])].origin;
        car.colour = static_cast<uint8_t>(random() % MoverColours);
        startCarSegment(car);
        cars_.push_back(car);
    }
}

// ---- Moving on ----------------------------------------------------------------------------------

void Simulation::startCarSegment(Car& car) {
    const int32_t fromIndex = ways_.roadAt(car.from), toIndex = ways_.roadAt(car.to), nextIndex = ways_.roadAt(car.next);
    const Vector2 from = ways_.roads[static_cast<std::size_t>(fromIndex)].centre();
    const Vector2 to = ways_.roads[static_cast<std::size_t>(toIndex)].centre();
    const Vector2 next = ways_.roads[static_cast<std::size_t>(nextIndex)].centre();
    const Facing way = facingOf(from, to);
    const Facing before =
        car.hasPrevious ? facingOf(ways_.roads[static_cast<std::size_t>(ways_.roadAt(car.previous))].centre(), from) : way;
    const Facing after = car.next == car.from ? opposite(way) : facingOf(to, next);
    car.start = laneCorner(from, before, way);
    car.end = laneCorner(to, way, after);
    car.facing = way;
    car.along = 0.0f;
}

void Simulation::stepCar(Car& car, float dt) {
    car.along += settings_.carSpeed * dt;
    for (int turns = 0; turns < 8; ++turns) {
        const float length = distanceBetween(car.start, car.end);
        if (car.along < length) return;
        const float left = car.along - length;
        // On to the next piece, and choose the way out of the one after it: any but back, unless
        // there is no other.
        const RoadTile& next = ways_.roads[static_cast<std::size_t>(ways_.roadAt(car.next))];
        std::array<GridPoint, 8> choices{};
        int count = 0;
        for (int i = 0; i < next.exitCount; ++i) {
            const GridPoint exit = ways_.roads[static_cast<std::size_t>(next.exits[static_cast<std::size_t>(i)])].origin;
            if (!(exit == car.to)) choices[static_cast<std::size_t>(count++)] = exit;
        }
        car.previous = car.from;
        car.hasPrevious = true;
        car.from = car.to;
        car.to = car.next;
        car.next = count == 0 ? car.from : choices[random() % static_cast<uint64_t>(count)];
        startCarSegment(car);
        car.along = left;
    }
}

// ---- What is drawn ----------------------------------------------------------------------------------

void Simulation::addCarMovers() {
    for (const Car& car : cars_) {
        const float length = distanceBetween(car.start, car.end);
        Mover mover;
        mover.kind = MoverKind::Car;
        mover.variant = car.colour;
        mover.facing = car.facing;
        mover.position = lerp(car.start, car.end, length > 0.0f ? std::min(car.along / length, 1.0f) : 1.0f);
        mover.depth = depthOf(mover.position.y);
        unsorted_.push_back(mover);
    }
}
