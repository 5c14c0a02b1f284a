#include "app/editing/view_controls.h"

#include "app/editing/frame_input.h"

void updateView(View& view, const FrameInput& input) {
    if (input.middleDown && view.zoom > 1.0f) {
        view.offset.x += input.mouseDelta.x;
        view.offset.y += input.mouseDelta.y;
    }

    const float wheel = input.wheelMove;
    if (wheel == 0.0f) return;
    const Vector2 mouse = input.mousePosition;
    const float oldZoom = view.zoom;
    const float fx = (mouse.x - view.offset.x) / (oldZoom * TileSize);
    const float fy = (mouse.y - view.offset.y) / (oldZoom * TileSize);

    // A running float sum: twenty notches of 0.1 do not land exactly on a tenth.
    view.zoom = oldZoom + wheel * 0.1f;
    if (view.zoom < view.minZoom) view.zoom = view.minZoom;
    if (view.zoom > view.maxZoom) view.zoom = view.maxZoom;
    if (view.zoom <= 1.0f) {
        view.offset = {0.0f, 0.0f};
        return;
    }
    // Put the top-left corner of the square that was under the cursor onto the cursor.
    // The square is found by truncation toward zero, not flooring.
    const Vector2 corner = gridToScreen(static_cast<int32_t>(fx), static_cast<int32_t>(fy), view.offset, view.zoom);
    view.offset.x += mouse.x - corner.x;
    view.offset.y += mouse.y - corner.y;
}
