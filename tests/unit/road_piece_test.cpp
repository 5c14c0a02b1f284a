#include "world/road_piece.h"

#include <gtest/gtest.h>

namespace {
TEST(RoadPieceChoice, PictureAndRotationForAllSixteenMasks) {
    using enum RoadPiece;
    struct Case {
        uint8_t mask;
        RoadPiece piece;
        float rotation;
    };
    const Case cases[] = {
        {0, Straight, 0.0f},  // alone: east-west
        {1, End, 180.0f},     // N
        {2, End, 270.0f},     // E
        {3, Turn, 90.0f},     // N E
        {4, End, 0.0f},       // S
        {5, Straight, 90.0f}, // N S
        {6, Turn, 180.0f},    // E S
        {7, Tee, 270.0f},     // N E S
        {8, End, 90.0f},      // W
        {9, Turn, 0.0f},      // N W
        {10, Straight, 0.0f}, // E W
        {11, Tee, 180.0f},    // N E W
        {12, Turn, 270.0f},   // S W
        {13, Tee, 90.0f},     // N S W
        {14, Tee, 0.0f},      // E S W
        {15, Cross, 0.0f},    // N E S W
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mask));
        EXPECT_EQ(roadPieceForMask(c.mask), c.piece);
        EXPECT_EQ(roadRotationForMask(c.mask), c.rotation);
        // Only the four side bits count.
        const auto withHighBits = static_cast<uint8_t>(c.mask | 0xF0);
        EXPECT_EQ(roadPieceForMask(withHighBits), c.piece);
        EXPECT_EQ(roadRotationForMask(withHighBits), c.rotation);
    }
}
}  // namespace
