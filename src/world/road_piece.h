#pragma once

#include <cstdint>

// The picture a road piece shows. The value is also the variant in the road's picture key.
// At rotation 0 the pictures open to: Straight east and west, Turn north and west,
// Tee east, south and west, Cross all four sides, End south only.
enum class RoadPiece : int32_t {
    Straight = 1,
    Turn = 2,
    Tee = 3,
    Cross = 4,
    End = 5,
};

// The picture that joins the sides set in a ConnectionMask (low four bits).
RoadPiece roadPieceForMask(uint8_t mask);

// Clockwise turn in degrees (0, 90, 180 or 270) that makes that picture's open sides face the mask's sides.
float roadRotationForMask(uint8_t mask);
