/*
 * Checks the screen geometry of building pictures on a View of pan and zoom: the pixel box a
 * building may colour, the rectangle its picture is drawn into, and the order in which buildings
 * are drawn. Every building comes from makeBuilding at column 2, row 3 unless a list is given.
 */
#include "buildings/building_picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// The box a building's picture can colour: its own size times the zoom from its square's corner,
// shifted by its draw offset, with a pixel to spare on every side.
TEST(BuildingPixels, EachKindAtSeveralZooms) {
    struct Case {
        const char* what;
        BuildingType type;
        int pictureWidth, pictureHeight;
        View view;
        PixelBox box;
    };
    // Squares are 16 pixels and a screen place is the world place times the zoom plus the pan. The
    // house starts at (32, 48 - 16 = 32), so at zoom 2 panned (10, -5) its left is 64 + 10 = 74
    // and its top is 64 - 5 = 59, one more than the box's 73 and 58.
    const Case cases[] = {
        {"house, raised 16 pixels, zoom 1", BuildingType::House, 48, 64, View{}, {31, 31, 81, 97}},
        {"house at zoom 2, panned", BuildingType::House, 48, 64, View{{10.0f, -5.0f}, 2.0f}, {73, 58, 171, 188}},
        {"red house, raised 10 pixels, zoom 1.5", BuildingType::RedHouse, 48, 58, View{{0.0f, 0.0f}, 1.5f},
         {47, 56, 121, 145}},
        {"pizza shop, on its squares, zoom 3", BuildingType::PizzaShop, 48, 48, View{{-96.0f, 0.0f}, 3.0f},
         {-1, 143, 145, 289}},
        {"a None record draws nothing", BuildingType::None, 48, 48, View{}, {}},
        {"a kind without a picture draws nothing", BuildingType::House, 0, 0, View{}, {}},
    };
    // The trace names the case, so a failure shows which kind and zoom went wrong.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(buildingPixels(makeBuilding(c.type, 2, 3), c.pictureWidth, c.pictureHeight, c.view), c.box);
    }
}

TEST(BuildingPictureQuad, IsTheWholePictureUnturnedAtItsPlace) {
    const PictureQuad quad = buildingPictureQuad(makeBuilding(BuildingType::House, 2, 3), 48, 64, View{{0, 0}, 2.0f});
    EXPECT_EQ(quad.source.width, 48.0f);
    EXPECT_EQ(quad.source.height, 64.0f);
    // The house's corner (32, 48) moves up its 16-pixel offset to (32, 32) and doubles to (64, 64)
    // at zoom 2, while the 48 x 64 picture doubles to 96 x 128.
    EXPECT_EQ(quad.destination.x, 64.0f);
    EXPECT_EQ(quad.destination.y, 64.0f);
    EXPECT_EQ(quad.destination.width, 96.0f);
    EXPECT_EQ(quad.destination.height, 128.0f);
    EXPECT_EQ(quad.rotation, 0.0f);
}

TEST(BuildingDepthOrder, ByTopRowAndInListOrderWithinARow) {
    const std::vector<Building> buildings = {
        makeBuilding(BuildingType::House, 0, 5), makeBuilding(BuildingType::House, 4, 2),
        makeBuilding(BuildingType::PizzaShop, 8, 5), makeBuilding(BuildingType::RedHouse, 12, 2),
        makeBuilding(BuildingType::House, 16, 0)};
    // Top rows are 0, 2, 2, 5 and 5 in this order. The two buildings on row 2 keep their list
    // order, 1 then 3, and so do 0 then 2 on row 5.
    EXPECT_EQ(buildingDepthOrder(buildings), (std::vector<std::size_t>{4, 1, 3, 0, 2}));
    EXPECT_TRUE(buildingDepthOrder({}).empty());
}
}  // namespace
