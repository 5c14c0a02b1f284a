/*
 * Tests the pure functions behind the editor's heads-up text and previews. It covers the palette
 * lines and which one is marked for the current tool, the help, grid, play and recording lines,
 * the progress bar fill and the centring of the status message. It then covers which preview the
 * cursor shows for each editor mode and hover, whether a tool's footprint fits the world, which
 * tile picture a hover preview shows, and the key sheet's lines and file names. Each test builds
 * its own Tool, World or Editor and checks the returned value; no state is shared between tests.
 */
#include "app/hud/hud.h"

#include <gtest/gtest.h>

#include <functional>

#include "world/road_piece.h"
#include "world/world.h"

namespace {
// The tile palette is indexed from 0 while its labels count from 1, so index 1 is "2: Path",
// whereas building lines are indexed by their label number, 6 to 8; a default Tool marks Path.
TEST(HudText, PaletteLinesMarkOnlyTheActiveChoice) {
    Tool tool;
    const char* startTiles[] = {"  1: Empty", "> 2: Path", "  3: Road", "  4: Track", "  5: Track Corner"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tilePaletteLine(tool, i), startTiles[i]);
    EXPECT_EQ(buildingPaletteLine(tool, 6), "  6: Red House");
    EXPECT_EQ(buildingPaletteLine(tool, 7), "  7: House");
    EXPECT_EQ(buildingPaletteLine(tool, 8), "  8: Pizza Shop");

    // Assigning a BuildingType makes the tool a building, so no tile line is marked and only the
    // matching building line is.
    tool = BuildingType::PizzaShop;
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(isTilePaletteLineMarked(tool, i));
    EXPECT_EQ(buildingPaletteLine(tool, 8), "> 8: Pizza Shop");
    EXPECT_FALSE(isBuildingPaletteLineMarked(tool, 6));

    // Back to tiles: no building is marked.
    tool = GroundTool{TileType::Path, 0.0f};
    EXPECT_EQ(buildingPaletteLine(tool, 8), "  8: Pizza Shop");
    EXPECT_EQ(tilePaletteLine(tool, 1), "> 2: Path");
    tool = GroundTool{TileType::TrackCorner, 90.0f};
    EXPECT_EQ(tilePaletteLine(tool, 4), "> 5: Track Corner") << "whatever its turn";
}

// For the default tool and for a building, the right button removes; for both track tools it
// rotates, and the line shows the tool's current rotation in degrees.
TEST(HudText, HelpLineShowsTheRotationForTrackToolsOnly) {
    const std::string removeLine =
        "LMB: Place | RMB: Remove | MMB: Pan | Scroll: Zoom | Ctrl+S/L: Save/Load | F1: Debug | F2: Keys | Tab: Panels";
    EXPECT_EQ(helpLine(Tool{}), removeLine);
    EXPECT_EQ(helpLine(GroundTool{TileType::Track, 90.0f}),
              "LMB: Place | RMB: Rotate (90) | MMB: Pan | Scroll: Zoom | Ctrl+S/L: Save/Load | F1: Debug | F2: Keys | Tab: Panels");
    EXPECT_NE(helpLine(GroundTool{TileType::TrackCorner, 270.0f}).find("Rotate (270)"), std::string::npos);
    EXPECT_EQ(helpLine(BuildingType::House), removeLine);
}

// Negative and large coordinates are printed as given, not clamped to any grid.
TEST(HudText, GridPositionShowsAnySquare) {
    EXPECT_EQ(gridPositionLine(5, 3), "Grid: 5, 3");
    EXPECT_EQ(gridPositionLine(-1, 45), "Grid: -1, 45");
}

// While not playing the line is empty whatever the count; the count of houses cut off from a pizza
// shop is added only when above zero, with "house" for exactly 1.
TEST(HudText, ThePlayLineSaysTheTownPlaysAndCountsTheHousesCutOff) {
    EXPECT_EQ(playLine(false, 3), "") << "nothing while the town is at rest";
    EXPECT_EQ(playLine(true, 0), "Playing (P to stop)");
    EXPECT_EQ(playLine(true, 1), "Playing (P to stop) | 1 house cannot reach a pizza shop");
    EXPECT_EQ(playLine(true, 2), "Playing (P to stop) | 2 houses cannot reach a pizza shop");
}

// Only the last component of the path is shown, and the percentage is truncated, so 0.999 reads
// 99%.
TEST(HudText, ARecordingShowsItsFileAndHowFarItIsOnABarThatNeverOverflows) {
    EXPECT_EQ(recordingLine({"saves/town.gif", 0.0f}), "Recording town.gif: 0% (Esc cancels)");
    EXPECT_EQ(recordingLine({"/abs/My Town.gif", 0.999f}), "Recording My Town.gif: 99% (Esc cancels)")
        << "100% only once it is whole";
    EXPECT_EQ(recordingLine({"town.gif", 1.0f}), "Recording town.gif: 100% (Esc cancels)");
    const struct {
        float progress;
        int filled;
    } bars[] = {{0.0f, 0}, {0.004f, 0}, {0.1f, 20}, {0.5f, 100}, {0.999f, 199}, {1.0f, 200}, {1.5f, 200}, {-0.5f, 0}};
    for (const auto& bar : bars) EXPECT_EQ(progressBarFill(bar.progress, 200), bar.filled) << bar.progress;
}

// x is half the screen width minus half the message width, each half rounded down: 1001/2 = 500
// and 151/2 = 75 give 425, the same as 1000 and 150; 1280/2 - 121/2 = 640 - 60 = 580.
TEST(HudText, StatusMessageIsCentredWithIntegerHalves) {
    EXPECT_EQ(statusMessageX(1000, 150), 425);
    EXPECT_EQ(statusMessageX(1001, 151), 425);
    EXPECT_EQ(statusMessageX(1280, 121), 580);
}

// HoverSquare lists the column, then the row, then whether it is on the grid. A road fails at
// column 19 of 20 but fits at 18, so it is two squares wide, and a track corner at row 8 of 10
// reaches past the last row. Tiles may cover buildings; buildings may not overlap one another but
// may touch, so the pizza shop at (8, 5) beside the house at (5, 5) fits. The Empty tile previews
// as the eraser.
TEST(HoverPreview, KindAndFit) {
    World world(10, 20);  // 10 rows, 20 columns
    world.placeBuilding(BuildingType::House, 5, 5);
    struct Case {
        const char* name;
        Tool tool;
        HoverSquare hover;
        PreviewKind kind;
        bool fits;
    };
    const Case cases[] = {
        {"path anywhere", GroundTool{TileType::Path}, {19, 9, true}, PreviewKind::Tile, true},
        {"road on the last column", GroundTool{TileType::Road}, {19, 0, true}, PreviewKind::Tile, false},
        {"road ending on the last column", GroundTool{TileType::Road}, {18, 8, true}, PreviewKind::Tile, true},
        {"track corner over the bottom", GroundTool{TileType::TrackCorner}, {0, 8, true}, PreviewKind::Tile, false},
        {"tile over a building still fits", GroundTool{TileType::Road}, {5, 5, true}, PreviewKind::Tile, true},
        {"eraser", GroundTool{TileType::Empty}, {3, 3, true}, PreviewKind::Eraser, true},
        {"building on a building", BuildingType::PizzaShop, {6, 6, true}, PreviewKind::Building, false},
        {"building touching", BuildingType::PizzaShop, {8, 5, true}, PreviewKind::Building, true},
        {"building over the edge", BuildingType::RedHouse, {18, 0, true}, PreviewKind::Building, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(previewKind(c.tool), c.kind);
        EXPECT_EQ(previewFits(c.tool, world, c.hover), c.fits);
    }
}

// The preview takes its picture before any joins exist, so a road shows the straight piece, track
// variant 1 and the corner variant 2, and the tool's rotation passes through unchanged.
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
        const TilePicture picture = previewTilePicture(GroundTool{c.tile, c.rotation});
        EXPECT_EQ(picture.variant, c.variant);
        EXPECT_EQ(picture.rotation, c.rotation);
    }
}

// What the cursor previews depends on the mode and on whether the hover is on the grid. A
// rectangle shows even off the grid, while a held block shows only on it, including a block kept
// while a file is asked for. A selection being dragged shows nothing.
TEST(HoverPreview, TheBlockInHandOrTheRectangleTakeTheHoverPreviewsPlace) {
    // A 2 by 2 town holding one road, captured by reference in the lambdas so that each case
    // builds its own mode from it.
    TownBlock block{World(2, 2)};
    block.town.placeTile(0, 0, TileType::Road, 0.0f);
    struct Case {
        const char* name;
        std::function<Mode()> mode;
        bool onGrid;
        CursorPreview preview;
    };
    const Case cases[] = {
        {"the cursor on the grid", [] { return modes::Idle{}; }, true, CursorPreview::Hover},
        {"the cursor off the grid", [] { return modes::Idle{}; }, false, CursorPreview::None},
        {"painting", [] { return modes::Editing{}; }, true, CursorPreview::Hover},
        {"a rectangle, the cursor off the grid", [] { return modes::Rectangle{}; }, false, CursorPreview::Rectangle},
        {"a rectangle ended by an undo or cancelled", [] { return modes::Resting{}; }, true, CursorPreview::Hover},
        {"a selection being dragged", [] { return modes::Selecting{}; }, true, CursorPreview::None},
        {"a block in hand", [&] { return modes::HoldingBlock{block}; }, true, CursorPreview::Block},
        {"a block in hand, the cursor off the grid", [&] { return modes::HoldingBlock{block}; }, false, CursorPreview::None},
        {"a block in hand while a file is asked for", [&] {
             modes::Asking asking;
             asking.heldBlock = block;
             return asking;
         }, true, CursorPreview::Block},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor editor;
        editor.mode = c.mode();
        editor.hover = HoverSquare{3, 3, c.onGrid};
        EXPECT_EQ(cursorPreview(editor), c.preview);
    }
}

// Joins every line as "keys : effect" and only checks that each control's name appears somewhere
// as a substring, then that no line has an empty key or effect.
TEST(KeySheet, ListsEveryControlOfTheEditor) {
    const std::vector<KeySheetLine> lines = keySheetLines(TownFiles{});
    std::string sheet;
    for (const KeySheetLine& line : lines) sheet += line.keys + " : " + line.effect + "\n";
    const char* const controls[] = {
        "1 to 5", "6 to 8", "Left button", "Right button", "Mouse wheel", "Middle button", "F1", "F2", "Tab", "P",
        "Left Ctrl + S / L", "Left Ctrl + Shift + S", "Left Ctrl + O", "drop", "Left Ctrl + E", "Left Ctrl + G", "Left Ctrl + T",
        "Left Ctrl + Z", "Left Ctrl + Y", "Left Ctrl + Shift + Z",
        "Left Ctrl + R", "Left Shift + left drag", "Left Shift + right drag", "Left Ctrl + left drag",
        "Left Ctrl + C / X", "Delete", "Backspace", "Left Ctrl + V", "Left Alt + left click", "toy box", "Escape",
        "Left Ctrl + = / -", "F11",
    };
    for (const char* control : controls) EXPECT_NE(sheet.find(control), std::string::npos) << control;
    for (const KeySheetLine& line : lines) {
        EXPECT_GT(line.keys.size(), 0u);
        EXPECT_GT(line.effect.size(), 0u) << line.keys;
    }
}

// The file names come from the TownFiles passed in. A town opened from a path names its json, png,
// tmj and -unsaved json beside that path and nothing under saves/. defaultTownFilesIn puts
// world.json in the given folder, and a default TownFiles names saves/world.json.
TEST(KeySheet, NamesTheTownsOwnFiles) {
    const auto sheetOf = [](const TownFiles& files) {
        std::string sheet;
        for (const KeySheetLine& line : keySheetLines(files)) sheet += line.keys + " : " + line.effect + "\n";
        return sheet;
    };
    const std::string harbour = sheetOf(townFilesFor("towns/harbour.json"));
    for (const char* file : {"towns/harbour.json", "towns/harbour.png", "towns/harbour.tmj", "towns/harbour-unsaved.json"})
        EXPECT_NE(harbour.find(file), std::string::npos) << file << " in\n" << harbour;
    EXPECT_EQ(harbour.find("saves/"), std::string::npos) << "no file of the default town:\n" << harbour;
    const std::string installed = sheetOf(defaultTownFilesIn("/home/someone/.local/share/brindlewick"));
    EXPECT_NE(installed.find("/home/someone/.local/share/brindlewick/world.json"), std::string::npos) << installed;
    EXPECT_NE(sheetOf(TownFiles{}).find("saves/world.json"), std::string::npos);
}
}  // namespace
