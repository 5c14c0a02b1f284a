#include "app/shell/scaled_window.h"

#include <SDL.h>

#include "rlgl.h"
#include "scene/scene_drawing.h"

namespace {
constexpr int ColourBufferBit = 0x00004000;  // GL_COLOR_BUFFER_BIT

PixelSize windowSize() { return {GetRenderWidth(), GetRenderHeight()}; }
}  // namespace

std::optional<ScreenArea> usableScreenArea() {
    // Before the window opens, SDL's video is started here; raylib's start then counts it once more, and
    // its close ends it.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::nullopt;
    const int monitor = IsWindowReady() ? GetCurrentMonitor() : 0;
    SDL_Rect area{};
    if (monitor < 0 || SDL_GetDisplayUsableBounds(monitor, &area) != 0 || area.w <= 0 || area.h <= 0) return std::nullopt;
    return ScreenArea{{static_cast<float>(area.x), static_cast<float>(area.y)}, {area.w, area.h}};
}

void openScaledWindow(PixelSize picture, int scale, const char* title) {
    SetConfigFlags(FLAG_WINDOW_RESIZABLE);
    InitWindow(picture.width * scale, picture.height * scale, title);
    SetWindowMinSize(picture.width, picture.height);
}

void readWindowInput(FrameInput& input) {
    input.window = windowSize();
    if (input.leftControlDown && (input.equalsPressed || input.minusPressed))
        if (const std::optional<ScreenArea> area = usableScreenArea()) input.screenArea = area->size;
}

void changeWindow(const WindowChange& change) {
    if (!change.size) {
        if (change.toggleFullScreen) ToggleBorderlessWindowed();
        return;
    }
    if (IsWindowState(FLAG_BORDERLESS_WINDOWED_MODE)) ToggleBorderlessWindowed();
    if (IsWindowMaximized()) RestoreWindow();
    const PixelSize from = windowSize();
    const Vector2 corner = GetWindowPosition();
    SetWindowSize(change.size->width, change.size->height);
    const Vector2 moved = cornerKeepingCentre(corner, from, *change.size, usableScreenArea());
    SetWindowPosition(static_cast<int>(moved.x), static_cast<int>(moved.y));
}

void ScaledPicture::load(PixelSize picture) {
    unload();
    if (!picture.known()) return;
    target = LoadRenderTexture(picture.width, picture.height);
    if (target.id == 0) return;
    SetTextureFilter(target.texture, TEXTURE_FILTER_POINT);
    // Stored as the window's own buffer is, the picture is drawn into exactly as the window would be.
    flipLikeTheWindow(target);
}

void ScaledPicture::unload() {
    if (target.id != 0) UnloadRenderTexture(target);
    target = RenderTexture2D{};
}

void ScaledPicture::begin(PictureInWindow place) {
    shown = place;
    const PixelSize window = windowSize();
    intoTarget = target.id != 0 &&
                 !(place.scale == 1 && window.width == target.texture.width && window.height == target.texture.height);
    if (intoTarget) BeginTextureMode(target);
}

void ScaledPicture::end() {
    if (!intoTarget) return;
    EndTextureMode();
    const PixelSize window = windowSize();
    const int width = target.texture.width * shown.scale, height = target.texture.height * shown.scale;
    if (shown.left > 0 || shown.top > 0 || window.width != width || window.height != height)
        ClearBackground(WindowBorderColor);
    // One copy, each pixel repeated scale x scale times, replacing what is there: a blit, the cheapest
    // copy the renderer has (a textured quad over the window costs more). A blit works in the
    // framebuffers' own rows, bottom first, however the picture is stored.
    rlDrawRenderBatchActive();
    rlBindFramebuffer(RL_READ_FRAMEBUFFER, target.id);
    rlBindFramebuffer(RL_DRAW_FRAMEBUFFER, 0);
    const int bottom = window.height - shown.top - height;
    rlBlitFramebuffer(0, 0, target.texture.width, target.texture.height, shown.left, bottom, shown.left + width,
                      bottom + height, ColourBufferBit);
    rlBindFramebuffer(RL_READ_FRAMEBUFFER, 0);
}
