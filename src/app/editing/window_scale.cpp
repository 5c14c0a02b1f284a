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

Vector2 cornerKeepingCentre(Vector2 corner, PixelSize from, PixelSize to, Vector2 areaCorner, PixelSize area) {
    const auto along = [](float at, int fromSize, int toSize, float areaAt, int areaSize) {
        // Whole pixels: half of an odd difference goes to the right and below.
        float moved = at + static_cast<float>((fromSize - toSize) / 2);
        // Its far edge within the area first, then its near edge, which matters more when it is larger.
        moved = std::min(moved, areaAt + static_cast<float>(areaSize - toSize));
        return std::max(moved, areaAt);
    };
    if (!area.known()) return {corner.x + static_cast<float>((from.width - to.width) / 2),
                               corner.y + static_cast<float>((from.height - to.height) / 2)};
    return {along(corner.x, from.width, to.width, areaCorner.x, area.width),
            along(corner.y, from.height, to.height, areaCorner.y, area.height)};
}
