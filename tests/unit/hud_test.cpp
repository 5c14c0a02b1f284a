#include "app/hud/hud.h"

#include <gtest/gtest.h>

#include "world/road_piece.h"
#include "world/world.h"

namespace {
TEST(HudText, PaletteLinesMarkOnlyTheActiveChoice) {
    EditorState state;
    const char* startTiles[] = {"  1: Empty", "> 2: Path", "  3: Road", "  4: Track", "  5: Track Corner"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tilePaletteLine(state, i), startTiles[i]);
    EXPECT_EQ(buildingPaletteLine(state, 6), "  6: Red House");
    EXPECT_EQ(buildingPaletteLine(state, 7), "  7: House");
    EXPECT_EQ(buildingPaletteLine(state, 8), "  8: Pizza Shop");

    state.buildingMode = true;
    state.selectedBuilding = BuildingType::PizzaShop;
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(isTilePaletteLineMarked(state, i));
    EXPECT_EQ(buildingPaletteLine(state, 8), "> 8: Pizza Shop");
    EXPECT_FALSE(isBuildingPaletteLineMarked(state, 6));

    // Back to tiles: the building stays chosen but is no longer marked.
    state.buildingMode = false;
    EXPECT_EQ(buildingPaletteLine(state, 8), "  8: Pizza Shop");
    EXPECT_EQ(tilePaletteLine(state, 1), "> 2: Path");
}

TEST(HudText, HelpLineShowsTheRotationForTrackToolsOnly) {
    EditorState state;
    const std::string removeLine =
        "LMB: Place | RMB: Remove | MMB: Pan | Scroll: Zoom | Ctrl+S/L: Save/Load | F1: Debug | F2: Keys";
    EXPECT_EQ(helpLine(state), removeLine);
    state.selectedTile = TileType::Track;
    state.placementRotation = 90.0f;
    EXPECT_EQ(helpLine(state),
              "LMB: Place | RMB: Rotate (90) | MMB: Pan | Scroll: Zoom | Ctrl+S/L: Save/Load | F1: Debug | F2: Keys");
    state.selectedTile = TileType::TrackCorner;
    state.placementRotation = 270.0f;
    EXPECT_NE(helpLine(state).find("Rotate (270)"), std::string::npos);
    state.buildingMode = true;
    EXPECT_EQ(helpLine(state), removeLine);
}

TEST(HudText, GridPositionShowsAnySquare) {
    EXPECT_EQ(gridPositionLine(5, 3), "Grid: 5, 3");
    EXPECT_EQ(gridPositionLine(-1, 45), "Grid: -1, 45");
}

TEST(HudText, ThePlayLineSaysTheTownPlaysAndCountsTheHousesCutOff) {
    EditorState state;
    EXPECT_EQ(playLine(state, 3), "") << "nothing while the town is at rest";
    state.playing = true;
    EXPECT_EQ(playLine(state, 0), "Playing (P to stop)");
    EXPECT_EQ(playLine(state, 1), "Playing (P to stop) | 1 house cannot reach a pizza shop");
    EXPECT_EQ(playLine(state, 2), "Playing (P to stop) | 2 houses cannot reach a pizza shop");
}

TEST(HudText, StatusMessageIsCentredWithIntegerHalves) {
    EXPECT_EQ(statusMessageX(1000, 150), 425);
    EXPECT_EQ(statusMessageX(1001, 151), 425);
    EXPECT_EQ(statusMessageX(1280, 121), 580);
}

TEST(HoverPreview, KindAndFit) {
    World world(10, 20);  // 10 rows, 20 columns
    world.placeBuilding(BuildingType::House, 5, 5);
    EditorState state;
    struct Case {
        const char* name;
        bool buildingMode;
        BuildingType building;
        TileType tile;
        HoverSquare hover;
        PreviewKind kind;
        bool fits;
    };
    const Case cases[] = {
        {"path anywhere", false, BuildingType::None, TileType::Path, {19, 9, true}, PreviewKind::Tile, true},
        {"road on the last column", false, BuildingType::None, TileType::Road, {19, 0, true}, PreviewKind::Tile, false},
        {"road ending on the last column", false, BuildingType::None, TileType::Road, {18, 8, true}, PreviewKind::Tile, true},
        {"track corner over the bottom", false, BuildingType::None, TileType::TrackCorner, {0, 8, true}, PreviewKind::Tile, false},
        {"tile over a building still fits", false, BuildingType::None, TileType::Road, {5, 5, true}, PreviewKind::Tile, true},
        {"eraser", false, BuildingType::None, TileType::Empty, {3, 3, true}, PreviewKind::Eraser, true},
        {"building on a building", true, BuildingType::PizzaShop, TileType::Path, {6, 6, true}, PreviewKind::Building, false},
        {"building touching", true, BuildingType::PizzaShop, TileType::Path, {8, 5, true}, PreviewKind::Building, true},
        {"building over the edge", true, BuildingType::RedHouse, TileType::Path, {18, 0, true}, PreviewKind::Building, false},
        {"building mode without a building", true, BuildingType::None, TileType::Empty, {1, 1, true}, PreviewKind::Eraser, true},
        {"building mode without a building, path", true, BuildingType::None, TileType::Path, {1, 1, true}, PreviewKind::Tile, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.buildingMode = c.buildingMode;
        state.selectedBuilding = c.building;
        state.selectedTile = c.tile;
        EXPECT_EQ(previewKind(state), c.kind);
        EXPECT_EQ(previewFits(state, world, c.hover), c.fits);
    }
}

TEST(HoverPreview, ShowsTheUnjoinedPictureTurnedByThePlacementRotation) {
    struct Case {
        TileType tile;
        float rotation;
        int variant;
    };
    // A road not yet joined to anything shows the straight piece; track turns as it will be placed.
    const Case cases[] = {
        {TileType::Path, 0.0f, 0},
        {TileType::Road, 0.0f, static_cast<int>(RoadPiece::Straight)},
        {TileType::Track, 90.0f, 1},
        {TileType::TrackCorner, 270.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(tileTypeName(c.tile));
        EditorState state;
        state.selectedTile = c.tile;
        state.placementRotation = c.rotation;
        const TilePicture picture = previewTilePicture(state);
        EXPECT_EQ(picture.variant, c.variant);
        EXPECT_EQ(picture.rotation, c.rotation);
    }
}
TEST(HoverPreview, TheBlockInHandOrTheRectangleTakeTheHoverPreviewsPlace) {
    TownBlock block{World(2, 2)};
    block.town.placeTile(0, 0, TileType::Road, 0.0f);
    struct Case {
        const char* name;
        ButtonGesture gesture;
        bool holdingABlock;
        bool buttonsIgnored;
        bool onGrid;
        CursorPreview preview;
    };
    const Case cases[] = {
        {"the cursor on the grid", ButtonGesture::Edit, false, false, true, CursorPreview::Hover},
        {"the cursor off the grid", ButtonGesture::Edit, false, false, false, CursorPreview::None},
        {"a rectangle, the cursor off the grid", ButtonGesture::Rectangle, false, false, false, CursorPreview::Rectangle},
        {"a rectangle ended by an undo", ButtonGesture::Rectangle, false, true, true, CursorPreview::Hover},
        {"a rectangle cancelled", ButtonGesture::Spent, false, false, true, CursorPreview::Hover},
        {"a selection being dragged", ButtonGesture::Select, false, false, true, CursorPreview::None},
        {"a block in hand", ButtonGesture::Edit, true, false, true, CursorPreview::Block},
        {"a block in hand, the cursor off the grid", ButtonGesture::Edit, true, false, false, CursorPreview::None},
        {"a block in hand over a pick", ButtonGesture::Spent, true, false, true, CursorPreview::Block},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorState state;
        state.gesture = c.gesture;
        state.heldButtonsIgnored = c.buttonsIgnored;
        if (c.holdingABlock) state.blockInHand = block;
        EXPECT_EQ(cursorPreview(state, HoverSquare{3, 3, c.onGrid}), c.preview);
    }
}

TEST(KeySheet, ListsEveryControlOfTheEditor) {
    const std::vector<KeySheetLine> lines = keySheetLines();
    std::string sheet;
    for (const KeySheetLine& line : lines) sheet += std::string(line.keys) + " : " + line.effect + "\n";
    const char* const controls[] = {
        "1 to 5", "6 to 8", "Left button", "Right button", "Mouse wheel", "Middle button", "F1", "F2", "P",
        "Left Ctrl + S / L", "Left Ctrl + Shift + S", "Left Ctrl + O", "drop", "Left Ctrl + E", "Left Ctrl + Z", "Left Ctrl + Y", "Left Ctrl + Shift + Z",
        "Left Ctrl + R", "Left Shift + left drag", "Left Shift + right drag", "Left Ctrl + left drag",
        "Left Ctrl + C / X", "Delete", "Backspace", "Left Ctrl + V", "Left Alt + left click", "toy box", "Escape",
    };
    for (const char* control : controls) EXPECT_NE(sheet.find(control), std::string::npos) << control;
    for (const KeySheetLine& line : lines) {
        EXPECT_GT(std::string(line.keys).size(), 0u);
        EXPECT_GT(std::string(line.effect).size(), 0u) << line.keys;
    }
}
}  // namespace
