#include "world/road_piece.h"

#include <bit>

#include "world/world.h"

namespace {
constexpr uint8_t Sides = North | East | South | West;
}  // namespace

RoadPiece roadPieceForMask(uint8_t mask) {
    const uint8_t sides = mask & Sides;
    switch (std::popcount(sides)) {
    case 0: return RoadPiece::Straight;
    case 1: return RoadPiece::End;
    case 2: return sides == (North | South) || sides == (East | West) ? RoadPiece::Straight : RoadPiece::Turn;
    case 3: return RoadPiece::Tee;
    default: return RoadPiece::Cross;
    }
}

float roadRotationForMask(uint8_t mask) {
    const uint8_t sides = mask & Sides;
    switch (roadPieceForMask(sides)) {
    case RoadPiece::Straight: return (sides & North) ? 90.0f : 0.0f;
    case RoadPiece::End:
        // The unturned picture opens to the south.
        if (sides == South) return 0.0f;
        if (sides == West) return 90.0f;
        if (sides == North) return 180.0f;
        return 270.0f;
    case RoadPiece::Turn:
        // The unturned picture opens to the north and west.
        if (sides == (North | West)) return 0.0f;
        if (sides == (North | East)) return 90.0f;
        if (sides == (East | South)) return 180.0f;
        return 270.0f;
    case RoadPiece::Tee:
        // The unturned picture is closed to the north; turn the closed side onto the missing one.
        if (!(sides & North)) return 0.0f;
        if (!(sides & East)) return 90.0f;
        if (!(sides & South)) return 180.0f;
        return 270.0f;
    case RoadPiece::Cross: return 0.0f;
    }
    return 0.0f;
}
