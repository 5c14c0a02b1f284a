/*
 * Tests how the scene decides what to redraw each frame. changedPixels compares a DrawnTown,
 * recorded from the world as last drawn, with the world now and gives the pixel boxes that
 * changed; joinBoxes merges and clips such boxes to the screen; canMovePicture and
 * movesByWholePixels decide whether a pan may shift the cached picture rather than draw it again.
 * planSceneRedraw combines these into one plan of kind Whole, Nothing, Boxes or Move. The last
 * tests cover the boxes around movers: moverCover, and seeThroughOverMovers for building shadows
 * over walkers behind them. Every test shares bundledSizes, smallTown and Screen, and a DrawnTown
 * must be recorded from the world before it is changed.
 */
#include "scene/scene_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "buildings/building_picture.h"
#include "simulation/mover_picture.h"
#include "network/path_overlay.h"
#include "world/tile_picture.h"
#include "world/world.h"

namespace {
// The bundled pictures' sizes: ground pictures at three times a square's pixels, buildings at theirs.
ScenePictureSizes bundledSizes() {
    // Each ground entry's picture width is 48 pixels for each square it spans, so its last number
    // is that width over 48: 96 for a two-square road piece, 144 for a three-square corner.
    ScenePictureSizes sizes;
    sizes.background = {1280, 720, 0, 0};
    sizes.ground = {{TileType::Path, 0, {48, 48, 0, 0}, 1},         {TileType::Road, 1, {96, 96, 0, 0}, 2},
                    {TileType::Road, 2, {96, 96, 0, 0}, 2},         {TileType::Road, 3, {96, 96, 0, 0}, 2},
                    {TileType::Road, 4, {96, 96, 0, 0}, 2},         {TileType::Road, 5, {96, 96, 0, 0}, 2},
                    {TileType::Track, 1, {48, 48, 0, 0}, 1},        {TileType::TrackCorner, 2, {144, 144, 0, 0}, 3}};
    // For each building the last number is 48 minus the picture's height: 58 gives -10, 64 gives
    // -16.
    sizes.buildings[static_cast<int>(BuildingType::RedHouse)] = {48, 58, 0, -10};
    sizes.buildings[static_cast<int>(BuildingType::House)] = {48, 64, 0, -16};
    sizes.buildings[static_cast<int>(BuildingType::PizzaShop)] = {48, 48, 0, 0};
    return sizes;
}

// The same 1280 by 720 as the background; moverCover's test indexes its pixel buffer as y * 1280 +
// x, so it relies on this width.
const PixelBox Screen{0, 0, 1280, 720};

// 45 rows by 80 columns, the order the clearing loop below follows. The corner at (10, 10) spans
// to (12, 12), the road at (20, 5) is the one a road at (22, 5) joins, and the house at (40, 20)
// covers (40, 21).
World smallTown() {
    World world(45, 80);
    world.placeTile(10, 10, TileType::TrackCorner, 90.0f);
    world.placeTile(20, 5, TileType::Road, 0.0f);
    world.placeTiles({{30, 30}, {31, 30}, {32, 30}}, TileType::Path, 0.0f);
    world.placeBuilding(BuildingType::House, 40, 20);
    world.placeBuilding(BuildingType::PizzaShop, 44, 20);
    return world;
}

// Whether every box of `needed` lies within one box of `boxes`.
bool covered(const std::vector<PixelBox>& boxes, const std::vector<PixelBox>& needed) {
    // A box counts only if it lies inside a single box of `boxes`: intersecting with it gives it
    // back unchanged. Pieces spread over two boxes do not count.
    return std::all_of(needed.begin(), needed.end(), [&](const PixelBox& box) {
        return std::any_of(boxes.begin(), boxes.end(), [&](const PixelBox& b) { return intersect(b, box) == box; });
    });
}

// Uses the building's picture size from the bundled sizes, as changedPixels is given them, so the
// expected box matches how the scene places it.
PixelBox buildingBox(const Building& building, const View& view) {
    const PictureSize picture = bundledSizes().building(building.type);
    return buildingPixels(building, picture.width, picture.height, view);
}

TEST(ChangedPixels, EachKindOfChangeGivesTheBoxesOfWhatItChangedAndNoMore) {
    // An offset and zoom that leave no square on whole multiples of pixels, so the boxes must
    // follow the view's own arithmetic.
    const View view{{-5.0f, -7.0f}, 1.5f};
    struct Case {
        const char* what;
        bool overlay;
        std::function<void(World&)> change;
        std::vector<PixelBox> exactly;  // the boxes, in any order
    };
    // Takes the world so the same square gives its box as it was before a change or as it is
    // after.
    const auto tile = [&](int32_t col, int32_t row, const World& world) {
        return tilePiecePixels(col, row, world.cellAt(col, row), view);
    };
    // The changed worlds are built up front only to give the expected boxes of the pieces as they
    // are drawn after each change.
    const World before = smallTown();
    World withPath = before;
    withPath.placeTile(3, 4, TileType::Path, 0.0f);
    World roadsJoined = before;
    roadsJoined.placeTile(22, 5, TileType::Road, 0.0f);
    World roadUnderHouse = before;
    roadUnderHouse.placeTile(40, 21, TileType::Road, 0.0f);
    const Case cases[] = {
        {"nothing", false, [](World&) {}, {}},
        {"a path placed", false, [](World& w) { w.placeTile(3, 4, TileType::Path, 0.0f); }, {tile(3, 4, withPath)}},
        {"the corner erased from its last square", false, [](World& w) { w.placeTile(12, 12, TileType::Empty, 0.0f); },
         {tile(10, 10, before)}},
        {"the corner turned: its old and new place", false,
         [](World& w) { w.placeTile(10, 10, TileType::TrackCorner, 180.0f); }, {tile(10, 10, before), tile(10, 10, before)}},
        {"a road beside a road: the old road's old and new picture, and the new road", false,
         [](World& w) { w.placeTile(22, 5, TileType::Road, 0.0f); },
         {tile(20, 5, before), tile(20, 5, roadsJoined), tile(22, 5, roadsJoined)}},
        {"a building placed", false, [](World& w) { w.placeBuilding(BuildingType::RedHouse, 60, 30); },
         {buildingBox(makeBuilding(BuildingType::RedHouse, 60, 30), view)}},
        {"a building removed", false, [](World& w) { w.removeBuildingAt(41, 21); },
         {buildingBox(makeBuilding(BuildingType::House, 40, 20), view)}},
        {"a road under a building: the road, and the building is not listed again", false,
         [](World& w) { w.placeTile(40, 21, TileType::Road, 0.0f); }, {tile(40, 21, roadUnderHouse)}},
    };
    // Each case records `before` into a new DrawnTown, applies its change to a copy and asks for
    // the boxes of that copy.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawnTown drawn;
        drawn.record(before, c.overlay);
        World after = before;
        c.change(after);
        std::vector<PixelBox> boxes = changedPixels(drawn, after, c.overlay, view, bundledSizes());
        std::vector<PixelBox> expected = c.exactly;
        // Sorting both lists by all four edges makes the comparison ignore order but keep
        // duplicates, as the turned corner gives its box twice.
        const auto order = [](const PixelBox& a, const PixelBox& b) {
            return std::tie(a.left, a.top, a.right, a.bottom) < std::tie(b.left, b.top, b.right, b.bottom);
        };
        std::sort(boxes.begin(), boxes.end(), order);
        std::sort(expected.begin(), expected.end(), order);
        EXPECT_EQ(boxes, expected);
    }
}

// With the overlay on, the boxes of the path network's lines and dots are compared as well as the
// ground pieces.
TEST(ChangedPixels, TheOverlayAddsItsChangedLinesAndDots) {
    const View view{};
    const World before = smallTown();
    DrawnTown drawn;
    drawn.record(before, true);
    World after = before;
    // The run of squares 30 to 32 becomes 30 to 33, so its line and its end dot move: the old and
    // new of each must be redrawn.
    after.placeTile(33, 30, TileType::Path, 0.0f);  // the run grows by one: its end moves
    const std::vector<PixelBox> boxes = changedPixels(drawn, after, true, view, bundledSizes());
    EXPECT_TRUE(covered(boxes, {tilePiecePixels(33, 30, after.cellAt(33, 30), view), pathDotPixels({32, 30}, view),
                                pathDotPixels({33, 30}, view), pathLinePixels({30, 30}, {32, 30}, view),
                                pathLinePixels({30, 30}, {33, 30}, view)}));
    // Five boxes are returned for the five that must be covered.
    EXPECT_EQ(boxes.size(), 5u);
}

// Each of these gives the single box EveryPixel rather than a comparison.
TEST(ChangedPixels, EverythingWhenNothingComparableWasDrawn) {
    const World town = smallTown();
    DrawnTown nothing;
    EXPECT_EQ(changedPixels(nothing, town, false, View{}, bundledSizes()), std::vector<PixelBox>{EveryPixel});
    DrawnTown withoutOverlay;
    withoutOverlay.record(town, false);
    // The record was made without the overlay and the overlay is asked for now, so the lines and
    // dots drawn cannot be compared.
    EXPECT_EQ(changedPixels(withoutOverlay, town, true, View{}, bundledSizes()), std::vector<PixelBox>{EveryPixel});
    DrawnTown otherSize;
    // 44 rows against the town's 45: a grid of another size has no squares to compare one by one.
    otherSize.record(World(44, 80), false);
    EXPECT_EQ(changedPixels(otherSize, town, false, View{}, bundledSizes()), std::vector<PixelBox>{EveryPixel});
}

// Joining two overlapping 20 by 20 boxes, which together cover 700 pixels, gives a 30 by 30 box of
// 900, 200 more, and is done. The two corner strips cover 1900 pixels, but their join would be the
// whole 100 by 100 and is not done.
TEST(JoinBoxes, JoinsOnlyWhereLittleIsAddedAndKeepsToTheScreen) {
    const PixelBox screen{0, 0, 100, 100};
    struct Case {
        const char* what;
        std::vector<PixelBox> boxes;
        std::vector<PixelBox> joined;
    };
    const Case cases[] = {
        {"two overlapping boxes", {{10, 10, 30, 30}, {20, 20, 40, 40}}, {{10, 10, 40, 40}}},
        {"strips along two edges meeting at a corner stay two", {{0, 0, 10, 100}, {0, 0, 100, 10}},
         {{0, 0, 10, 100}, {0, 0, 100, 10}}},
        {"boxes far apart stay apart", {{0, 0, 5, 5}, {90, 90, 95, 95}}, {{0, 0, 5, 5}, {90, 90, 95, 95}}},
        {"a chain of touching boxes becomes one", {{0, 0, 10, 10}, {10, 0, 20, 10}, {20, 0, 30, 10}}, {{0, 0, 30, 10}}},
        {"clipped to the screen, and what is off it dropped", {{90, 90, 200, 200}, {-50, -50, -10, -10}, {}},
         {{90, 90, 100, 100}}},
    };
    // Compared in order, so the order joinBoxes gives back is part of what is tested.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(joinBoxes(c.boxes, screen), c.joined);
    }
}

// Whether the picture may be moved, for the views a pan goes between.
TEST(WholePixelMoves, MustAndMustNotBeExact) {
    struct Case {
        const char* what;
        float zoom;
        Vector2 from, to;
        bool overlay;
        bool turnedPiece;  // a piece turned by 45 degrees, as a world file may hold
        bool moves;
    };
    // Only the first two cases may move: zoom exactly 3, whole offsets, no turned piece and a move
    // shorter than the screen. A move of 1300 pixels is more than the 1280 across.
    const Case cases[] = {
        {"zoom 3, whole offsets", 3.0f, {-300, -200}, {-307, -196}, false, false, true},
        {"zoom 3 with the overlay", 3.0f, {-300, -200}, {-290, -210}, true, false, true},
        {"zoom 3, to a fractional offset", 3.0f, {-300, -200}, {-300.5f, -200}, false, false, false},
        {"zoom 3, a piece turned by 45 degrees", 3.0f, {-300, -200}, {-307, -196}, false, true, false},
        {"zoom 1.5: pixel centres on texel edges", 1.5f, {-300, -200}, {-307, -196}, false, false, false},
        {"just under 3, as a sum of wheel notches may be", 2.9999993f, {-300, -200}, {-307, -196}, false, false, false},
        {"farther than the screen", 3.0f, {-300, -200}, {-1600, -200}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world = smallTown();
        if (c.turnedPiece) world.setCellRaw(50, 40, TileType::Track, 45.0f);
        View view;
        view.zoom = c.zoom;
        // Both keys share zoom, overlay and last field, so only the offset differs between them.
        const SceneKey from{c.from, c.zoom, c.overlay, 7};
        const SceneKey to{c.to, c.zoom, c.overlay, 7};
        EXPECT_EQ(canMovePicture(from, to, world, view, bundledSizes(), Screen), c.moves);
    }
    // A picture whose texels fall on pixel centres at zoom 3 rules moving out.
    ScenePictureSizes odd = bundledSizes();
    odd.buildings[static_cast<int>(BuildingType::House)] = {48, 64, 0, -16};
    View three;
    three.zoom = 3.0f;
    EXPECT_TRUE(movesByWholePixels(three, odd, false));
    odd.background = {1280, 720, 0, 0};
    View half;
    half.zoom = 1.5f;
    EXPECT_FALSE(movesByWholePixels(half, odd, false)) << "1280 texels over 1920 pixels: some centres on edges";
    View two;
    two.zoom = 2.0f;
    // Only this half-pixel offset stands between this view and moving.
    two.offset = {0.5f, 0.0f};
    EXPECT_FALSE(movesByWholePixels(two, odd, false)) << "corners off the whole pixels";
}

// Each call gives a cached scene, the key and world to draw now, the view, the sizes, the screen,
// and whether there is a second picture to move the old one into.
TEST(ScenePlan, EachFrameKindGetsItsPlan) {
    const World town = smallTown();
    const ScenePictureSizes sizes = bundledSizes();
    // Builds a cache as if `world` had just been drawn for `key`: valid, with its key, the world's
    // revision and its recorded town, the overlay recorded only if the key shows the path network.
    const auto cachedAt = [&](const SceneKey& key, const World& world) {
        CachedScene cached;
        cached.valid = true;
        cached.key = key;
        cached.revision = world.revision();
        cached.town.record(world, key.showPathNetwork);
        return cached;
    };
    const SceneKey atRest{{0, 0}, 1.0f, false, 7};
    const SceneKey zoom3{{-300, -200}, 3.0f, false, 7};
    View one;
    View three{{-300, -200}, 3.0f};

    // A default CachedScene is not valid, so there is nothing to reuse.
    EXPECT_EQ(planSceneRedraw(CachedScene{}, atRest, town, one, sizes, Screen, true).kind, ScenePlan::Kind::Whole)
        << "nothing drawn yet";
    // Same key and same world revision: nothing has changed since it was drawn.
    EXPECT_EQ(planSceneRedraw(cachedAt(atRest, town), atRest, town, one, sizes, Screen, true).kind,
              ScenePlan::Kind::Nothing);

    World edited = town;
    edited.placeTile(3, 4, TileType::Path, 0.0f);
    // One square changed at the same key gives exactly that square's box.
    const ScenePlan edit = planSceneRedraw(cachedAt(atRest, town), atRest, edited, one, sizes, Screen, true);
    EXPECT_EQ(edit.kind, ScenePlan::Kind::Boxes);
    EXPECT_EQ(edit.boxes, std::vector<PixelBox>{tilePiecePixels(3, 4, edited.cellAt(3, 4), one)});

    // A pan at zoom 3 moves the picture and draws the strips that came into view.
    SceneKey panned = zoom3;
    // From (-300, -200) to (-307, -196) the picture moves 7 pixels left and 4 down, as dx -7 and
    // dy 4 show, and leaves a strip 7 wide at the right edge (1273 to 1280) and one 4 high at the
    // top to draw.
    panned.offset = {-307, -196};
    View pannedView{{-307, -196}, 3.0f};
    const ScenePlan move = planSceneRedraw(cachedAt(zoom3, town), panned, town, pannedView, sizes, Screen, true);
    EXPECT_EQ(move.kind, ScenePlan::Kind::Move);
    EXPECT_EQ(move.dx, -7);
    EXPECT_EQ(move.dy, 4);
    EXPECT_EQ(move.boxes, (std::vector<PixelBox>{{1273, 0, 1280, 720}, {0, 0, 1280, 4}}));
    EXPECT_EQ(planSceneRedraw(cachedAt(zoom3, town), panned, town, pannedView, sizes, Screen, false).kind,
              ScenePlan::Kind::Whole)
        << "without a second picture to move into";

    // A pan at zoom 1.5 and a new zoom draw the whole scene.
    const SceneKey zoom15{{-300, -200}, 1.5f, false, 7};
    SceneKey panned15 = zoom15;
    panned15.offset = {-307, -196};
    EXPECT_EQ(planSceneRedraw(cachedAt(zoom15, town), panned15, town, View{{-307, -196}, 1.5f}, sizes, Screen, true).kind,
              ScenePlan::Kind::Whole);
    EXPECT_EQ(planSceneRedraw(cachedAt(atRest, town), zoom3, town, three, sizes, Screen, true).kind,
              ScenePlan::Kind::Whole);

    // A change over much of the screen, or in many places, draws the whole scene in one pass.
    World cleared = town;
    // Every one of the 45 by 80 squares is made a path, so the change covers the whole screen.
    cleared.placeTiles([] {
        std::vector<GridPoint> squares;
        for (int32_t row = 0; row < 45; ++row)
            for (int32_t col = 0; col < 80; ++col) squares.push_back({col, row});
        return squares;
    }(), TileType::Path, 0.0f);
    EXPECT_EQ(planSceneRedraw(cachedAt(atRest, town), atRest, cleared, one, sizes, Screen, true).kind,
              ScenePlan::Kind::Whole);
    World scattered = town;
    // 40 tracks in columns 0, 2, up to 78, on rows (i * 7) % 45: few pixels, but in many places.
    for (int32_t i = 0; i < 40; ++i) scattered.placeTile(2 * i, (i * 7) % 45, TileType::Track, 0.0f);
    EXPECT_EQ(planSceneRedraw(cachedAt(atRest, town), atRest, scattered, one, sizes, Screen, true).kind,
              ScenePlan::Kind::Whole);

    // A quarter of the screen changed square by square, as a paste changes it, is drawn as boxes: the
    // boxes of neighbouring pieces overlap by the pixel each has to spare, and a piece changed in place
    // gives one box as it was and one as it is, but together they cover a quarter of the screen.
    std::vector<GridPoint> quarter;
    // Rows 0 to 21, columns 40 to 79: 880 squares, 640 by 352 pixels at 16 pixels a square.
    for (int32_t row = 0; row < 22; ++row)
        for (int32_t col = 40; col < 80; ++col) quarter.push_back({col, row});
    World tracked = town;
    // The cached picture already holds tracks here, so turning them to paths changes each square
    // in place.
    tracked.placeTiles(quarter, TileType::Track, 0.0f);
    World pathed = tracked;
    pathed.placeTiles(quarter, TileType::Path, 0.0f);
    const ScenePlan dense = planSceneRedraw(cachedAt(atRest, tracked), atRest, pathed, one, sizes, Screen, true);
    EXPECT_EQ(dense.kind, ScenePlan::Kind::Boxes);
    ASSERT_FALSE(dense.boxes.empty());
    int64_t drawn = 0;
    for (const PixelBox& box : dense.boxes) drawn += box.area();
    // A third of the screen is 307200 pixels; the quarter itself is 640 times 352, or 225280, the
    // least the boxes may add up to.
    EXPECT_LT(drawn, Screen.area() / 3) << "the boxes hold the quarter, not the screen";
    EXPECT_GE(drawn, int64_t{640} * 352);
}

// Depth is the row times 16, so a walker farther down has a greater depth: row 12.6 gives 201.
Mover walkerAt(float col, float row) {
    Mover walker;
    walker.position = {col, row};
    walker.depth = static_cast<int32_t>(row * 16.0f);
    return walker;
}

// The cover of the movers' pixels is what the copy of the picture takes back from the picture before
// the next movers are drawn: a pixel of a mover left out of it would stay on the screen.
TEST(MoverCover, HoldsEveryPixelOfEveryMoverOnTheScreenInFewBoxes) {
    struct Case {
        const char* what;
        View view;
        std::vector<Mover> movers;
        std::size_t mostBoxes;  // movers side by side share boxes; never more boxes than movers
    };
    // Ten columns by six rows of walkers, from column 20 and row 10, side by side.
    std::vector<Mover> crowd;  // a block of walkers side by side: one box
    for (int i = 0; i < 60; ++i) crowd.push_back(walkerAt(20.0f + static_cast<float>(i % 10), 10.0f + static_cast<float>(i / 10)));
    // Columns run from -5 to 84 and rows from -5 to 49, past the 80 by 45 squares, and every third
    // mover is an engine turned by its own angle.
    std::vector<Mover> scattered;  // walkers, cars and turned trains all over and past the screen's edges
    for (int i = 0; i < 300; ++i) {
        Mover mover = walkerAt(static_cast<float>((i * 37) % 90) - 5.0f, static_cast<float>((i * 23) % 55) - 5.0f);
        mover.kind = i % 3 == 0 ? MoverKind::Walker : i % 3 == 1 ? MoverKind::Car : MoverKind::Engine;
        mover.rotation = mover.kind == MoverKind::Engine ? static_cast<float>(i % 360) : 0.0f;
        scattered.push_back(mover);
    }
    const Case cases[] = {
        {"no movers", View{}, {}, 0},
        {"one walker on a corner of four cells", View{}, {walkerAt(2.0f, 2.0f)}, 1},
        {"a crowd", View{}, crowd, 1},
        {"movers all over, zoomed in and panned", View{{-301.5f, -122.25f}, 2.5f}, scattered, scattered.size()},
        {"movers all over at rest", View{}, scattered, scattered.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<PixelBox> cover = moverCover(c.movers, c.view, Screen);
        EXPECT_LE(cover.size(), c.mostBoxes);
        // One byte for each screen pixel, set as each box is walked, so a second box over the same
        // pixel is caught.
        std::vector<uint8_t> covered(static_cast<std::size_t>(Screen.area()), 0);
        for (const PixelBox& box : cover) {
            ASSERT_EQ(intersect(box, Screen), box) << "a box past the screen";
            for (int32_t y = box.top; y < box.bottom; ++y)
                for (int32_t x = box.left; x < box.right; ++x) {
                    uint8_t& pixel = covered[static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)];
                    ASSERT_EQ(pixel, 0) << "boxes overlap at " << x << ", " << y << ": the copy would take it twice";
                    pixel = 1;
                }
        }
        // Every on-screen pixel of every mover must have been marked by some box.
        for (const Mover& mover : c.movers) {
            const PixelBox on = intersect(moverPixels(mover, c.view), Screen);
            for (int32_t y = on.top; y < on.bottom; ++y)
                for (int32_t x = on.left; x < on.right; ++x)
                    ASSERT_EQ(covered[static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)], 1)
                        << "pixel " << x << ", " << y << " of a mover at " << mover.position.x << ", " << mover.position.y;
        }
    }
}

// A house whose lowest rows are its shadow, seen through: drawn over a walker behind the house there,
// which the picture's depths cannot do.
TEST(SeeThroughOverMovers, OnlyWhereAShadowLiesOverAMoverBehindItsBuilding) {
    ScenePictureSizes sizes = bundledSizes();
    // Rows 56 to 64, the lowest eight, of the house's 48 by 64 picture.
    const PixelBox shadow{0, 56, 48, 64};  // of the house's 48 x 64 picture
    sizes.buildingsSeeThrough[static_cast<std::size_t>(BuildingType::House)] = shadow;
    World town(45, 80);
    town.placeBuilding(BuildingType::House, 10, 10);  // squares 10 to 12 across, 10 to 12 down
    const Building& house = town.buildings().front();
    const View view{{-8.0f, -4.0f}, 1.5f};
    const Rectangle place = buildingPictureRect(house, 48.0f, 64.0f, view);
    // At zoom 1.5 the shadow's rows start 84 pixels below the picture's top and end at 96, its 48
    // pixels across becoming 72.
    const PixelBox shadowOnScreen = pixelsAround(place.x + 0.0f, place.y + 56.0f * 1.5f, place.x + 48.0f * 1.5f,
                                                 place.y + 64.0f * 1.5f);
    const Mover behindInShadow = walkerAt(11.5f, 12.6f);  // its feet over the shadow, its depth above the house's
    Mover inFront = behindInShadow;
    // A depth equal to the house's counts as in front: it gets no see-through box.
    inFront.depth = buildingDepth(house.y, house.height);
    // Row 10.5 is behind the house but above its shadow, so its box and the shadow do not meet.
    const Mover behindOutOfShadow = walkerAt(11.5f, 10.5f);
    ASSERT_LT(behindInShadow.depth, buildingDepth(house.y, house.height));
    ASSERT_TRUE(moverPixels(behindInShadow, view).overlaps(shadowOnScreen));
    ASSERT_FALSE(moverPixels(behindOutOfShadow, view).overlaps(shadowOnScreen));

    // Exactly the part of the shadow over the walker, not the whole shadow or the whole walker.
    EXPECT_EQ(seeThroughOverMovers(town, {behindInShadow}, view, sizes, Screen),
              std::vector<PixelBox>{intersect(shadowOnScreen, moverPixels(behindInShadow, view))});
    EXPECT_TRUE(seeThroughOverMovers(town, {inFront, behindOutOfShadow}, view, sizes, Screen).empty());
    EXPECT_TRUE(seeThroughOverMovers(town, {behindInShadow}, view, bundledSizes(), Screen).empty())
        << "a house without see-through pixels";
}

// Many houses and walkers: every shadow over a walker behind its house, found by comparing every pair,
// is in the boxes; a walker in front of every house gets none.
TEST(SeeThroughOverMovers, AFullTownGivesEveryShadowOverAMoverBehind) {
    ScenePictureSizes sizes = bundledSizes();
    for (const BuildingType type : {BuildingType::RedHouse, BuildingType::House, BuildingType::PizzaShop})
        sizes.buildingsSeeThrough[static_cast<std::size_t>(type)] = {0, 40, 48, 48};
    World town(45, 80);
    // Houses every four squares: columns 1 to 77 and rows 2 to 38, 200 houses.
    for (int32_t row = 2; row < 42; row += 4)
        for (int32_t col = 1; col < 78; col += 4) town.placeBuilding(BuildingType::House, col, row);
    const View view{{-3.0f, -5.0f}, 1.25f};
    std::vector<Mover> walkers;
    // Walkers over columns 0.5 to 78.5 with rows stepping by sevenths, so many fall on a house's
    // shadow rows.
    for (int i = 0; i < 400; ++i) walkers.push_back(walkerAt(0.5f + static_cast<float>(i % 79), 0.3f + static_cast<float>(i % 44) + static_cast<float>(i % 7) / 7.0f));
    std::vector<PixelBox> expected;
    for (const Mover& walker : walkers)
        for (const Building& house : town.buildings()) {
            const Rectangle place = buildingPictureRect(house, 48.0f, 64.0f, view);
            const PixelBox shadow = pixelsAround(place.x, place.y + 40.0f * view.zoom, place.x + 48.0f * view.zoom,
                                                 place.y + 48.0f * view.zoom);
            const PixelBox walkerBox = moverPixels(walker, view);
            // Strictly greater, as a walker at the house's own depth counts as in front.
            if (buildingDepth(house.y, house.height) > walker.depth && shadow.overlaps(walkerBox))
                expected.push_back(intersect(intersect(shadow, walkerBox), Screen));
        }
    // Pairs that meet only off the screen give empty boxes, which no returned box need hold.
    std::erase_if(expected, [](const PixelBox& box) { return box.isEmpty(); });
    ASSERT_GT(expected.size(), 50u);
    // Checked by containment, so seeThroughOverMovers may join several expected boxes into one.
    EXPECT_TRUE(covered(seeThroughOverMovers(town, walkers, view, sizes, Screen), expected));
    Mover inFront = walkerAt(40.0f, 44.0f);
    // A depth taken from a three-high building at row 44, below every house placed, so this walker
    // is behind none of them.
    inFront.depth = buildingDepth(44, 3);
    EXPECT_TRUE(seeThroughOverMovers(town, {inFront}, view, sizes, Screen).empty());
}
}  // namespace

