#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "raylib.h"
#include "simulation/mover.h"
#include "simulation/mover_picture.h"
#include "simulation/town_ways.h"

class World;

// How many walkers and cars a town gets, and how fast everything goes, in squares per second.
struct SimulationSettings {
    int walkersPerHouse = 3;
    int roadPiecesPerCar = 6;
    int mostCars = 300;
    float walkerSpeed = 2.0f;
    float carSpeed = 5.0f;
    float trainSpeed = 4.0f;
};

// Whether a house shows a sign, and which.
enum class HouseSign : uint8_t { None, NoPathAtDoor, NoWayToPizza };

// A town at play: walkers going from every house to the nearest pizza shop and back along the paths,
// cars driving on the right of the roads, a train on every run of track long enough to hold one. It steps from the town as it
// is, the frame time and its own random numbers, so that the same seed and the same steps give the
// same movers. When the town changes (a new revision), it first catches up: movers on pieces that are
// gone vanish, walkers whose way is gone find another from where they stand or go home, and new
// houses, roads and track get their movers. Nothing of it is ever saved.
class Simulation {
public:
    explicit Simulation(uint64_t seed, SimulationSettings settings = {});

    // Moves everything on by the frame time, counting at most a quarter of a second.
    void step(const World& world, float dt);

    // Everything to draw, in drawing order (by depth, then as they come).
    const std::vector<Mover>& movers() const { return movers_; }
    // The sign over each house of the building list (HouseSign::None for any other building).
    HouseSign signOf(std::size_t building) const;
    // Houses that show a sign: they cannot reach a pizza shop.
    int housesCutOff() const { return housesCutOff_; }

    int walkersOut() const;
    int cars() const { return static_cast<int>(cars_.size()); }
    int trains() const { return static_cast<int>(trains_.size()); }

    // The longest frame time one step counts.
    static constexpr float LongestStep = 0.25f;

private:
    // One resident of a house: at home, on the way to a pizza shop, there, or on the way back.
    struct Walker {
        enum class Phase : uint8_t { Home, Out, AtShop, Back };
        Building house;            // which house is home, found again after every change
        std::size_t home = 0;      // its index among the ways' homes
        int resident = 0;
        Phase phase = Phase::Home;
        std::vector<GridPoint> route;  // the squares of the walk it is on
        float walked = 0.0f;       // squares along the route
        float timer = 0.0f;        // seconds left at home or at the shop
        uint8_t colour = 0;
        Vector2 offset{};          // its own place on a square, so that walkers there do not cover each other
    };
    // A car from one road piece to the next, on the right-hand half of the road.
    struct Car {
        GridPoint previous{}, from{}, to{}, next{};  // origins of the pieces
        bool hasPrevious = false;
        float along = 0.0f;        // squares from `start`
        Vector2 start{}, end{};    // the stretch of lane it is on
        Facing facing = Facing::East;
        uint8_t colour = 0;
    };
    // A track piece as a train runs over it: from which end.
    struct TrackStep {
        GridPoint origin{};
        TileType type = TileType::Track;
        float rotation = 0.0f;
        int fromEnd = 0;
        int32_t tile = -1;  // its index among the ways' tracks
    };
    // An engine and two carriages: the pieces it has run over, the last holding the engine.
    struct Train {
        std::vector<TrackStep> history;
        float head = 0.0f;  // squares into the last piece
    };

    // The walkers there were, found again by their house and resident (simulation_walkers.cpp).
    class WalkersBefore;

    // simulation.cpp: the town's ways and signs after a change, and what is drawn.
    void catchUp(const World& world);
    void findSigns();
    void gatherMovers();

    // simulation_walkers.cpp
    void placeWalkers(const World& world, std::vector<Walker>&& before);
    Walker newResident(std::size_t home, int resident);
    void keepOrFindWalk(Walker& walker, const std::vector<GridPoint>& shopDoors);
    void leaveShopIfGone(Walker& walker);
    void setOffFromMendedHouses(const std::vector<Building>& cutOffBefore);
    void stepWalker(Walker& walker, float dt);
    Vector2 walkerPosition(const Walker& walker, Facing& facing) const;
    void addWalkerMovers();
    const PathField& homeField(std::size_t home);
    std::vector<GridPoint> routeHome(std::size_t home, GridPoint from);
    bool isPath(GridPoint square) const;

    // simulation_cars.cpp
    void placeCars(const std::vector<Car>& before);
    void startCarSegment(Car& car);
    void stepCar(Car& car, float dt);
    void addCarMovers();

    // simulation_trains.cpp
    void placeTrains(const std::vector<Train>& before);
    void stepTrain(Train& train, float dt);
    void reverseTrain(Train& train);
    float trainSpan(const Train& train) const;
    void addTrainMovers();

    uint64_t random();
    float randomBetween(float low, float high);

    SimulationSettings settings_;
    uint64_t randomState_ = 0;
    const World* world_ = nullptr;
    uint64_t revision_ = 0;
    bool caughtUp_ = false;
    TownWays ways_;
    std::unordered_map<std::size_t, PathField> homeFields_;  // by home, made when first needed
    std::vector<HouseSign> signs_;   // by building
    std::vector<Building> housesSigned_;  // the buildings signs_ was worked out for
    int housesCutOff_ = 0;
    std::vector<Walker> walkers_;
    std::vector<Car> cars_;
    std::vector<Train> trains_;
    std::vector<Mover> movers_;
    std::vector<Mover> unsorted_;      // working storage of gatherMovers
    std::vector<int32_t> depthCounts_;  // working storage of gatherMovers
};

// The seed a simulation starts from: BRINDLEWICK_SEED from the environment when it holds a number,
// so that a test can replay a town, else a fresh random one.
uint64_t simulationSeed(const char* fromEnvironment);
