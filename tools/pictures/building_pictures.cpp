// The three buildings, as small pixel pictures in a three-quarter view from the front and above:
// roof on top, front wall with door and windows below, a soft shadow where they meet the ground.
// They are drawn at their own size (one pixel per screen pixel at zoom 1) over a 3 x 3 footprint.
#include <cmath>
#include <string_view>

#include "pictures/canvas.h"
#include "pictures/pictures.h"

namespace pictures {
namespace {

constexpr Color Outline{62, 42, 40, 255};
constexpr Color Glass{150, 204, 236, 255};
constexpr Color GlassShine{226, 244, 252, 255};
constexpr Color Frame{250, 250, 244, 255};

void rect(Image& image, int x, int y, int width, int height, Color colour) {
    ImageDrawRectangle(&image, x, y, width, height, colour);
}

// A filled rectangle with a one-pixel outline round it (the outline lies outside the fill).
void outlined(Image& image, int x, int y, int width, int height, Color fill) {
    rect(image, x - 1, y - 1, width + 2, height + 2, Outline);
    rect(image, x, y, width, height, fill);
}

// The pixels whose centres lie within r of (cx, cy).
void pixelDisc(Image& image, double cx, double cy, double r, Color colour) {
    for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
        for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x)
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r) ImageDrawPixel(&image, x, y, colour);
}

// A soft shadow on the ground, darker in the middle rows.
void groundShadow(Image& image, int x, int y, int width, int height) {
    for (int row = 0; row < height; ++row) {
        const double strength = row == 0 || row == height - 1 ? 0.14 : 0.24;
        for (int col = 0; col < width; ++col) {
            const bool endPixel = col == 0 || col == width - 1;
            blendPixel(image, x + col, y + row, BLACK, endPixel ? strength * 0.5 : strength);
        }
    }
}

// A hipped roof seen from the front and above: eaves on the rectangle [left, right) x [top, bottom),
// ridge from ridgeLeft to ridgeRight at row ridgeY. Four facets lit from the top left, rows of tiles,
// a dark outline and a light ridge.
struct RoofColours {
    Color front;
    Color back;
    Color left;
    Color right;
};

void hippedRoof(Image& image, int left, int top, int right, int bottom, int ridgeLeft, int ridgeRight, int ridgeY,
                RoofColours colours) {
    for (int y = top; y < bottom; ++y) {
        // Where the hips cross this row.
        const double t = y >= ridgeY ? double(y - ridgeY) / (bottom - 1 - ridgeY) : double(ridgeY - y) / (ridgeY - top);
        const double hipLeft = ridgeLeft + (left - ridgeLeft) * t;
        const double hipRight = ridgeRight + (right - 1 - ridgeRight) * t;
        for (int x = left; x < right; ++x) {
            Color colour;
            if (x < hipLeft - 0.5) colour = colours.left;
            else if (x > hipRight + 0.5) colour = colours.right;
            else colour = y >= ridgeY ? colours.front : colours.back;
            // Rows of tiles: a darker line every third row, and a tick between tiles on alternate rows.
            const int fromEave = bottom - 1 - y;
            if (fromEave % 3 == 2) colour = shade(colour, -22);
            else if ((x + (fromEave / 3) * 2) % 5 == 0 && y > ridgeY) colour = shade(colour, -12);
            // Hip lines.
            if (std::abs(x - hipLeft) < 0.6 || std::abs(x - hipRight) < 0.6) colour = shade(colour, -30);
            ImageDrawPixel(&image, x, y, colour);
        }
    }
    // Ridge highlight, eave shadow line and outline.
    rect(image, ridgeLeft, ridgeY, ridgeRight - ridgeLeft + 1, 1, shade(colours.back, 40));
    rect(image, left, bottom - 1, right - left, 1, shade(colours.front, -50));
    ImageDrawRectangleLines(&image, Rectangle{float(left - 1), float(top - 1), float(right - left + 2),
                                              float(bottom - top + 2)},
                            1, Outline);
    // Rounded corners.
    for (const int x : {left - 1, right})
        for (const int y : {top - 1, bottom}) ImageDrawPixel(&image, x, y, BLANK);
}

// A window with a white cross frame, a glint and a flower box underneath.
void window(Image& image, int x, int y, int width, int height, Color flowers) {
    outlined(image, x, y, width, height, Glass);
    rect(image, x, y, width, 1, Frame);
    rect(image, x + width / 2, y, 1, height, Frame);
    rect(image, x, y + height / 2, width, 1, Frame);
    ImageDrawPixel(&image, x + 1, y + 1, GlassShine);
    ImageDrawPixel(&image, x + width / 2 + 1, y + 1, GlassShine);
    if (flowers.a == 0) return;
    rect(image, x - 1, y + height + 1, width + 2, 2, Color{132, 84, 52, 255});
    for (int i = 0; i < width + 2; i += 2) ImageDrawPixel(&image, x - 1 + i, y + height, flowers);
    for (int i = 1; i < width + 2; i += 2) ImageDrawPixel(&image, x - 1 + i, y + height, Color{86, 160, 70, 255});
}

// A panelled door with a brass knob and a step in front.
void door(Image& image, int x, int y, int width, int height, Color wood) {
    outlined(image, x, y, width, height, wood);
    rect(image, x + 1, y + 1, width - 2, height / 2 - 1, shade(wood, 22));
    rect(image, x + 1, y + height / 2 + 1, width - 2, height / 2 - 2, shade(wood, 22));
    ImageDrawPixel(&image, x + width - 2, y + height / 2, Color{250, 214, 90, 255});
    rect(image, x - 2, y + height + 1, width + 4, 1, Color{214, 206, 190, 255});
}

// A wall with a darker plinth and the roof's shadow along its top.
void wall(Image& image, int x, int y, int width, int height, Color colour) {
    outlined(image, x, y, width, height, colour);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            if (hashNoise(x + col, y + row, 41) < 0.12) ImageDrawPixel(&image, x + col, y + row, shade(colour, -8));
    rect(image, x, y, width, 2, shade(colour, -34));
    rect(image, x, y + height - 2, width, 2, shade(colour, -40));
}

// Letters for the shop sign, 5 pixels high.
void signText(Image& image, int x, int y, std::string_view text, Color colour) {
    struct Glyph {
        char letter;
        const char* rows[5];
    };
    static constexpr Glyph Glyphs[] = {
        {'P', {"###.", "#..#", "###.", "#...", "#..."}},
        {'I', {"###", ".#.", ".#.", ".#.", "###"}},
        {'Z', {"####", "...#", ".##.", "#...", "####"}},
        {'A', {".##.", "#..#", "####", "#..#", "#..#"}},
    };
    for (const char letter : text) {
        for (const Glyph& glyph : Glyphs) {
            if (glyph.letter != letter) continue;
            const int width = static_cast<int>(std::string_view(glyph.rows[0]).size());
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < width; ++col)
                    if (glyph.rows[row][col] == '#') ImageDrawPixel(&image, x + col, y + row, colour);
            x += width + 1;
        }
    }
}

}  // namespace

// 48 x 58: the 48 x 48 footprint plus 10 pixels of roof and chimney above it.
Image paintRedHouse() {
    Image image = newPicture(48, 58);
    groundShadow(image, 6, 54, 39, 3);
    // Chimney behind the ridge.
    outlined(image, 32, 1, 5, 9, Color{170, 86, 66, 255});
    rect(image, 31, 0, 7, 2, Color{120, 118, 122, 255});
    rect(image, 33, 4, 1, 1, Color{140, 66, 52, 255});
    rect(image, 35, 7, 1, 1, Color{140, 66, 52, 255});
    wall(image, 7, 33, 34, 21, Color{250, 238, 212, 255});
    hippedRoof(image, 3, 5, 45, 34, 15, 32, 14,
               {Color{218, 64, 54, 255}, Color{236, 110, 92, 255}, Color{232, 92, 76, 255}, Color{176, 46, 42, 255}});
    window(image, 10, 38, 8, 7, Color{240, 90, 120, 255});
    window(image, 30, 38, 8, 7, Color{250, 200, 70, 255});
    door(image, 21, 41, 6, 12, Color{120, 76, 48, 255});
    // The chimney's foot sits on the roof.
    rect(image, 32, 9, 5, 1, Color{140, 66, 52, 255});
    return image;
}

// 48 x 64: two storeys, 16 pixels above the footprint.
Image paintHouse() {
    Image image = newPicture(48, 64);
    groundShadow(image, 5, 60, 41, 3);
    outlined(image, 11, 2, 5, 8, Color{176, 168, 160, 255});
    rect(image, 10, 1, 7, 2, Color{110, 108, 114, 255});
    wall(image, 6, 29, 36, 31, Color{250, 226, 150, 255});
    hippedRoof(image, 2, 6, 46, 30, 15, 32, 15,
               {Color{70, 120, 196, 255}, Color{112, 158, 220, 255}, Color{96, 144, 212, 255}, Color{52, 92, 160, 255}});
    rect(image, 11, 9, 5, 1, Color{120, 112, 106, 255});
    // Upper floor: three windows; ground floor: a window each side of the door.
    window(image, 9, 33, 6, 7, BLANK);
    window(image, 21, 33, 6, 7, BLANK);
    window(image, 33, 33, 6, 7, BLANK);
    window(image, 9, 46, 7, 6, Color{246, 120, 150, 255});
    window(image, 32, 46, 7, 6, Color{250, 250, 250, 255});
    door(image, 21, 45, 6, 13, Color{70, 146, 92, 255});
    // A little porch roof over the door.
    rect(image, 19, 43, 10, 1, Outline);
    rect(image, 20, 42, 8, 1, Color{52, 92, 160, 255});
    return image;
}

// 48 x 48: a shop with a flat roof, a sign on its front edge and a striped awning.
Image paintPizzaShop() {
    Image image = newPicture(48, 48);
    groundShadow(image, 4, 44, 42, 3);
    // Flat roof with a parapet and a vent.
    outlined(image, 3, 5, 42, 16, Color{196, 192, 186, 255});
    rect(image, 4, 6, 40, 14, Color{214, 210, 204, 255});
    outlined(image, 38, 12, 4, 3, Color{168, 170, 178, 255});
    rect(image, 38, 12, 4, 1, Color{196, 198, 206, 255});
    // Front wall.
    wall(image, 4, 21, 40, 22, Color{246, 232, 204, 255});
    // Shop window with a pizza in it.
    outlined(image, 7, 29, 20, 12, Glass);
    pixelDisc(image, 17.0, 35.0, 5.0, Color{226, 160, 70, 255});
    pixelDisc(image, 17.0, 35.0, 4.0, Color{236, 84, 56, 255});
    constexpr int Cheese[][2] = {{15, 33}, {18, 33}, {14, 36}, {17, 35}, {19, 36}, {16, 37}};
    for (const auto& spot : Cheese) ImageDrawPixel(&image, spot[0], spot[1], Color{252, 230, 150, 255});
    ImageDrawPixel(&image, 16, 32, Color{96, 170, 76, 255});
    ImageDrawPixel(&image, 19, 34, Color{96, 170, 76, 255});
    ImageDrawPixel(&image, 15, 35, Color{96, 170, 76, 255});
    ImageDrawPixel(&image, 8, 30, GlassShine);
    ImageDrawPixel(&image, 9, 30, GlassShine);
    door(image, 31, 30, 9, 12, Color{64, 150, 84, 255});
    rect(image, 33, 32, 5, 4, Glass);
    // Awning: green, white and red stripes with a scalloped lower edge.
    constexpr Color Stripes[] = {{64, 156, 84, 255}, {250, 250, 244, 255}, {218, 56, 48, 255}};
    rect(image, 3, 20, 42, 7, Outline);
    for (int x = 4; x < 44; ++x) {
        const Color stripe = Stripes[((x - 4) / 3) % 3];
        const int depth = ((x - 4) % 3 == 1) ? 6 : 5;
        rect(image, x, 21, 1, depth, stripe);
        ImageDrawPixel(&image, x, 21, shade(stripe, -30));
        ImageDrawPixel(&image, x, 21 + depth, Outline);
    }
    // The sign stands on the roof's front edge.
    outlined(image, 9, 1, 30, 9, Color{208, 48, 40, 255});
    rect(image, 10, 2, 28, 1, Color{236, 96, 80, 255});
    signText(image, 13, 3, "PIZZA", Color{255, 246, 214, 255});
    rect(image, 12, 11, 2, 2, Outline);
    rect(image, 34, 11, 2, 2, Outline);
    return image;
}

}  // namespace pictures
