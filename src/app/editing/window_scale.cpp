#include "app/editing/window_scale.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>

PictureInWindow fitPicture(PixelSize picture, PixelSize window) {
    if (!picture.known() || !window.known()) return {};
    const int scale = std::max(1, std::min(window.width / picture.width, window.height / picture.height));
    return {scale, std::max(0, (window.width - scale * picture.width) / 2),
            std::max(0, (window.height - scale * picture.height) / 2)};
}

int largestScaleOnScreen(PixelSize picture, PixelSize usableArea) {
    if (!picture.known()) return 1;
    int scale = 1;
    // In 64 bits: a picture of the largest size a background may have, times eight, is no int.
    const auto fits = [&](int s) {
        return int64_t{picture.width} * s + FrameRoom <= usableArea.width &&
               int64_t{picture.height} * s + TitleBarRoom <= usableArea.height;
    };
    while (scale < MaxScale && fits(scale + 1)) ++scale;
    return scale;
}

int startingScale(PixelSize picture, std::optional<int> asked, std::optional<PixelSize> usableArea) {
    if (asked) return std::clamp(*asked, 1, MaxScale);
    if (!usableArea || !usableArea->known()) return 1;
    return largestScaleOnScreen(picture, *usableArea);
}

std::optional<int> scaleFromText(std::string_view text) {
    int scale = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, scale);
    // Plain digits only: no sign, no blanks, nothing after the number.
    if (text.empty() || text.front() == '+' || error != std::errc{} || stop != end) return std::nullopt;
    if (scale < 1 || scale > MaxScale) return std::nullopt;
    return scale;
}

Vector2 pictureFromWindow(Vector2 point, PictureInWindow place) {
    const float scale = static_cast<float>(place.scale);
    return {std::floor((point.x - static_cast<float>(place.left)) / scale),
            std::floor((point.y - static_cast<float>(place.top)) / scale)};
}

bool onPicture(Vector2 point, PixelSize picture) {
    if (!picture.known()) return true;
    return point.x >= 0.0f && point.y >= 0.0f && point.x < static_cast<float>(picture.width) &&
           point.y < static_cast<float>(picture.height);
}

namespace {
// A stretch along one direction: where it starts and how long it is.
struct Span {
    float at = 0.0f;
    int size = 0;
};

// Where a stretch of the window starts once it is `size` long, keeping its middle, within the area's.
float alongKeepingCentre(Span window, int size, std::optional<Span> area) {
    // Whole pixels: half of an odd difference goes to the right and below.
    float moved = window.at + static_cast<float>((window.size - size) / 2);
    if (!area) return moved;
    // Its far edge within the area first, then its near edge, which matters more when it is larger.
    moved = std::min(moved, area->at + static_cast<float>(area->size - size));
    return std::max(moved, area->at);
}
}  // namespace

Vector2 cornerKeepingCentre(Vector2 corner, PixelSize from, PixelSize to, const std::optional<ScreenArea>& area) {
    const bool known = area && area->size.known();
    const std::optional<Span> across = known ? std::optional(Span{area->corner.x, area->size.width}) : std::nullopt;
    const std::optional<Span> down = known ? std::optional(Span{area->corner.y, area->size.height}) : std::nullopt;
    return {alongKeepingCentre({corner.x, from.width}, to.width, across),
            alongKeepingCentre({corner.y, from.height}, to.height, down)};
}
