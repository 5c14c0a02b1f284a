#include <algorithm>
#include <map>
#include <tuple>

#include "simulation/simulation.h"
#include "simulation/way_geometry.h"
#include "world/world.h"

// The walkers of a playing town: three residents of every house with a door on the paths, walking to
// the nearest pizza shop and back.

namespace {
constexpr float ShopStay = 2.0f;       // seconds a walker stays at the shop
constexpr float ShortestPause = 3.0f;  // seconds at home between walks
constexpr float LongestPause = 7.0f;
constexpr float RetryPause = 0.5f;     // a walker with nowhere to go looks again this soon (plus a bit per resident)
constexpr float PauseBetweenResidents = 1.2f;

// Where the walkers of one square stand, so that they do not cover each other: a little off the middle.
constexpr Vector2 WalkerPlaces[4] = {{-0.16f, -0.1f}, {0.16f, 0.12f}, {-0.08f, 0.18f}, {0.1f, -0.16f}};

bool doorOrder(GridPoint a, GridPoint b) { return std::tie(a.row, a.col) < std::tie(b.row, b.col); }

// The doors of the pizza shops that have one, in doorOrder.
std::vector<GridPoint> sortedShopDoors(const std::vector<Doorway>& shops) {
    std::vector<GridPoint> doors;
    for (const Doorway& shop : shops)
        if (shop.hasDoor) doors.push_back(shop.door);
    std::sort(doors.begin(), doors.end(), doorOrder);
    return doors;
}

bool isDoorAmong(const std::vector<GridPoint>& sortedDoors, GridPoint square) {
    return std::binary_search(sortedDoors.begin(), sortedDoors.end(), square, doorOrder);
}

using HouseKey = std::tuple<int32_t, int32_t, BuildingType>;
HouseKey keyOf(const Building& house) { return {house.x, house.y, house.type}; }
}  // namespace

// The walkers there were, by their house and resident: they stay where their house still stands.
// While the houses are those of the last time, in the same order (a change of the ground only), each
// walker is where it was in the list.
class Simulation::WalkersBefore {
public:
    WalkersBefore(std::vector<Walker>&& before, const World& world, const std::vector<Doorway>& homes,
                  std::size_t perHouse)
        : walkers_(std::move(before)), perHouse_(perHouse) {
        sameHouses_ = walkers_.size() == homes.size() * perHouse;
        for (std::size_t i = 0; sameHouses_ && i < walkers_.size(); ++i) {
            const Building& house = world.buildings()[homes[i / perHouse].building];
            sameHouses_ = keyOf(walkers_[i].house) == keyOf(house) && walkers_[i].resident == static_cast<int>(i % perHouse);
        }
        if (!sameHouses_)
            for (std::size_t i = 0; i < walkers_.size(); ++i)
                byResident_.emplace(Resident{keyOf(walkers_[i].house), walkers_[i].resident}, i);
    }

    // Takes the walker that was the resident of the house, the home-th of the ways' homes; false when
    // there was none.
    bool take(const Building& house, std::size_t home, int resident, Walker& walker) {
        if (sameHouses_) {
            walker = std::move(walkers_[home * perHouse_ + static_cast<std::size_t>(resident)]);
            return true;
        }
        const auto found = byResident_.find(Resident{keyOf(house), resident});
        if (found == byResident_.end()) return false;
        walker = std::move(walkers_[found->second]);
        byResident_.erase(found);
        return true;
    }

private:
    using Resident = std::tuple<HouseKey, int>;
    std::vector<Walker> walkers_;
    std::size_t perHouse_ = 0;
    bool sameHouses_ = false;
    std::map<Resident, std::size_t> byResident_;
};

// ---- Catching up with a changed town ------------------------------------------------------------

void Simulation::placeWalkers(const World& world, std::vector<Walker>&& before) {
    const std::vector<GridPoint> shopDoors = sortedShopDoors(ways_.shops);
    WalkersBefore walkersBefore(std::move(before), world, ways_.homes, static_cast<std::size_t>(settings_.walkersPerHouse));
    for (std::size_t home = 0; home < ways_.homes.size(); ++home) {
        const Building& house = world.buildings()[ways_.homes[home].building];
        for (int resident = 0; resident < settings_.walkersPerHouse; ++resident) {
            Walker walker;
            if (!walkersBefore.take(house, home, resident, walker)) walker = newResident(home, resident);
            walker.house = house;
            walker.home = home;
            walker.resident = resident;
            if (walker.phase == Walker::Phase::Out || walker.phase == Walker::Phase::Back)
                keepOrFindWalk(walker, shopDoors);
            else if (walker.phase == Walker::Phase::AtShop)
                leaveShopIfGone(walker);
            walkers_.push_back(std::move(walker));
        }
    }
}

Simulation::Walker Simulation::newResident(std::size_t home, int resident) {
    // A new home's first resident sets off within a second, the others after it.
    Walker walker;
    walker.timer = RetryPause + PauseBetweenResidents * static_cast<float>(resident) + randomBetween(0.0f, 0.3f);
    walker.colour = static_cast<uint8_t>(random() % MoverColours);
    walker.offset = WalkerPlaces[(home * 3 + static_cast<std::size_t>(resident)) % 4];
    return walker;
}

void Simulation::keepOrFindWalk(Walker& walker, const std::vector<GridPoint>& shopDoors) {
    // Keep the walk while every square still ahead is a path and its end is still the place it leads
    // to; else find another from the square it is on, or go home.
    const Doorway& doorway = ways_.homes[walker.home];
    const auto at = static_cast<std::size_t>(walker.walked);
    const bool goingOut = walker.phase == Walker::Phase::Out;
    bool whole = at < walker.route.size() && (goingOut ? isDoorAmong(shopDoors, walker.route.back())
                                                       : doorway.hasDoor && walker.route.back() == doorway.door);
    for (std::size_t i = at; whole && i < walker.route.size(); ++i) whole = isPath(walker.route[i]);
    if (whole) return;
    const GridPoint here = at < walker.route.size() ? walker.route[at] : GridPoint{};
    const bool standing = at < walker.route.size() && isPath(here);
    const GridPoint ahead = at + 1 < walker.route.size() ? walker.route[at + 1] : here;
    std::vector<GridPoint> route;
    if (standing && goingOut) route = ways_.toShops.routeFrom(here);
    if (standing && route.empty()) {
        route = routeHome(walker.home, here);
        walker.phase = Walker::Phase::Back;
    }
    if (route.empty()) {
        // Nowhere left to walk from here: home at once, never left standing on grass.
        walker.phase = Walker::Phase::Home;
        walker.timer = randomBetween(ShortestPause, LongestPause);
        walker.route.clear();
        walker.walked = 0.0f;
        return;
    }
    const float part = walker.walked - static_cast<float>(at);
    walker.walked = route.size() > 1 && route[1] == ahead ? part : 0.0f;
    walker.route = std::move(route);
}

void Simulation::leaveShopIfGone(Walker& walker) {
    if (!walker.route.empty() && isPath(walker.route.back())) return;
    walker.phase = Walker::Phase::Home;
    walker.timer = randomBetween(ShortestPause, LongestPause);
}

void Simulation::setOffFromMendedHouses(const std::vector<Building>& cutOffBefore) {
    std::map<HouseKey, bool> cutOff;
    for (const Building& house : cutOffBefore) cutOff[keyOf(house)] = true;
    for (Walker& walker : walkers_) {
        const bool wasCutOff = cutOff.contains(keyOf(walker.house));
        if (wasCutOff && walker.phase == Walker::Phase::Home && signs_[ways_.homes[walker.home].building] == HouseSign::None)
            walker.timer = std::min(walker.timer, RetryPause + PauseBetweenResidents * static_cast<float>(walker.resident));
    }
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

bool Simulation::isPath(GridPoint square) const {
    return world_->inGrid(square.col, square.row) && world_->cellAt(square.col, square.row).type == TileType::Path;
}

int Simulation::walkersOut() const {
    return static_cast<int>(std::count_if(walkers_.begin(), walkers_.end(),
                                          [](const Walker& walker) { return walker.phase != Walker::Phase::Home; }));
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
        bool whole = doorway.hasDoor && route.back() == doorway.door;
        for (const GridPoint square : route) whole = whole && isPath(square);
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

void Simulation::addWalkerMovers() {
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
}
