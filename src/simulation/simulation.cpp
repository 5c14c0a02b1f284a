#include "simulation/simulation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <random>
#include <string_view>

#include "world/world.h"

namespace {
constexpr int TrainCars = 3;           // an engine and two carriages
constexpr float TrainGap = 1.3f;       // squares between the middles of neighbouring cars
// A run of track shorter than this has no room for a train, which would stand on itself.
constexpr float ShortestRun = TrainGap * (TrainCars - 1) + 1.0f;
constexpr float LaneOffset = 0.5f;     // squares from the middle of a road to the middle of its lane
constexpr float ShopStay = 2.0f;       // seconds a walker stays at the shop
constexpr float ShortestPause = 3.0f;  // seconds at home between walks
constexpr float LongestPause = 7.0f;
constexpr float RetryPause = 0.5f;     // a walker with nowhere to go looks again this soon (plus a bit per resident)
constexpr float PauseBetweenResidents = 1.2f;
constexpr int DepthSteps = 16;         // per square

// Where the walkers of one square stand, so that they do not cover each other: a little off the middle.
constexpr Vector2 WalkerPlaces[4] = {{-0.16f, -0.1f}, {0.16f, 0.12f}, {-0.08f, 0.18f}, {0.1f, -0.16f}};

Vector2 centreOf(GridPoint square) {
    return {static_cast<float>(square.col) + 0.5f, static_cast<float>(square.row) + 0.5f};
}

Vector2 lerp(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

float distanceBetween(Vector2 a, Vector2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The way from one point to another along its larger axis.
Facing facingOf(Vector2 from, Vector2 to) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    if (std::fabs(dx) >= std::fabs(dy)) return dx >= 0.0f ? Facing::East : Facing::West;
    return dy >= 0.0f ? Facing::South : Facing::North;
}

Facing opposite(Facing facing) { return static_cast<Facing>((static_cast<int>(facing) + 2) % FacingCount); }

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

int32_t depthOf(float y) { return static_cast<int32_t>(std::floor(y * DepthSteps)); }

}  // namespace

Simulation::Simulation(uint64_t seed, SimulationSettings settings) : settings_(settings), randomState_(seed) {}

uint64_t Simulation::random() {
    // splitmix64: small, and the same on every machine and library.
    uint64_t z = (randomState_ += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

float Simulation::randomBetween(float low, float high) {
    return low + (high - low) * static_cast<float>(random() >> 40) / static_cast<float>(1 << 24);
}

HouseSign Simulation::signOf(std::size_t building) const {
    return building < signs_.size() ? signs_[building] : HouseSign::None;
}

int Simulation::walkersOut() const {
    return static_cast<int>(std::count_if(walkers_.begin(), walkers_.end(),
                                          [](const Walker& walker) { return walker.phase != Walker::Phase::Home; }));
}

void Simulation::step(const World& world, float dt) {
    if (!caughtUp_ || &world != world_ || world.revision() != revision_) catchUp(world);
    dt = std::clamp(dt, 0.0f, LongestStep);
    for (Walker& walker : walkers_) stepWalker(walker, dt);
    for (Car& car : cars_) stepCar(car, dt);
    for (Train& train : trains_) stepTrain(train, dt);
    gatherMovers();
}

// ---- Catching up with a changed town ------------------------------------------------------------

void Simulation::catchUp(const World& world) {
    world_ = &world;
    revision_ = world.revision();
    caughtUp_ = true;
    // Houses that were cut off: once their way is mended, their walkers set off at once.
    std::vector<Building> cutOffBefore;
    for (std::size_t i = 0; i < signs_.size(); ++i)
        if (signs_[i] != HouseSign::None) cutOffBefore.push_back(housesSigned_[i]);
    ways_ = buildTownWays(world);
    homeFields_.clear();
    signs_.assign(world.buildings().size(), HouseSign::None);
    housesSigned_ = world.buildings();
    housesCutOff_ = 0;
    for (const Doorway& home : ways_.homes) {
        HouseSign& sign = signs_[home.building];
        if (!home.hasDoor)
            sign = HouseSign::NoPathAtDoor;
        else if (ways_.toShops.stepsFrom(home.door) < 0)
            sign = HouseSign::NoWayToPizza;
        housesCutOff_ += sign != HouseSign::None;
    }
    std::vector<Walker> walkers = std::move(walkers_);
    std::vector<Car> cars = std::move(cars_);
    std::vector<Train> trains = std::move(trains_);
    walkers_.clear();
    cars_.clear();
    trains_.clear();
    placeWalkers(world, std::move(walkers));
    std::map<std::tuple<int32_t, int32_t, BuildingType>, bool> cutOff;
    for (const Building& house : cutOffBefore) cutOff[{house.x, house.y, house.type}] = true;
    for (Walker& walker : walkers_) {
        const bool wasCutOff = cutOff.contains({walker.house.x, walker.house.y, walker.house.type});
        if (wasCutOff && walker.phase == Walker::Phase::Home && signs_[ways_.homes[walker.home].building] == HouseSign::None)
            walker.timer = std::min(walker.timer, RetryPause + PauseBetweenResidents * static_cast<float>(walker.resident));
    }
    placeCars(cars);
    placeTrains(trains);
}

const PathField& Simulation::homeField(std::size_t home) {
    auto found = homeFields_.find(home);
    if (found == homeFields_.end())
        found = homeFields_.emplace(home, PathField(*world_, {ways_.homes[home].door})).first;
    return found->second;
}

std::vector<GridPoint> Simulation::routeHome(std::size_t home, GridPoint from) {
    if (!ways_.homes[home].hasDoor) return {};
    return homeField(home).routeFrom(from);
}

void Simulation::placeWalkers(const World& world, std::vector<Walker>&& before) {
    const auto isPath = [&](GridPoint square) {
        return world.inGrid(square.col, square.row) && world.cellAt(square.col, square.row).type == TileType::Path;
    };
    const auto doorOrder = [](GridPoint a, GridPoint b) { return std::tie(a.row, a.col) < std::tie(b.row, b.col); };
    std::vector<GridPoint> shopDoors;
    for (const Doorway& shop : ways_.shops)
        if (shop.hasDoor) shopDoors.push_back(shop.door);
    std::sort(shopDoors.begin(), shopDoors.end(), doorOrder);
    const auto isShopDoor = [&](GridPoint square) {
        return std::binary_search(shopDoors.begin(), shopDoors.end(), square, doorOrder);
    };
    // The walkers there were, by their house and resident: they stay where their house still stands.
    // While the houses are those of the last time, in the same order (a change of the ground only),
    // each walker is where it was in the list.
    const auto perHouse = static_cast<std::size_t>(settings_.walkersPerHouse);
    bool sameHouses = before.size() == ways_.homes.size() * perHouse;
    for (std::size_t i = 0; sameHouses && i < before.size(); ++i) {
        const Building& house = world.buildings()[ways_.homes[i / perHouse].building];
        sameHouses = before[i].house.x == house.x && before[i].house.y == house.y && before[i].house.type == house.type &&
                     before[i].resident == static_cast<int>(i % perHouse);
    }
    using Resident = std::tuple<int32_t, int32_t, BuildingType, int>;
    std::map<Resident, std::size_t> walkersBefore;
    if (!sameHouses)
        for (std::size_t i = 0; i < before.size(); ++i)
            walkersBefore.emplace(Resident{before[i].house.x, before[i].house.y, before[i].house.type, before[i].resident}, i);
    for (std::size_t home = 0; home < ways_.homes.size(); ++home) {
        const Doorway& doorway = ways_.homes[home];
        const Building& house = world.buildings()[doorway.building];
        for (int resident = 0; resident < settings_.walkersPerHouse; ++resident) {
            Walker walker;
            const auto found = walkersBefore.find(Resident{house.x, house.y, house.type, resident});
            if (sameHouses) {
                walker = std::move(before[home * perHouse + static_cast<std::size_t>(resident)]);
            } else if (found != walkersBefore.end()) {
                walker = std::move(before[found->second]);
                walkersBefore.erase(found);
            } else {
                // A new home's first resident sets off within a second, the others after it.
                walker.timer = RetryPause + PauseBetweenResidents * static_cast<float>(resident) + randomBetween(0.0f, 0.3f);
                walker.colour = static_cast<uint8_t>(random() % MoverColours);
                walker.offset = WalkerPlaces[(home * 3 + static_cast<std::size_t>(resident)) % 4];
            }
            walker.house = house;
            walker.home = home;
            walker.resident = resident;
            if (walker.phase == Walker::Phase::Out || walker.phase == Walker::Phase::Back) {
                // Keep the walk while every square still ahead is a path and its end is still the place
                // it leads to; else find another from the square it is on, or go home.
                const auto at = static_cast<std::size_t>(walker.walked);
                const bool goingOut = walker.phase == Walker::Phase::Out;
                bool whole = at < walker.route.size() &&
                             (goingOut ? isShopDoor(walker.route.back())
                                       : doorway.hasDoor && walker.route.back() == doorway.door);
                for (std::size_t i = at; whole && i < walker.route.size(); ++i) whole = isPath(walker.route[i]);
                if (!whole) {
                    const GridPoint here = at < walker.route.size() ? walker.route[at] : GridPoint{};
                    const bool standing = at < walker.route.size() && isPath(here);
                    const GridPoint ahead = at + 1 < walker.route.size() ? walker.route[at + 1] : here;
                    std::vector<GridPoint> route;
                    if (standing && goingOut) route = ways_.toShops.routeFrom(here);
                    if (standing && route.empty()) {
                        route = routeHome(home, here);
                        walker.phase = Walker::Phase::Back;
                    }
                    if (route.empty()) {
                        // Nowhere left to walk from here: home at once, never left standing on grass.
                        walker.phase = Walker::Phase::Home;
                        walker.timer = randomBetween(ShortestPause, LongestPause);
                        walker.route.clear();
                        walker.walked = 0.0f;
                    } else {
                        const float part = walker.walked - static_cast<float>(at);
                        walker.walked = route.size() > 1 && route[1] == ahead ? part : 0.0f;
                        walker.route = std::move(route);
                    }
                }
            } else if (walker.phase == Walker::Phase::AtShop) {
                if (walker.route.empty() || !isPath(walker.route.back())) {
                    walker.phase = Walker::Phase::Home;
                    walker.timer = randomBetween(ShortestPause, LongestPause);
                }
            }
            walkers_.push_back(std::move(walker));
        }
    }
}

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

void Simulation::placeTrains(const std::vector<Train>& before) {
    std::vector<float> runLength(static_cast<std::size_t>(ways_.trackRuns), 0.0f);
    for (const TrackTile& track : ways_.tracks) runLength[static_cast<std::size_t>(track.run)] += track.length;
    // A run too short for a train counts as having one already.
    std::vector<bool> runHasTrain(static_cast<std::size_t>(ways_.trackRuns), false);
    for (std::size_t run = 0; run < runLength.size(); ++run) runHasTrain[run] = runLength[run] < ShortestRun;
    for (const Train& train : before) {
        // The pieces run over that are still there as they were, back to the first one missing.
        Train kept;
        kept.head = train.head;
        for (auto step = train.history.rbegin(); step != train.history.rend(); ++step) {
            const int32_t tile = ways_.trackAt(step->origin);
            if (tile < 0) break;
            const TrackTile& track = ways_.tracks[static_cast<std::size_t>(tile)];
            if (track.type != step->type || track.rotation != step->rotation) break;
            TrackStep found = *step;
            found.tile = tile;
            kept.history.insert(kept.history.begin(), found);
        }
        if (kept.history.size() == 0 || !(kept.history.back().origin == train.history.back().origin)) continue;
        const int32_t run = ways_.tracks[static_cast<std::size_t>(kept.history.back().tile)].run;
        // One train to a run: two runs joined into one keep the first train.
        if (runHasTrain[static_cast<std::size_t>(run)]) continue;
        runHasTrain[static_cast<std::size_t>(run)] = true;
        trains_.push_back(std::move(kept));
    }
    for (std::size_t i = 0; i < ways_.tracks.size(); ++i) {
        const TrackTile& track = ways_.tracks[i];
        if (runHasTrain[static_cast<std::size_t>(track.run)]) continue;
        runHasTrain[static_cast<std::size_t>(track.run)] = true;
        Train train;
        train.history.push_back({track.origin, track.type, track.rotation, 0, static_cast<int32_t>(i)});
        train.head = track.length / 2.0f;
        trains_.push_back(std::move(train));
    }
}

// ---- Moving on ----------------------------------------------------------------------------------

void Simulation::stepWalker(Walker& walker, float dt) {
    const Doorway& doorway = ways_.homes[walker.home];
    switch (walker.phase) {
    case Walker::Phase::Home: {
        walker.timer -= dt;
        if (walker.timer > 0.0f) return;
        std::vector<GridPoint> route = doorway.hasDoor ? ways_.toShops.routeFrom(doorway.door) : std::vector<GridPoint>{};
        if (route.empty()) {
            walker.timer = RetryPause + PauseBetweenResidents * static_cast<float>(walker.resident);
            return;
        }
        walker.route = std::move(route);
        walker.walked = 0.0f;
        walker.phase = Walker::Phase::Out;
        return;
    }
    case Walker::Phase::Out:
    case Walker::Phase::Back: {
        const float end = static_cast<float>(walker.route.size() - 1);
        walker.walked = std::min(walker.walked + settings_.walkerSpeed * dt, end);
        if (walker.walked < end) return;
        if (walker.phase == Walker::Phase::Out) {
            walker.phase = Walker::Phase::AtShop;
            walker.timer = ShopStay;
        } else {
            walker.phase = Walker::Phase::Home;
            walker.timer = randomBetween(ShortestPause, LongestPause);
        }
        return;
    }
    case Walker::Phase::AtShop: {
        walker.timer -= dt;
        if (walker.timer > 0.0f) return;
        // Back the way it came, unless that way is gone since.
        std::vector<GridPoint> route(walker.route.rbegin(), walker.route.rend());
        const World& world = *world_;
        bool whole = doorway.hasDoor && route.back() == doorway.door;
        for (const GridPoint square : route)
            whole = whole && world.inGrid(square.col, square.row) && world.cellAt(square.col, square.row).type == TileType::Path;
        if (!whole) route = routeHome(walker.home, walker.route.back());
        if (route.empty()) {
            walker.phase = Walker::Phase::Home;
            walker.timer = randomBetween(ShortestPause, LongestPause);
            return;
        }
        walker.route = std::move(route);
        walker.walked = 0.0f;
        walker.phase = Walker::Phase::Back;
        return;
    }
    }
}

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

float Simulation::trainSpan(const Train&) const { return TrainGap * (TrainCars - 1); }

void Simulation::reverseTrain(Train& train) {
    // The last carriage's place becomes the front: the train runs back the way it came, the engine
    // going round to lead it.
    float back = trainSpan(train);
    std::size_t index = train.history.size() - 1;
    float along = train.head;
    while (back > along && index > 0) {
        back -= along;
        --index;
        along = ways_.tracks[static_cast<std::size_t>(train.history[index].tile)].length;
    }
    along = std::max(along - back, 0.0f);
    std::vector<TrackStep> reversed;
    for (std::size_t i = train.history.size(); i-- > index;) {
        TrackStep step = train.history[i];
        step.fromEnd = 1 - step.fromEnd;
        reversed.push_back(step);
    }
    train.head = ways_.tracks[static_cast<std::size_t>(train.history[index].tile)].length - along;
    train.history = std::move(reversed);
}

void Simulation::stepTrain(Train& train, float dt) {
    train.head += settings_.trainSpeed * dt;
    for (int turns = 0; turns < 16; ++turns) {
        const TrackStep& last = train.history.back();
        const TrackTile& tile = ways_.tracks[static_cast<std::size_t>(last.tile)];
        if (train.head <= tile.length) break;
        const int exitEnd = 1 - last.fromEnd;
        std::vector<TownWays::TrackEnd> onward = ways_.trackEndsAt(tile.ends[static_cast<std::size_t>(exitEnd)]);
        std::erase_if(onward, [&](const TownWays::TrackEnd& end) { return end.tile == last.tile && end.end == exitEnd; });
        if (onward.empty()) {
            // The end of the line: back the other way with what is left of the step.
            const float left = train.head - tile.length;
            train.head = tile.length;
            reverseTrain(train);
            train.head += left;
            continue;
        }
        const TownWays::TrackEnd chosen = onward[onward.size() == 1 ? 0 : random() % onward.size()];
        const TrackTile& next = ways_.tracks[static_cast<std::size_t>(chosen.tile)];
        train.head -= tile.length;
        train.history.push_back({next.origin, next.type, next.rotation, chosen.end, chosen.tile});
    }
    // Only the pieces under the train are kept.
    float covered = train.head;
    std::size_t keep = 1;
    while (keep < train.history.size() && covered < trainSpan(train)) {
        covered += ways_.tracks[static_cast<std::size_t>(train.history[train.history.size() - 1 - keep].tile)].length;
        ++keep;
    }
    if (keep < train.history.size())
        train.history.erase(train.history.begin(), train.history.end() - static_cast<std::ptrdiff_t>(keep));
}

// ---- What is drawn ----------------------------------------------------------------------------------

Vector2 Simulation::walkerPosition(const Walker& walker, Facing& facing) const {
    const std::size_t last = walker.route.size() - 1;
    const std::size_t at = std::min(static_cast<std::size_t>(walker.walked), last);
    const std::size_t ahead = std::min(at + 1, last);
    const Vector2 from = centreOf(walker.route[at]), to = centreOf(walker.route[ahead]);
    if (ahead != at) facing = facingOf(from, to);
    const Vector2 place = lerp(from, to, walker.walked - static_cast<float>(at));
    return {place.x + walker.offset.x, place.y + walker.offset.y};
}

void Simulation::gatherMovers() {
    unsorted_.clear();
    for (const Walker& walker : walkers_) {
        if (walker.phase == Walker::Phase::Home || walker.route.empty()) continue;
        Mover mover;
        mover.kind = MoverKind::Walker;
        mover.variant = walker.colour;
        // At the shop it waits facing the door; walking, it swings its legs: still, left, still, right.
        mover.facing = Facing::North;
        mover.position = walkerPosition(walker, mover.facing);
        if (walker.phase != Walker::Phase::AtShop) {
            static constexpr uint8_t Steps[4] = {0, 1, 0, 2};
            mover.frame = Steps[static_cast<int>(walker.walked * 4.0f) % 4];
        } else {
            mover.facing = Facing::North;
        }
        mover.depth = depthOf(mover.position.y);
        unsorted_.push_back(mover);
    }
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
    for (const Train& train : trains_) {
        for (int car = 0; car < TrainCars; ++car) {
            // Back from the engine along the pieces run over; the first piece's start is as far as it goes.
            float back = TrainGap * static_cast<float>(car);
            std::size_t index = train.history.size() - 1;
            float along = train.head;
            while (back > along && index > 0) {
                back -= along;
                --index;
                along = ways_.tracks[static_cast<std::size_t>(train.history[index].tile)].length;
            }
            const TrackStep& step = train.history[index];
            const TrackPoint point = trackPointOf(ways_.tracks[static_cast<std::size_t>(step.tile)], step.fromEnd,
                                                  std::max(along - back, 0.0f));
            Mover mover;
            mover.kind = car == 0 ? MoverKind::Engine : MoverKind::Carriage;
            mover.position = point.position;
            mover.rotation = point.heading;
            mover.depth = depthOf(point.position.y);
            unsorted_.push_back(mover);
        }
    }
    for (std::size_t i = 0; i < signs_.size(); ++i) {
        if (signs_[i] == HouseSign::None) continue;
        const Building& house = world_->buildings()[i];
        Mover mover;
        mover.kind = MoverKind::Sign;
        mover.variant = signs_[i] == HouseSign::NoPathAtDoor ? 0 : 1;
        // Over the roof: the top of the house's picture, which its draw offset raises above its squares.
        mover.position = {static_cast<float>(house.x) + static_cast<float>(house.width) / 2.0f,
                          static_cast<float>(house.y) + static_cast<float>(house.drawOffsetY) / TileSize + 0.15f};
        mover.depth = buildingDepth(house.y, house.height);
        unsorted_.push_back(mover);
    }
    // In depth order, keeping the order above among equals: a counting sort, as the depths are few.
    movers_.clear();
    if (unsorted_.empty()) return;
    int32_t lowest = unsorted_.front().depth, highest = lowest;
    for (const Mover& mover : unsorted_) {
        lowest = std::min(lowest, mover.depth);
        highest = std::max(highest, mover.depth);
    }
    depthCounts_.assign(static_cast<std::size_t>(highest - lowest) + 2, 0);
    for (const Mover& mover : unsorted_) ++depthCounts_[static_cast<std::size_t>(mover.depth - lowest) + 1];
    for (std::size_t i = 1; i < depthCounts_.size(); ++i) depthCounts_[i] += depthCounts_[i - 1];
    movers_.resize(unsorted_.size());
    for (const Mover& mover : unsorted_)
        movers_[static_cast<std::size_t>(depthCounts_[static_cast<std::size_t>(mover.depth - lowest)]++)] = mover;
}

uint64_t simulationSeed(const char* fromEnvironment) {
    if (fromEnvironment != nullptr) {
        const std::string_view text(fromEnvironment);
        uint64_t seed = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
        if (error == std::errc{} && end == text.data() + text.size() && !text.empty()) return seed;
    }
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}
