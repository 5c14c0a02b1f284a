/*
 * Pins the per-kind tables for tile kinds: footprint, display name and fallback colour for each
 * known value and for out-of-range ones, plus which pairs of kinds join. Out-of-range values,
 * negative and INT32_MAX included, are expected to act as a one-square kind named "Unknown" with a
 * fully transparent colour.
 */
#include "world/tile_type.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Compares all four channels, alpha included, so transparent black and opaque black count as
// different.
bool sameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

constexpr TileType kinds[] = {TileType::Empty, TileType::Path, TileType::Road, TileType::Track,
                              TileType::TrackCorner};

TEST(TileKinds, FootprintNameAndFallbackColourOfEveryKind) {
    struct Case {
        int32_t value;
        int footprint;
        const char* name;
        Color color;
    };
    const Case cases[] = {
        {0, 1, "Empty", {0, 0, 0, 0}},
        {1, 1, "Path", {0, 158, 47, 255}},
        {2, 2, "Road", {130, 130, 130, 255}},
        {3, 1, "Track", {127, 106, 79, 255}},
        {4, 3, "Track Corner", {127, 106, 79, 255}},
        {5, 1, "Unknown", {0, 0, 0, 0}},
        {-1, 1, "Unknown", {0, 0, 0, 0}},
        {INT32_MAX, 1, "Unknown", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const auto type = static_cast<TileType>(c.value);
        EXPECT_EQ(tileFootprint(type), c.footprint);
        EXPECT_EQ(std::string(tileTypeName(type)), c.name);
        EXPECT_TRUE(sameColor(tileFallbackColor(type), c.color));
    }
}

TEST(TileKinds, JoinTableOfTheFiveKinds) {
    // Rows a, columns b, in the order Empty, Path, Road, Track, TrackCorner.
    const bool expected[5][5] = {
        {false, false, false, false, false},
        {false, true, true, false, false},
        {false, true, true, false, false},
        {false, false, false, true, true},
        {false, false, false, true, true},
    };
    // Every ordered pair is checked, so the table must also hold with a and b swapped. Paths join
    // roads, track joins track corners, and Empty joins nothing, not even itself.
    for (int a = 0; a < 5; ++a)
        for (int b = 0; b < 5; ++b)
            EXPECT_EQ(tilesConnect(kinds[a], kinds[b]), expected[a][b]) << "a=" << a << " b=" << b;
}

TEST(TileKinds, UnknownValuesJoinOnlyTheSameValue) {
    // Value 7 joins itself although Empty does not, so an unknown value is expected to match only
    // an identical value.
    const auto seven = static_cast<TileType>(7);
    EXPECT_TRUE(tilesConnect(seven, seven));
    EXPECT_FALSE(tilesConnect(seven, static_cast<TileType>(8)));
    for (TileType kind : kinds) {
        EXPECT_FALSE(tilesConnect(seven, kind));
        EXPECT_FALSE(tilesConnect(kind, seven));
    }
}
}  // namespace
