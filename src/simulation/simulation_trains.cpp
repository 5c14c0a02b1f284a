#include <algorithm>

#include "simulation/simulation.h"
#include "simulation/way_geometry.h"

// The trains of a playing town: an engine and two carriages on every run of track long enough, running
// round its corners and loops and turning back at the ends of the line.

namespace {
constexpr int TrainCars = 3;      // an engine and two carriages
constexpr float TrainGap = 1.3f;  // squares between the middles of neighbouring cars
// A run of track shorter than this has no room for a train, which would stand on itself.
constexpr float ShortestRun = TrainGap * (TrainCars - 1) + 1.0f;
}  // namespace

// ---- Catching up with a changed town ------------------------------------------------------------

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

void Simulation::addTrainMovers() {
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
}
