/*
 * Tests the building records themselves: makeBuilding's footprint and draw offset for each kind
 * value, its acceptance of any position, buildingTypeName's labels, and a BuildingTextureCatalog's
 * answers when empty and when entries are set directly. Kind values are made by casting any int,
 * so values outside the named kinds are covered as well.
 */
#include "buildings/building.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "buildings/building_texture_catalog.h"

namespace {
BuildingType kind(int32_t value) { return static_cast<BuildingType>(value); }

TEST(MakeBuilding, FootprintAndOffsetsFollowTheKind) {
    struct Case {
        int32_t type;
        int32_t size;
        int32_t drawOffsetY;
    };
    // Values 0 to 3 are the named kinds. Every other value, the int extremes included, gets a 1 x
    // 1 footprint with no offset, like None.
    const Case cases[] = {
        {0, 1, 0},   // None
        {1, 3, -10}, // RedHouse
        {2, 3, -16}, // House
        {3, 3, 0},   // PizzaShop
        {4, 1, 0},  {9, 1, 0}, {-1, 1, 0}, {INT32_MAX, 1, 0}, {INT32_MIN, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const Building building = makeBuilding(kind(c.type), 4, 7);
        // Footprints are square, and the field between height and drawOffsetY is zero for every
        // kind.
        const Building expected{4, 7, c.size, c.size, 0, c.drawOffsetY, kind(c.type)};
        EXPECT_EQ(building, expected);
    }
}

TEST(MakeBuilding, PositionGoesInUncheckedAtAnyValue) {
    // makeBuilding takes any position without a bounds check. Refusing a building that does not
    // fit is left to the World's placement.
    const int32_t positions[][2] = {{-1, 5}, {5, -1}, {INT32_MAX, INT32_MAX}, {INT32_MIN, 0}, {1000, 1000}};
    for (const auto& [col, row] : positions) {
        const Building building = makeBuilding(BuildingType::House, col, row);
        EXPECT_EQ(building.x, col);
        EXPECT_EQ(building.y, row);
        EXPECT_EQ(building.width, 3);
    }
}

TEST(BuildingTypeName, NamesEveryKindAndUnknownOutsideThem) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "None"}, {1, "Red House"}, {2, "House"}, {3, "Pizza Shop"},
        {4, "Unknown"}, {-1, "Unknown"}, {7, "Unknown"}, {INT32_MIN, "Unknown"}, {INT32_MAX, "Unknown"},
    };
    for (const auto& [type, name] : cases) EXPECT_STREQ(buildingTypeName(kind(type)), name) << type;
}

TEST(BuildingTextureCatalog, EmptyCatalogHasNoPictures) {
    const BuildingTextureCatalog catalog;
    EXPECT_FALSE(catalog.loaded);
    for (const int32_t type : {0, 1, 2, 3, 7, -1}) {
        EXPECT_FALSE(catalog.hasTexture(kind(type))) << type;
        const Texture2D texture = catalog.getTexture(kind(type));
        const Texture2D zero{};
        // A kind without an entry comes back as an all-zero Texture2D, compared byte by byte.
        EXPECT_EQ(std::memcmp(&texture, &zero, sizeof texture), 0) << type;
    }
}

TEST(BuildingTextureCatalog, AnswersFromItsEntriesOnly) {
    BuildingTextureCatalog catalog;
    // textures is indexed by the kind's value, so entry 2 holds House's picture.
    catalog.textures[2] = Texture2D{41, 48, 64, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    // A picture that failed to load is kept with id 0 and still counts as present.
    catalog.textures[3] = Texture2D{};
    // hasTexture answers from whether an entry exists, so the id-0 PizzaShop entry counts as
    // present.
    EXPECT_TRUE(catalog.hasTexture(BuildingType::House));
    EXPECT_TRUE(catalog.hasTexture(BuildingType::PizzaShop));
    EXPECT_FALSE(catalog.hasTexture(BuildingType::RedHouse));
    EXPECT_FALSE(catalog.hasTexture(BuildingType::None));

    const Texture2D house = catalog.getTexture(BuildingType::House);
    EXPECT_EQ(house.id, 41u);
    EXPECT_EQ(house.width, 48);
    EXPECT_EQ(house.height, 64);
    EXPECT_EQ(house.mipmaps, 1);
    EXPECT_EQ(house.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    EXPECT_EQ(catalog.getTexture(BuildingType::RedHouse).id, 0u);
    EXPECT_EQ(catalog.getTexture(BuildingType::RedHouse).width, 0);
}
}  // namespace
