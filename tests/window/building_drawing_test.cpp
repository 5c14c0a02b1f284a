/*
 * Tests for drawBuildings and the building texture catalog. The tests check that each picture
 * lands at its own size times the view's zoom, shifted by the view offset. Lower buildings must
 * cover higher ones, and buildings on one row must keep their placement order. Kinds with no
 * usable picture draw nothing. Solid-colour textures let any pixel of the frame returned by
 * renderFrame show which picture covers it, and a second fixture writes real picture files to test
 * load and unload.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "app/shell/picture_files.h"
#include "buildings/building_drawing.h"
#include "buildings/building_texture_catalog.h"
#include "view/view.h"
#include "window_fixture.h"
#include "world/world.h"

namespace {

// Only red, green and blue are compared, so the alpha channel of a frame pixel never affects a
// match.
bool sameColour(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

::testing::AssertionResult pixelIs(const Image& frame, int x, int y, Color expected) {
    const Color actual = pixelAt(frame, x, y);
    if (sameColour(actual, expected)) return ::testing::AssertionSuccess();
    // The channels go through int{} so the message prints them as numbers rather than as
    // characters.
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int{actual.r} << ","
                                         << int{actual.g} << "," << int{actual.b} << ", expected "
                                         << int{expected.r} << "," << int{expected.g} << "," << int{expected.b};
}

// Scans every pixel of the frame. The tests treat any non-black pixel as drawn, so the count can
// prove that nothing landed outside the expected rectangles.
int countNonBlack(const Image& frame) {
    int count = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (!sameColour(pixelAt(frame, x, y), BLACK)) ++count;
    return count;
}

constexpr Color RedHouseColour{200, 40, 40, 255};
constexpr Color HouseColour{40, 60, 210, 255};
constexpr Color PizzaColour{230, 200, 40, 255};

// A catalog of solid-colour pictures, released with the fixture.
class SolidCatalog : public ::testing::Test {
protected:
    // Releases every texture a test added, so each test starts with an empty catalog.
    void TearDown() override { catalog.unload(); }

    // The image only feeds the texture upload and is freed straight after. Assigning under a key
    // that is already present replaces the map entry.
    void addPicture(int32_t key, int width, int height, Color colour) {
        Image image = GenImageColor(width, height, colour);
        catalog.textures[key] = LoadTextureFromImage(image);
        UnloadImage(image);
    }

    BuildingTextureCatalog catalog;
};

// The expected rectangles fit 16-pixel cells. For example, the house at column 3, row 4 starts at
// (48, 64), is lifted 16 to (48, 48), doubled to (96, 96), and then shifted by (10, 6) to (106,
// 102).
TEST_F(SolidCatalog, PictureKeepsItsOwnSizeTimesZoomShiftedByTheOffset) {
    struct Case {
        std::string name;
        BuildingType type;
        int32_t col, row;
        View view;
        int textureWidth, textureHeight;
        int left, top, width, height;  // where the picture must land
    };
    const Case cases[] = {
        {"red house at zoom 1, 10 pixels up", BuildingType::RedHouse, 1, 2, View{}, 48, 64, 16, 22, 48, 64},
        {"house at zoom 2 with an offset, 16 pixels up before zoom, not stretched", BuildingType::House, 3, 4,
         View{{10.0f, 6.0f}, 2.0f}, 20, 30, 106, 102, 40, 60},
        {"pizza shop at zoom 1.5 with a negative offset", BuildingType::PizzaShop, 4, 4, View{{-8.0f, -4.0f}, 1.5f},
         48, 48, 88, 92, 72, 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's picture, so the only texture present belongs to this case's
        // type.
        catalog.unload();
        addPicture(static_cast<int32_t>(c.type), c.textureWidth, c.textureHeight, HouseColour);
        World world(30, 40);
        ASSERT_TRUE(world.placeBuilding(c.type, c.col, c.row));
        Image frame = renderFrame([&] { drawBuildings(world.buildings(), c.view, catalog); });
        const int right = c.left + c.width - 1;
        const int bottom = c.top + c.height - 1;
        EXPECT_TRUE(pixelIs(frame, c.left, c.top, HouseColour));
        EXPECT_TRUE(pixelIs(frame, right, bottom, HouseColour));
        // One pixel past each edge must stay black, which shows the picture is not stretched
        // beyond its scaled size.
        EXPECT_TRUE(pixelIs(frame, c.left - 1, c.top + 5, BLACK));
        EXPECT_TRUE(pixelIs(frame, right + 1, c.top + 5, BLACK));
        EXPECT_TRUE(pixelIs(frame, c.left + 5, c.top - 1, BLACK));
        EXPECT_TRUE(pixelIs(frame, c.left + 5, bottom + 1, BLACK));
        // The count must equal the rectangle's area, so nothing else was drawn anywhere in the
        // frame.
        EXPECT_EQ(countNonBlack(frame), c.width * c.height);
        UnloadImage(frame);
    }
}

TEST_F(SolidCatalog, BuildingFurtherDownCoversTheOneAboveWhicheverWasPlacedFirst) {
    addPicture(1, 48, 64, RedHouseColour);
    addPicture(2, 48, 64, HouseColour);
    for (const bool houseFirst : {false, true}) {
        SCOPED_TRACE(houseFirst ? "house placed first" : "red house placed first");
        World world(30, 40);
        // The red house's picture spans screen rows 22 to 85, the house's (row 5, 16 up) 64 to 127.
        if (houseFirst) {
            ASSERT_TRUE(world.placeBuilding(BuildingType::House, 2, 5));
        }
        ASSERT_TRUE(world.placeBuilding(BuildingType::RedHouse, 2, 2));
        if (!houseFirst) {
            ASSERT_TRUE(world.placeBuilding(BuildingType::House, 2, 5));
        }
        // A copy taken before drawing, compared afterwards to show that drawBuildings leaves the
        // world's list in the order it was placed.
        const std::vector<Building> placed = world.buildings();

        Image frame = renderFrame([&] { drawBuildings(world.buildings(), View{}, catalog); });
        EXPECT_TRUE(pixelIs(frame, 40, 30, RedHouseColour));
        // Screen row 75 lies inside both pictures, so the house drawn there proves the lower
        // building wins whichever was placed first.
        EXPECT_TRUE(pixelIs(frame, 40, 75, HouseColour));  // where the two pictures overlap
        EXPECT_TRUE(pixelIs(frame, 40, 100, HouseColour));
        UnloadImage(frame);
        EXPECT_EQ(world.buildings(), placed) << "drawing must not reorder the list";
    }
}

TEST_F(SolidCatalog, BuildingsOnOneRowKeepTheirPlacementOrder) {
    // Pictures 64 pixels wide on 48-pixel footprints: each overlaps its right-hand neighbour by
    // 16 pixels, and the one placed later must be on top. Many buildings share each row, so an
    // unstable sort would show.
    const Color colours[] = {RedHouseColour, HouseColour, PizzaColour};
    // Keys 1 to 3 match the BuildingType values cast from slot % PerRow % 3 + 1 below.
    for (int32_t key = 1; key <= 3; ++key) addPicture(key, 64, 48, colours[key - 1]);
    constexpr int32_t PerRow = 13;
    constexpr int32_t Rows = 10;
    std::vector<int32_t> order(PerRow * Rows);
    std::iota(order.begin(), order.end(), 0);
    // The fixed seed keeps the shuffled placement order the same on every run.
    std::shuffle(order.begin(), order.end(), std::mt19937(77));
    std::vector<int32_t> placedAt(order.size());  // list position of each building
    World world(30, 40);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int32_t slot = order[i];
        // Slots run across rows of PerRow, three cells apart. For example, slot 27 goes to column
        // 1 * 3 = 3 and row 2 * 3 = 6.
        const int32_t col = slot % PerRow * 3;
        const int32_t row = slot / PerRow * 3;
        ASSERT_TRUE(world.placeBuilding(static_cast<BuildingType>(slot % PerRow % 3 + 1), col, row));
        placedAt[slot] = static_cast<int32_t>(i);
    }

    Image frame = renderFrame([&] { drawBuildings(world.buildings(), View{}, catalog); });
    for (int32_t r = 0; r < Rows; ++r) {
        for (int32_t k = 0; k + 1 < PerRow; ++k) {
            const int32_t left = r * PerRow + k;
            // A larger placedAt means the building was placed later, so its picture must be the
            // one on top.
            const int32_t on = placedAt[left] > placedAt[left + 1] ? left : left + 1;
            // Pixel in the 16-pixel strip shared by the two pictures, below the rows above reach.
            EXPECT_TRUE(pixelIs(frame, (k + 1) * 48 + 8, r * 48 + 20, colours[on % PerRow % 3]))
                << "row " << r << ", pair " << k;
        }
    }
    UnloadImage(frame);
}

TEST_F(SolidCatalog, KindsWithoutAPictureAndNoneRecordsDrawNothing) {
    // Even a picture filed under None is never drawn.
    addPicture(0, 48, 48, RedHouseColour);
    addPicture(1, 48, 48, RedHouseColour);
    // A default Texture2D has id 0, which stands for a picture that failed to load.
    catalog.textures[2] = Texture2D{};  // the house picture failed to load
    World world(30, 40);
    ASSERT_TRUE(world.placeBuilding(BuildingType::None, 1, 1));
    // Seven matches no named kind and has no entry in the catalog.
    ASSERT_TRUE(world.placeBuilding(static_cast<BuildingType>(7), 5, 5));
    ASSERT_TRUE(world.placeBuilding(BuildingType::House, 10, 10));
    ASSERT_TRUE(world.placeBuilding(BuildingType::PizzaShop, 20, 10));  // no entry at all
    Image frame = renderFrame([&] { drawBuildings(world.buildings(), View{}, catalog); });
    EXPECT_EQ(countNonBlack(frame), 0);
    UnloadImage(frame);

    // With no buildings in the world, the frame must stay black as well.
    const World empty(30, 40);
    frame = renderFrame([&] { drawBuildings(empty.buildings(), View{}, catalog); });
    EXPECT_EQ(countNonBlack(frame), 0);
    UnloadImage(frame);
}

class buildingPictureFiles : public ScratchWorkingFolder {};

TEST_F(buildingPictureFiles, LoadKeepsAMissingPictureAsAnEmptyEntryAndUnloadEmptiesTheCatalog) {
    Image red = GenImageColor(48, 64, RedHouseColour);
    ASSERT_TRUE(ExportImage(red, "resources/redHouse.png"));
    UnloadImage(red);
    Image pizza = GenImageColor(50, 40, PizzaColour);
    ASSERT_TRUE(ExportImage(pizza, "resources/pizzaShop.png"));
    UnloadImage(pizza);
    // No resources/house.png.

    BuildingTextureCatalog catalog;
    // The missing house file still yields an entry, so the keys are 1 to 3 while the house texture
    // has id 0.
    catalog.load(readPictureFile);
    EXPECT_TRUE(catalog.loaded);
    std::vector<int32_t> keys;
    for (const auto& [key, texture] : catalog.textures) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_FALSE(catalog.hasTexture(BuildingType::None));
    EXPECT_TRUE(catalog.hasTexture(BuildingType::House));
    // hasTexture reports the house entry as present, yet its id of 0 marks it as unusable, and
    // drawing skips it.
    EXPECT_EQ(catalog.getTexture(BuildingType::House).id, 0u);
    const Texture2D redHouse = catalog.getTexture(BuildingType::RedHouse);
    EXPECT_NE(redHouse.id, 0u);
    EXPECT_EQ(redHouse.width, 48);
    EXPECT_EQ(redHouse.height, 64);
    EXPECT_EQ(catalog.getTexture(BuildingType::PizzaShop).width, 50);

    // The house is simply invisible; the red house beside it is drawn.
    World world(30, 40);
    ASSERT_TRUE(world.placeBuilding(BuildingType::House, 0, 2));
    ASSERT_TRUE(world.placeBuilding(BuildingType::RedHouse, 5, 2));
    Image frame = renderFrame([&] { drawBuildings(world.buildings(), View{}, catalog); });
    // Only the red house's 48 by 64 pixels are drawn. It sits at x = 5 * 16 = 80 and is lifted 10
    // from row 2 * 16 = 32 to y = 22.
    EXPECT_EQ(countNonBlack(frame), 48 * 64);
    EXPECT_TRUE(pixelIs(frame, 80, 22, RedHouseColour));
    UnloadImage(frame);

    catalog.unload();
    EXPECT_FALSE(catalog.loaded);
    EXPECT_TRUE(catalog.textures.empty());
    // After unloading, no type has an entry, whether or not it had one before.
    for (const int32_t type : {0, 1, 2, 3}) EXPECT_FALSE(catalog.hasTexture(static_cast<BuildingType>(type)));
    catalog.unload();  // on an empty catalog it only clears the flag
    EXPECT_FALSE(catalog.loaded);
}
}  // namespace
