// What moves about a playing town: walkers, cars and the train, and the signs over houses that are
// cut off. Small pixel pictures in the style of the buildings (a dark outline, lit from the top left),
// drawn at their own size times the zoom. Each is painted pixel by pixel from a little map of
// characters, so every pixel is fully opaque or fully transparent, as the editor's drawing of movers
// needs; the sheets' layout is simulation/mover_picture.h.
#include <functional>
#include <iterator>
#include <span>
#include <string_view>

#include "pictures/canvas.h"
#include "pictures/pictures.h"
#include "simulation/mover_picture.h"

namespace pictures {
namespace {

constexpr Color Outline{62, 42, 40, 255};
constexpr Color Glass{150, 204, 236, 255};
constexpr Color White{250, 250, 244, 255};
// The colour of a map character that has none: it shows in the previews, and the pictures test
// finds it (no picture of a mover uses the key magenta).
constexpr Color UnknownInk = KeyColour;

using Map = std::span<const std::string_view>;

// Whether every row of a map is as wide as the first.
constexpr bool rectangular(Map map) {
    for (const std::string_view row : map)
        if (row.size() != map[0].size()) return false;
    return true;
}

// Draws a map with its top-left corner at (left, top), each character in the colour `ink` gives it
// ('.' leaves the pixel transparent). Mirrored, the map is read right to left.
template <typename Ink>
void stamp(Image& image, int left, int top, Map map, bool mirrored, const Ink& ink) {
    for (int row = 0; row < static_cast<int>(map.size()); ++row) {
        const std::string_view line = map[row];
        const int width = static_cast<int>(line.size());
        for (int col = 0; col < width; ++col) {
            const char key = line[mirrored ? width - 1 - col : col];
            if (key != '.') ImageDrawPixel(&image, left + col, top + row, ink(key));
        }
    }
}

// ---- Walkers ----------------------------------------------------------------------------------
// A little person 7 pixels wide and 13 high, a free column each side and a free row above, the
// feet on the cell's bottom row. A head (rows 0 to 6) over a body and legs (rows 7 to 13).
//   #  outline          H h  hair, lit and plain     s  skin     e  eyes     p  cheeks
//   L C c  shirt: lit, plain, sleeves                t T  trousers: near leg, far leg
// Facing west is facing east mirrored.

constexpr std::string_view FrontHead[] = {
    ".........",
    "..#####..",
    ".#HHhhh#.",
    ".#hsssh#.",
    ".#seses#.",
    ".#psssp#.",
    "..#####..",
};
constexpr std::string_view BackHead[] = {
    ".........",
    "..#####..",
    ".#HHhhh#.",
    ".#Hhhhh#.",
    ".#hhhhh#.",
    ".#hsssh#.",
    "..#####..",
};
// In profile the shine sits on the crown, so that the mirror image facing west is lit the same.
constexpr std::string_view SideHead[] = {
    ".........",
    "..#####..",
    ".#hHHHh#.",
    ".#hhsss#.",
    ".#hhses#.",
    ".#hssss#.",
    "..#####..",
};

// Seen from the front or the back: standing, then each foot down in turn. Facing south the walker's
// left foot is on the viewer's right; facing north on the left, and the same pictures serve: the foot
// down is the one forward, towards the viewer, or the one behind.
constexpr std::string_view FrontBodies[WalkerFrames][7] = {
    {
        ".#cLCCc#.",
        ".#cCCCc#.",
        ".#sCCCs#.",
        ".#ttttt#.",
        ".#tt#tt#.",
        ".#tt#tt#.",
        "..##.##..",
    },
    {
        ".#cLCCc#.",
        ".#cCCCc#.",
        ".#sCCCs#.",
        ".#ttttt#.",
        ".#tt#tt#.",
        ".#####t#.",
        ".....##..",
    },
    {
        ".#cLCCc#.",
        ".#cCCCc#.",
        ".#sCCCs#.",
        ".#ttttt#.",
        ".#tt#tt#.",
        ".#t#####.",
        "..##.....",
    },
};

// In profile, facing east: standing, the far (left) leg forward with the near arm, then the near leg.
constexpr std::string_view SideBodies[WalkerFrames][7] = {
    {
        "..#LcC#..",
        "..#CcC#..",
        "..#CsC#..",
        "..#ttt#..",
        "..#ttt#..",
        "..#ttt#..",
        "..#####..",
    },
    {
        "..#LcC#..",
        "..#CCc#..",
        "..#CCs#..",
        "..#tTT#..",
        ".#tt#TT#.",
        ".#t#.#T#.",
        ".##...##.",
    },
    {
        "..#LcC#..",
        "..#cCC#..",
        "..#sCC#..",
        "..#TTt#..",
        ".#TT#tt#.",
        ".#T#.#t#.",
        ".##...##.",
    },
};

struct WalkerColours {
    Color shirt;
    Color trousers;
    Color hair;
    Color skin;
};

constexpr WalkerColours Walkers[MoverColours] = {
    {{222, 62, 54, 255}, {62, 92, 156, 255}, {112, 70, 40, 255}, {248, 208, 170, 255}},
    {{64, 128, 220, 255}, {128, 92, 62, 255}, {50, 42, 46, 255}, {200, 144, 104, 255}},
    {{250, 206, 60, 255}, {70, 132, 84, 255}, {204, 100, 48, 255}, {244, 196, 156, 255}},
    {{156, 92, 200, 255}, {64, 64, 82, 255}, {240, 206, 112, 255}, {146, 96, 66, 255}},
};

void paintWalker(Image& image, int left, int top, Facing facing, int frame, const WalkerColours& colours) {
    const auto ink = [&](char key) {
        switch (key) {
        case '#': return Outline;
        case 'e': return Outline;
        case 'H': return shade(colours.hair, 46);
        case 'h': return colours.hair;
        case 's': return colours.skin;
        case 'p': return mix(colours.skin, Color{236, 110, 110, 255}, 0.35);
        case 'L': return shade(colours.shirt, 40);
        case 'C': return colours.shirt;
        case 'c': return shade(colours.shirt, -42);
        case 't': return colours.trousers;
        case 'T': return shade(colours.trousers, -34);
        default: return UnknownInk;
        }
    };
    const bool side = facing == Facing::East || facing == Facing::West;
    const bool mirrored = facing == Facing::West;
    const Map head = side ? Map(SideHead) : facing == Facing::South ? Map(FrontHead) : Map(BackHead);
    const Map body = side ? Map(SideBodies[frame]) : Map(FrontBodies[frame]);
    stamp(image, left, top, head, mirrored, ink);
    stamp(image, left, top + static_cast<int>(head.size()), body, mirrored, ink);
}

// ---- Cars -------------------------------------------------------------------------------------
// A car seen from above, 14 pixels long and 8 wide, drawn here facing east (front at the right):
// boot, rear window, roof, windscreen and bonnet, with side windows, tail lights and headlights.
//   #  outline   B  body   S  body side (lit on the side towards the top left, shaded on the other)
//   R  roof   g  rear window   G  windscreen   w  side windows   t  tail lights   y  headlights
constexpr std::string_view Car[] = {
    "..##########..",
    ".#SSwwwwSSSS#.",
    "tBBgRRRRGGBBBy",
    "#BBgRRRRGGBBB#",
    "#BBgRRRRGGBBB#",
    "tBBgRRRRGGBBBy",
    ".#SSwwwwSSSS#.",
    "..##########..",
};
constexpr int CarLength = 14;
constexpr int CarWidth = 8;

constexpr Color CarBodies[MoverColours] = {
    {226, 60, 50, 255},
    {62, 120, 218, 255},
    {250, 200, 56, 255},
    {72, 172, 98, 255},
};

void paintCar(Image& image, int left, int top, Facing facing, Color body) {
    const auto ink = [&](char key, bool lit) {
        switch (key) {
        case '#': return Outline;
        case 'B': return body;
        case 'S': return shade(body, lit ? 36 : -40);
        case 'R': return shade(body, 24);
        case 'g': return shade(Glass, -40);
        case 'G': return Glass;
        case 'w': return shade(Glass, -24);
        case 't': return Color{196, 30, 40, 255};
        case 'y': return Color{255, 240, 150, 255};
        default: return UnknownInk;
        }
    };
    // Centred on the anchor, lying along the way it faces.
    const bool lengthwise = facing == Facing::East || facing == Facing::West;
    const int originX = left + CarCell.anchorX - (lengthwise ? CarLength : CarWidth) / 2;
    const int originY = top + CarCell.anchorY - (lengthwise ? CarWidth : CarLength) / 2;
    for (int across = 0; across < CarWidth; ++across) {
        for (int along = 0; along < CarLength; ++along) {
            const char key = Car[across][along];
            if (key == '.') continue;
            int x = 0, y = 0;
            switch (facing) {
            case Facing::East: x = along, y = across; break;
            case Facing::West: x = CarLength - 1 - along, y = across; break;
            case Facing::South: x = across, y = along; break;
            case Facing::North: x = across, y = CarLength - 1 - along; break;
            }
            // The map's first rows become the top or the left side, whichever way the car faces:
            // that side catches the light.
            ImageDrawPixel(&image, originX + x, originY + y, ink(key, across < CarWidth / 2));
        }
    }
}

// ---- The train --------------------------------------------------------------------------------
// Seen from above, facing east, 18 pixels long and 10 wide. The maps are the top halves; the bottom
// halves are their mirror images, so that a car turned to follow the rails looks the same whichever
// side comes up, and the light falls along the middle line, as on a roof lit from straight above.
//   Engine, a tank engine: cab (roof r R, sides B with windows w), boiler (b B L) with a brass band
//   (n), dome (d D) and chimney (K, rim k), smokebox (x), the red buffer beam (m) and buffers (u).
//   Carriage: cream sides (c) with windows (w), a green roof (r R L) with vents (v).
constexpr std::string_view EngineHalf[] = {
    "....................",
    ".######..........#..",
    ".#BwwB###########mu.",
    ".#rrrr#bbbbnbbbbxmu.",
    ".#rrrr#BBBBnBkkBxm#.",
    ".#RRRR#LDdLnLKKLxm#.",
};
constexpr std::string_view CarriageHalf[] = {
    "....................",
    "..################..",
    ".#cwwcwwcwwcwwcwwc#.",
    ".#rrrrrrrrrrrrrrrr#.",
    ".#rRvRRRRRRRRRRvRr#.",
    ".#rLLLLLLLLLLLLLLr#.",
};

// The top half as it is, and below it the same rows in the opposite order.
void paintTrainCar(Image& image, int left, Map half, const std::function<Color(char)>& ink) {
    stamp(image, left, 0, half, false, ink);
    for (int row = 0; row < static_cast<int>(half.size()); ++row)
        stamp(image, left, TrainCell.height - 1 - row, half.subspan(row, 1), false, ink);
}

// ---- Signs ------------------------------------------------------------------------------------
// Two signs on a short post, told apart by shape and colour: a red round "no way in" sign for a house
// with no path at its door, a yellow board with a pizza slice struck through for a house whose path
// leads to no pizza shop.
constexpr std::string_view NoPathSign[] = {
    "...#####...",
    "..#rrrrr#..",
    ".#rRrrrrr#.",
    ".#rrrrrrr#.",
    ".#rwwwwwr#.",
    ".#rrrrrrr#.",
    ".#rrrrrrr#.",
    "..#rrrrr#..",
    "...#####...",
    "....#p#....",
    "....#p#....",
};
constexpr std::string_view NoPizzaSign[] = {
    ".#########.",
    ".#xxccccy#.",
    ".#yxxoooy#.",
    ".#yyxxayy#.",
    ".#yyoxxyy#.",
    ".#yyyoxxy#.",
    ".#yyyoyxx#.",
    ".#yyyyyyx#.",
    ".#########.",
    "....#p#....",
    "....#p#....",
};

}  // namespace

Image paintWalkers() {
    static_assert(rectangular(FrontHead) && rectangular(BackHead) && rectangular(SideHead));
    static_assert(std::size(FrontHead) + std::size(FrontBodies[0]) == WalkerCell.height &&
                  FrontHead[0].size() == WalkerCell.width);
    static_assert([] {
        for (int frame = 0; frame < WalkerFrames; ++frame)
            if (!rectangular(FrontBodies[frame]) || !rectangular(SideBodies[frame])) return false;
        return true;
    }());
    Image image = newPicture(WalkerSheetWidth, WalkerSheetHeight);
    for (int colour = 0; colour < MoverColours; ++colour)
        for (int facing = 0; facing < FacingCount; ++facing)
            for (int frame = 0; frame < WalkerFrames; ++frame)
                paintWalker(image, (facing * WalkerFrames + frame) * WalkerCell.width, colour * WalkerCell.height,
                            static_cast<Facing>(facing), frame, Walkers[colour]);
    return image;
}

Image paintCars() {
    static_assert(rectangular(Car) && std::size(Car) == CarWidth && Car[0].size() == CarLength);
    Image image = newPicture(CarSheetWidth, CarSheetHeight);
    for (int colour = 0; colour < MoverColours; ++colour)
        for (int facing = 0; facing < FacingCount; ++facing)
            paintCar(image, facing * CarCell.width, colour * CarCell.height, static_cast<Facing>(facing),
                     CarBodies[colour]);
    return image;
}

Image paintTrain() {
    static_assert(rectangular(EngineHalf) && rectangular(CarriageHalf));
    Image image = newPicture(TrainSheetWidth, TrainSheetHeight);
    paintTrainCar(image, 0, EngineHalf, [](char key) {
        switch (key) {
        case '#': return Outline;
        case 'r': return Color{56, 58, 72, 255};
        case 'R': return Color{98, 102, 122, 255};
        case 'b': return Color{172, 40, 36, 255};
        case 'B': return Color{218, 62, 50, 255};
        case 'L': return Color{248, 120, 98, 255};
        case 'n': return Color{236, 186, 64, 255};
        case 'd': return Color{226, 170, 50, 255};
        case 'D': return Color{254, 230, 136, 255};
        case 'k': return Color{96, 92, 100, 255};
        case 'K': return Color{32, 28, 32, 255};
        case 'x': return Color{70, 68, 78, 255};
        case 'm': return Color{222, 48, 42, 255};
        case 'u': return Color{150, 148, 158, 255};
        case 'w': return Glass;
        default: return UnknownInk;
        }
    });
    paintTrainCar(image, TrainCell.width, CarriageHalf, [](char key) {
        switch (key) {
        case '#': return Outline;
        case 'c': return Color{246, 232, 196, 255};
        case 'w': return Glass;
        case 'r': return Color{40, 126, 82, 255};
        case 'R': return Color{66, 164, 104, 255};
        case 'L': return Color{118, 202, 140, 255};
        case 'v': return Color{34, 96, 66, 255};
        default: return UnknownInk;
        }
    });
    return image;
}

Image paintSigns() {
    static_assert(rectangular(NoPathSign) && rectangular(NoPizzaSign));
    Image image = newPicture(SignSheetWidth, SignSheetHeight);
    const auto ink = [](char key) {
        switch (key) {
        case '#': return Outline;
        case 'r': return Color{222, 50, 44, 255};
        case 'R': return Color{246, 118, 100, 255};
        case 'w': return White;
        case 'p': return Color{150, 150, 160, 255};
        case 'y': return Color{252, 206, 52, 255};
        case 'x': return Color{212, 36, 36, 255};
        case 'c': return Color{150, 88, 44, 255};
        case 'o': return Color{238, 128, 44, 255};
        case 'a': return Color{150, 40, 34, 255};
        default: return UnknownInk;
        }
    };
    stamp(image, 0, 0, NoPathSign, false, ink);
    stamp(image, SignCell.width, 0, NoPizzaSign, false, ink);
    return image;
}

}  // namespace pictures
