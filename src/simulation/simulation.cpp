#include "simulation/simulation.h"

#include <algorithm>
#include <charconv>
#include <random>
#include <string_view>

#include "world/world.h"

// The simulation's steps by mover kind: walkers in simulation_walkers.cpp, cars in simulation_cars.cpp,
// trains in simulation_trains.cpp. Here: the town's ways and signs after a change, and what is drawn.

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
    findSigns();
    std::vector<Walker> walkers = std::move(walkers_);
    std::vector<Car> cars = std::move(cars_);
    std::vector<Train> trains = std::move(trains_);
    walkers_.clear();
    cars_.clear();
    trains_.clear();
    placeWalkers(world, std::move(walkers));
    setOffFromMendedHouses(cutOffBefore);
    placeCars(cars);
    placeTrains(trains);
}

void Simulation::findSigns() {
    signs_.assign(world_->buildings().size(), HouseSign::None);
    housesSigned_ = world_->buildings();
    housesCutOff_ = 0;
    for (const Doorway& home : ways_.homes) {
        HouseSign& sign = signs_[home.building];
        if (!home.hasDoor)
            sign = HouseSign::NoPathAtDoor;
        else if (ways_.toShops.stepsFrom(home.door) < 0)
            sign = HouseSign::NoWayToPizza;
        housesCutOff_ += sign != HouseSign::None;
    }
}

// ---- What is drawn ----------------------------------------------------------------------------------

void Simulation::gatherMovers() {
    unsorted_.clear();
    addWalkerMovers();
    addCarMovers();
    addTrainMovers();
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
