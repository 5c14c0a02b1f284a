// The committed pictures are exactly what the painter makes today, and they fit the editor: sizes,
// the open sides of the road and rail pieces, seams between pieces, the magenta key of the BMPs, and
// the sheets of the movers laid out as the editor draws them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "pictures/pictures.h"
#include "raylib.h"
#include "simulation/mover_picture.h"

namespace {
namespace fs = std::filesystem;

const fs::path Resources = BRINDLEWICK_RESOURCES_DIR;
const fs::path Icons = BRINDLEWICK_ICONS_DIR;

std::vector<char> fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A committed picture, read back by raylib as the editor reads it, as RGBA.
class LoadedPicture {
public:
    explicit LoadedPicture(const std::string& path, const fs::path& folder = Resources)
        : image(LoadImage((folder / path).string().c_str())) {
        if (image.data != nullptr) ImageFormat(&image, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    }
    ~LoadedPicture() { UnloadImage(image); }
    LoadedPicture(const LoadedPicture&) = delete;
    LoadedPicture& operator=(const LoadedPicture&) = delete;

    Image image;
};

TEST(Pictures, CommittedFilesAreExactlyWhatThePainterMakes) {
    struct Set {
        const char* name;
        std::vector<pictures::Picture> (*paint)();
        fs::path committed;
        std::size_t count;
    };
    const Set sets[] = {
        {"resources", pictures::paintAllPictures, Resources, 18},
        {"data/icons", pictures::paintAllIcons, Icons, 2},
    };
    for (const Set& set : sets) {
        SCOPED_TRACE(set.name);
        const fs::path folder =
            fs::temp_directory_path() / ("brindlewick-pictures-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        std::vector<pictures::Picture> all = set.paint();
        ASSERT_TRUE(pictures::writePictures(all, folder));
        ASSERT_EQ(all.size(), set.count);
        for (const pictures::Picture& picture : all) {
            SCOPED_TRACE(picture.path);
            const std::vector<char> made = fileBytes(folder / picture.path);
            ASSERT_FALSE(made.empty());
            if (made == fileBytes(set.committed / picture.path)) continue;
            // Say whether the pixels differ too, or only the encoding (another raylib's PNG writer).
            const LoadedPicture committed(picture.path, set.committed);
            const LoadedPicture fresh(picture.path, folder);
            const Image& a = fresh.image;
            const Image& b = committed.image;
            const bool samePixels = a.width == b.width && a.height == b.height && b.data != nullptr &&
                                    std::equal(static_cast<const unsigned char*>(a.data),
                                               static_cast<const unsigned char*>(a.data) + a.width * a.height * 4,
                                               static_cast<const unsigned char*>(b.data));
            ADD_FAILURE() << set.name << "/" << picture.path << " differs from what the painter makes ("
                          << (samePixels ? "same pixels, different encoding" : "different pixels")
                          << "); repaint with scripts/make-pictures.sh";
        }
        pictures::unloadPictures(all);
        fs::remove_all(folder);
    }
}

// Each icon is the size its place in the icon theme names, a rounded square: see-through in its
// corners, opaque over its middle.
TEST(Pictures, IconsAreTheSizeOfTheirFolderAndRounded) {
    for (const auto& [path, size] : {std::pair{"hicolor/256x256/apps/brindlewick.png", 256},
                                     std::pair{"hicolor/48x48/apps/brindlewick.png", 48}}) {
        SCOPED_TRACE(path);
        const LoadedPicture icon(path, Icons);
        ASSERT_EQ(icon.image.width, size);
        ASSERT_EQ(icon.image.height, size);
        for (const int x : {0, size - 1})
            for (const int y : {0, size - 1}) EXPECT_EQ(GetImageColor(icon.image, x, y).a, 0);
        int opaque = 0;
        for (int y = size / 4; y < size * 3 / 4; ++y)
            for (int x = size / 4; x < size * 3 / 4; ++x) opaque += GetImageColor(icon.image, x, y).a == 255;
        EXPECT_EQ(opaque, size / 2 * (size / 2));
    }
}

TEST(Pictures, HaveTheSizesTheEditorExpects) {
    struct Case {
        const char* path;
        int width;
        int height;
    };
    constexpr int S = pictures::SquarePixels;
    const Case cases[] = {
        {"background00.png", 1280, 720},
        {"sidewalk.png", S, S},
        {"road2x2Horizontal.png", 2 * S, 2 * S},
        {"road2x2TurnRightDown.png", 2 * S, 2 * S},
        {"road2x2TDown.png", 2 * S, 2 * S},
        {"road2x2Cross.png", 2 * S, 2 * S},
        {"road2x2EndDown.png", 2 * S, 2 * S},
        {"railHorizontal.png", S, S},
        {"railTurnRightDown.png", 3 * S, 3 * S},
        {"redHouse.png", 48, 58},
        {"house.png", 48, 64},
        {"pizzaShop.png", 48, 48},
        {"walkers.png", WalkerSheetWidth, WalkerSheetHeight},
        {"cars.png", CarSheetWidth, CarSheetHeight},
        {"train.png", TrainSheetWidth, TrainSheetHeight},
        {"signs.png", SignSheetWidth, SignSheetHeight},
        {"raw/toybox.bmp", 27 * 167, pictures::ToyboxHeight},
        {"raw/tray.bmp", 167, pictures::ToyboxHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const LoadedPicture picture(c.path);
        EXPECT_EQ(picture.image.width, c.width);
        EXPECT_EQ(picture.image.height, c.height);
    }
    // The background sets the window and the grid: whole squares both ways.
    EXPECT_EQ(1280 % 16, 0);
    EXPECT_EQ(720 % 16, 0);
    // The toy box sits at the top right, from y = 20, and must stay within a 720-pixel window.
    EXPECT_GE(pictures::ToyboxHeight, 150);
    EXPECT_LE(pictures::ToyboxHeight, 200);
}

// ---- Edges of the tile pictures ---------------------------------------------------------------

enum Side { North, East, South, West };

// The pixels along one edge, read clockwise round the picture (north edge left to right, east edge
// top to bottom, and so on). Under any turn of 90 degrees clockwise order stays clockwise, so two
// pieces meet cleanly exactly when one edge read forwards matches the other read backwards.
std::vector<Color> edge(const Image& image, Side side, int from = 0, int count = -1) {
    const int n = side == North || side == South ? image.width : image.height;
    if (count < 0) count = n;
    std::vector<Color> pixels;
    for (int i = from; i < from + count; ++i) {
        switch (side) {
        case North: pixels.push_back(GetImageColor(image, i, 0)); break;
        case East: pixels.push_back(GetImageColor(image, image.width - 1, i)); break;
        case South: pixels.push_back(GetImageColor(image, image.width - 1 - i, image.height - 1)); break;
        case West: pixels.push_back(GetImageColor(image, 0, image.height - 1 - i)); break;
        }
    }
    return pixels;
}

bool close(Color a, Color b) {
    const auto near = [](int x, int y, int tolerance) { return std::abs(x - y) <= tolerance; };
    // Asphalt and kerb carry a little grain; a seam would show as a different material.
    return near(a.r, b.r, 28) && near(a.g, b.g, 28) && near(a.b, b.b, 28) && near(a.a, b.a, 40);
}

bool isAsphalt(Color c) {
    return c.a == 255 && c.r < 140 && c.g < 140 && c.b < 150;
}

TEST(Pictures, RoadPiecesAreOpenOnTheSidesOfTheirKindAtRotationZero) {
    struct Case {
        const char* path;
        bool open[4];  // North, East, South, West
    };
    const Case cases[] = {
        {"road2x2Horizontal.png", {false, true, false, true}},
        {"road2x2TurnRightDown.png", {true, false, false, true}},
        {"road2x2TDown.png", {false, true, true, true}},
        {"road2x2Cross.png", {true, true, true, true}},
        {"road2x2EndDown.png", {false, false, true, false}},
    };
    for (const Case& c : cases) {
        const LoadedPicture picture(c.path);
        for (const Side side : {North, East, South, West}) {
            SCOPED_TRACE(std::string(c.path) + " side " + std::to_string(side));
            const std::vector<Color> pixels = edge(picture.image, side);
            // Open: asphalt across the middle of the edge, between the two kerbs. Closed: no asphalt
            // reaches the edge at all.
            const auto asphalt = std::count_if(pixels.begin(), pixels.end(), isAsphalt);
            if (c.open[side])
                EXPECT_GT(asphalt, static_cast<long>(pixels.size() * 3 / 4));
            else
                EXPECT_EQ(asphalt, 0);
        }
    }
}

TEST(Pictures, EveryOpenRoadSideMeetsEveryOtherInAnyTurn) {
    struct OpenSide {
        const char* path;
        Side side;
    };
    const OpenSide sides[] = {
        {"road2x2Horizontal.png", East}, {"road2x2Horizontal.png", West}, {"road2x2TurnRightDown.png", North},
        {"road2x2TurnRightDown.png", West}, {"road2x2TDown.png", East},   {"road2x2TDown.png", South},
        {"road2x2TDown.png", West},         {"road2x2Cross.png", North},  {"road2x2Cross.png", East},
        {"road2x2Cross.png", South},        {"road2x2Cross.png", West},   {"road2x2EndDown.png", South},
    };
    std::vector<std::vector<Color>> edges;
    for (const OpenSide& side : sides) {
        const LoadedPicture picture(side.path);
        edges.push_back(edge(picture.image, side.side));
    }
    // Each pair, each one with itself too: a piece may meet another of its own kind.
    for (std::size_t a = 0; a < edges.size(); ++a) {
        for (std::size_t b = 0; b < edges.size(); ++b) {
            const std::vector<Color>& one = edges[a];
            const std::vector<Color>& other = edges[b];
            int mismatches = 0;
            for (std::size_t i = 0; i < one.size(); ++i)
                if (!close(one[i], other[other.size() - 1 - i])) ++mismatches;
            EXPECT_EQ(mismatches, 0) << sides[a].path << " side " << sides[a].side << " against " << sides[b].path
                                     << " side " << sides[b].side;
        }
    }
}

// Rails are the bluish steel pixels; their places along an edge must line up across a seam.
std::vector<int> railPlaces(const std::vector<Color>& pixels) {
    std::vector<int> places;
    for (int i = 0; i < static_cast<int>(pixels.size()); ++i)
        if (pixels[i].a == 255 && pixels[i].b > pixels[i].r + 8) places.push_back(i);
    return places;
}

TEST(Pictures, TrackCornerEndsMeetStraightTrackAtTheMiddleOfTwoSides) {
    constexpr int S = pictures::SquarePixels;
    const LoadedPicture track("railHorizontal.png");
    const LoadedPicture corner("railTurnRightDown.png");
    // Straight track runs East-West; the corner is open North and West, on the middle square.
    const std::vector<std::vector<Color>> ends = {
        edge(track.image, East), edge(track.image, West),
        edge(corner.image, North, S, S), edge(corner.image, West, S, S),
    };
    for (const auto& one : ends) {
        // Two rails, each 3 pixels wide, where a straight piece has them.
        const std::vector<int> rails = railPlaces(one);
        EXPECT_EQ(rails.size(), 6u);
        for (const auto& other : ends) {
            std::vector<int> mirrored;
            for (const int place : railPlaces(other)) mirrored.push_back(S - 1 - place);
            std::sort(mirrored.begin(), mirrored.end());
            EXPECT_EQ(rails, mirrored);
        }
    }
    // No rail reaches the closed sides of either piece, nor the corner's outer squares.
    for (const Side side : {North, South}) EXPECT_TRUE(railPlaces(edge(track.image, side)).empty());
    for (const Side side : {East, South}) EXPECT_TRUE(railPlaces(edge(corner.image, side)).empty());
    for (const Side side : {North, West}) {
        EXPECT_TRUE(railPlaces(edge(corner.image, side, 0, S)).empty());
        EXPECT_TRUE(railPlaces(edge(corner.image, side, 2 * S, S)).empty());
    }
}

TEST(Pictures, BuildingsStandOnTheirFootprintWithClearSurroundings) {
    for (const char* path : {"redHouse.png", "house.png", "pizzaShop.png"}) {
        SCOPED_TRACE(path);
        const LoadedPicture picture(path);
        const Image& image = picture.image;
        // Transparent corners: the building has an outline of its own, not a square.
        EXPECT_EQ(GetImageColor(image, 0, image.height - 1).a, 0);
        EXPECT_EQ(GetImageColor(image, image.width - 1, image.height - 1).a, 0);
        EXPECT_EQ(GetImageColor(image, 0, 0).a, 0);
        // The front wall reaches down to the bottom of the footprint (the last few rows).
        bool solidNearBottom = false;
        for (int y = image.height - 6; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) solidNearBottom |= GetImageColor(image, x, y).a == 255;
        EXPECT_TRUE(solidNearBottom);
    }
}

// ---- The toy box ------------------------------------------------------------------------------

bool isKey(Color c) {
    return c.r == 255 && c.g == 0 && c.b == 255 && c.a == 255;
}

TEST(Pictures, ToyboxPicturesAreKeyedOnExactMagentaOnly) {
    for (const char* path : {"raw/toybox.bmp", "raw/tray.bmp"}) {
        SCOPED_TRACE(path);
        const LoadedPicture picture(path);
        const Image& image = picture.image;
        ASSERT_NE(image.data, nullptr);
        int keyed = 0;
        int nearKey = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const Color c = GetImageColor(image, x, y);
                EXPECT_EQ(c.a, 255);
                if (isKey(c)) ++keyed;
                // An edge blended towards the key would show as a pink fringe once the key is gone.
                else if (c.r > 180 && c.g < 120 && c.b > 180) ++nearKey;
            }
        }
        EXPECT_GT(keyed, image.width * image.height / 3);
        EXPECT_EQ(nearKey, 0);
        // What the editor does at start-up leaves exactly the keyed pixels transparent.
        Image copy = ImageCopy(image);
        ImageColorReplace(&copy, MAGENTA, BLANK);
        int transparent = 0;
        for (int y = 0; y < copy.height; ++y)
            for (int x = 0; x < copy.width; ++x) transparent += GetImageColor(copy, x, y).a == 0;
        UnloadImage(copy);
        EXPECT_EQ(transparent, keyed);
    }
}

TEST(Pictures, ToyboxStripOpensStepByStep) {
    const LoadedPicture strip("raw/toybox.bmp");
    const Image& image = strip.image;
    ASSERT_EQ(image.width, pictures::ToyboxFrameCount * pictures::ToyboxFrameWidth);
    const auto frameDifference = [&](int a, int b) {
        int differing = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < pictures::ToyboxFrameWidth; ++x) {
                const Color p = GetImageColor(image, a * pictures::ToyboxFrameWidth + x, y);
                const Color q = GetImageColor(image, b * pictures::ToyboxFrameWidth + x, y);
                differing += p.r != q.r || p.g != q.g || p.b != q.b;
            }
        return differing;
    };
    for (int frame = 0; frame < pictures::ToyboxFrameCount; ++frame) {
        SCOPED_TRACE(frame);
        // Each frame holds the box: the key all round its edges, solid in the middle of its lower part.
        for (int y = 0; y < image.height; ++y) {
            EXPECT_TRUE(isKey(GetImageColor(image, frame * pictures::ToyboxFrameWidth, y)));
            EXPECT_TRUE(isKey(GetImageColor(image, (frame + 1) * pictures::ToyboxFrameWidth - 1, y)));
        }
        EXPECT_FALSE(isKey(GetImageColor(image, frame * pictures::ToyboxFrameWidth + 83, image.height - 40)));
        if (frame > 0) {
            EXPECT_GT(frameDifference(frame - 1, frame), 20) << "no visible step into this frame";
        }
    }
    EXPECT_GT(frameDifference(0, pictures::ToyboxFrameCount - 1), 2000);
}

// ---- The movers -------------------------------------------------------------------------------

// A sheet of cells of one size, as simulation/mover_picture.h lays it out.
struct Sheet {
    const char* path;
    SheetCell cell;
    int columns;
    int rows;
};

constexpr Sheet Walkers{"walkers.png", WalkerCell, FacingCount * WalkerFrames, MoverColours};
constexpr Sheet Cars{"cars.png", CarCell, FacingCount, MoverColours};
constexpr Sheet Train{"train.png", TrainCell, 2, 1};
constexpr Sheet Signs{"signs.png", SignCell, 2, 1};
constexpr Sheet MoverSheets[] = {Walkers, Cars, Train, Signs};

// One cell of a loaded sheet, its pixels read in the cell's own coordinates.
struct Cell {
    const Image& image;
    const Sheet& sheet;
    int column;
    int row;

    Color at(int x, int y) const {
        return GetImageColor(image, column * sheet.cell.width + x, row * sheet.cell.height + y);
    }
    bool opaque(int x, int y) const { return at(x, y).a == 255; }
    int opaqueCount() const {
        int count = 0;
        for (int y = 0; y < sheet.cell.height; ++y)
            for (int x = 0; x < sheet.cell.width; ++x) count += opaque(x, y);
        return count;
    }
};

// The box round a cell's opaque pixels: [left, right) x [top, bottom).
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    double middleX() const { return (left + right) / 2.0; }
    double middleY() const { return (top + bottom) / 2.0; }
};

Box opaqueBox(const Cell& cell) {
    Box box{cell.sheet.cell.width, cell.sheet.cell.height, 0, 0};
    for (int y = 0; y < cell.sheet.cell.height; ++y)
        for (int x = 0; x < cell.sheet.cell.width; ++x)
            if (cell.opaque(x, y)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

// How many pixels of two cells differ, within the rows [fromRow, toRow).
int differingPixels(const Cell& a, const Cell& b, int fromRow = 0, int toRow = -1) {
    if (toRow < 0) toRow = a.sheet.cell.height;
    int count = 0;
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 0; x < a.sheet.cell.width; ++x) {
            const Color p = a.at(x, y);
            const Color q = b.at(x, y);
            count += p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a;
        }
    return count;
}

TEST(Pictures, MoverPixelsAreFullyOpaqueOrFullyTransparent) {
    for (const Sheet& sheet : MoverSheets) {
        SCOPED_TRACE(sheet.path);
        const LoadedPicture picture(sheet.path);
        const Image& image = picture.image;
        ASSERT_EQ(image.width, sheet.columns * sheet.cell.width);
        ASSERT_EQ(image.height, sheet.rows * sheet.cell.height);
        int soft = 0, hiddenColour = 0, unknownInk = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const Color c = GetImageColor(image, x, y);
                soft += c.a != 0 && c.a != 255;
                hiddenColour += c.a == 0 && (c.r != 0 || c.g != 0 || c.b != 0);
                // The painter marks a map character it has no colour for in the key magenta.
                unknownInk += isKey(c);
            }
        EXPECT_EQ(soft, 0) << "pixels neither opaque nor transparent";
        EXPECT_EQ(hiddenColour, 0) << "transparent pixels that keep a colour";
        EXPECT_EQ(unknownInk, 0);
    }
}

TEST(Pictures, EveryMoverCellHoldsOnePictureThatStaysInside) {
    for (const Sheet& sheet : MoverSheets) {
        SCOPED_TRACE(sheet.path);
        const LoadedPicture picture(sheet.path);
        const Image& image = picture.image;
        ASSERT_EQ(image.width, sheet.columns * sheet.cell.width);
        ASSERT_EQ(image.height, sheet.rows * sheet.cell.height);
        const auto opaque = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < image.width && y < image.height && GetImageColor(image, x, y).a == 255;
        };
        // Nothing reaches over into a neighbouring cell: no opaque pixel touches one of another cell,
        // not even at a corner (drawn turned or scaled, touching pictures would run together).
        int touching = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                if (!opaque(x, y)) continue;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        const bool otherCell = nx >= 0 && ny >= 0 && (nx / sheet.cell.width != x / sheet.cell.width ||
                                                                      ny / sheet.cell.height != y / sheet.cell.height);
                        touching += otherCell && opaque(nx, ny);
                    }
            }
        EXPECT_EQ(touching, 0);
        // Each cell holds a picture, all of a piece: its opaque pixels join up, corners included.
        for (int row = 0; row < sheet.rows; ++row)
            for (int column = 0; column < sheet.columns; ++column) {
                SCOPED_TRACE("cell " + std::to_string(column) + ", " + std::to_string(row));
                const Cell cell{image, sheet, column, row};
                const int total = cell.opaqueCount();
                ASSERT_GT(total, 0) << "an empty cell";
                std::vector<std::array<int, 2>> pending;
                std::vector<bool> seen(sheet.cell.width * sheet.cell.height, false);
                for (int y = 0; y < sheet.cell.height && pending.empty(); ++y)
                    for (int x = 0; x < sheet.cell.width && pending.empty(); ++x)
                        if (cell.opaque(x, y)) {
                            pending.push_back({x, y});
                            seen[y * sheet.cell.width + x] = true;
                        }
                int reached = 0;
                while (!pending.empty()) {
                    const auto [x, y] = pending.back();
                    pending.pop_back();
                    ++reached;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = x + dx, ny = y + dy;
                            if (nx < 0 || ny < 0 || nx >= sheet.cell.width || ny >= sheet.cell.height) continue;
                            if (seen[ny * sheet.cell.width + nx] || !cell.opaque(nx, ny)) continue;
                            seen[ny * sheet.cell.width + nx] = true;
                            pending.push_back({nx, ny});
                        }
                }
                EXPECT_EQ(reached, total) << "pixels apart from the picture";
            }
    }
}

TEST(Pictures, WalkersStandWithTheirFeetOnTheAnchor) {
    const LoadedPicture picture(Walkers.path);
    for (int row = 0; row < Walkers.rows; ++row)
        for (int column = 0; column < Walkers.columns; ++column) {
            SCOPED_TRACE("cell " + std::to_string(column) + ", " + std::to_string(row));
            const Cell cell{picture.image, Walkers, column, row};
            const Box box = opaqueBox(cell);
            EXPECT_EQ(box.bottom - 1, WalkerCell.anchorY) << "the feet are not on the anchor's row";
            // A foot near the anchor, whatever the step, and the walker upright over it.
            int nearest = WalkerCell.width;
            for (int x = 0; x < WalkerCell.width; ++x)
                if (cell.opaque(x, WalkerCell.anchorY)) nearest = std::min(nearest, std::abs(x - WalkerCell.anchorX));
            EXPECT_LE(nearest, 2);
            EXPECT_NEAR(box.middleX(), WalkerCell.anchorX, 0.5);
            EXPECT_GE(box.bottom - box.top, 12) << "a walker stands about as tall as its cell";
        }
}

TEST(Pictures, CarsAndTrainCarsAreCentredOnTheirAnchor) {
    for (const Sheet& sheet : {Cars, Train}) {
        SCOPED_TRACE(sheet.path);
        const LoadedPicture picture(sheet.path);
        for (int row = 0; row < sheet.rows; ++row)
            for (int column = 0; column < sheet.columns; ++column) {
                SCOPED_TRACE("cell " + std::to_string(column) + ", " + std::to_string(row));
                const Box box = opaqueBox(Cell{picture.image, sheet, column, row});
                // The middle of the picture lies within half a pixel of the anchor.
                EXPECT_NEAR(box.middleX(), sheet.cell.anchorX, 0.5);
                EXPECT_NEAR(box.middleY(), sheet.cell.anchorY, 0.5);
            }
    }
}

TEST(Pictures, CarsLieAlongTheirFacingAndFitOneLane) {
    const LoadedPicture picture(Cars.path);
    for (int row = 0; row < Cars.rows; ++row)
        for (int facing = 0; facing < FacingCount; ++facing) {
            SCOPED_TRACE("colour " + std::to_string(row) + " facing " + std::to_string(facing));
            const Box box = opaqueBox(Cell{picture.image, Cars, facing, row});
            const bool lengthwise = facing == static_cast<int>(Facing::East) || facing == static_cast<int>(Facing::West);
            const int along = lengthwise ? box.right - box.left : box.bottom - box.top;
            const int across = lengthwise ? box.bottom - box.top : box.right - box.left;
            EXPECT_GE(along, 12);
            EXPECT_GE(along, across + 4);
            // A lane is 16 pixels wide at zoom 1: room to spare each side.
            EXPECT_LE(across, 10);
        }
}

TEST(Pictures, TrainCarsAreSymmetricAboutTheirMiddleLine) {
    // Turned to follow the rails, either side may come up on top.
    const LoadedPicture picture(Train.path);
    for (int column = 0; column < Train.columns; ++column) {
        SCOPED_TRACE(column == 0 ? "engine" : "carriage");
        const Cell cell{picture.image, Train, column, 0};
        int asymmetric = 0;
        for (int y = 0; y < TrainCell.anchorY; ++y)
            for (int x = 0; x < TrainCell.width; ++x) {
                const Color p = cell.at(x, y);
                const Color q = cell.at(x, 2 * TrainCell.anchorY - 1 - y);
                asymmetric += p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a;
            }
        EXPECT_EQ(asymmetric, 0);
    }
}

// Two cells differ clearly: in at least a quarter of the opaque pixels of either.
void expectClearlyDifferent(const Cell& a, const Cell& b) {
    const int differing = differingPixels(a, b);
    EXPECT_GE(differing * 4, std::max(a.opaqueCount(), b.opaqueCount()))
        << "cells " << a.column << ", " << a.row << " and " << b.column << ", " << b.row << " differ in " << differing
        << " pixels only";
}

TEST(Pictures, MoversOfEachColourFacingAndKindDiffer) {
    const LoadedPicture walkers(Walkers.path);
    const LoadedPicture cars(Cars.path);
    const LoadedPicture train(Train.path);
    const LoadedPicture signs(Signs.path);
    // The colours (rows) differ in every column.
    for (const auto& [sheet, image] : {std::pair{Walkers, &walkers.image}, std::pair{Cars, &cars.image}})
        for (int column = 0; column < sheet.columns; ++column)
            for (int a = 0; a < sheet.rows; ++a)
                for (int b = a + 1; b < sheet.rows; ++b)
                    expectClearlyDifferent(Cell{*image, sheet, column, a}, Cell{*image, sheet, column, b});
    for (int row = 0; row < MoverColours; ++row) {
        // A car's facings differ, and so do a walker's, standing.
        for (int a = 0; a < FacingCount; ++a)
            for (int b = a + 1; b < FacingCount; ++b) {
                SCOPED_TRACE("colour " + std::to_string(row) + " facings " + std::to_string(a) + " and " +
                             std::to_string(b));
                EXPECT_GE(differingPixels(Cell{cars.image, Cars, a, row}, Cell{cars.image, Cars, b, row}), 20);
                EXPECT_GE(differingPixels(Cell{walkers.image, Walkers, a * WalkerFrames, row},
                                          Cell{walkers.image, Walkers, b * WalkerFrames, row}),
                          4);
            }
        // The legs move from frame to frame, so that frames 0, 1, 0, 2 walk.
        for (int facing = 0; facing < FacingCount; ++facing)
            for (int a = 0; a < WalkerFrames; ++a)
                for (int b = a + 1; b < WalkerFrames; ++b) {
                    SCOPED_TRACE("colour " + std::to_string(row) + " facing " + std::to_string(facing) + " frames " +
                                 std::to_string(a) + " and " + std::to_string(b));
                    const Cell one{walkers.image, Walkers, facing * WalkerFrames + a, row};
                    const Cell other{walkers.image, Walkers, facing * WalkerFrames + b, row};
                    EXPECT_GE(differingPixels(one, other, WalkerCell.anchorY - 3, WalkerCell.anchorY + 1), 3);
                }
    }
    expectClearlyDifferent(Cell{train.image, Train, 0, 0}, Cell{train.image, Train, 1, 0});
    expectClearlyDifferent(Cell{signs.image, Signs, 0, 0}, Cell{signs.image, Signs, 1, 0});
}

TEST(Pictures, SignsStandOnTheirAnchor) {
    const LoadedPicture picture(Signs.path);
    for (int column = 0; column < Signs.columns; ++column) {
        SCOPED_TRACE(column);
        const Cell cell{picture.image, Signs, column, 0};
        EXPECT_TRUE(cell.opaque(SignCell.anchorX, SignCell.anchorY)) << "no post on the anchor";
        EXPECT_EQ(opaqueBox(cell).bottom - 1, SignCell.anchorY);
    }
}

}  // namespace
