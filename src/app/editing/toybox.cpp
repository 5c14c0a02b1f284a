/*
 * Runs the toy box one frame at a time. updateToybox first steps the opening or closing animation
 * by the frame time, then takes the picture and corner from the state before any press, then
 * follows the left button through press, drag threshold, drag and release. Toybox carries all
 * state between frames, starting from makeToybox.
 */
#include "app/editing/toybox.h"

#include <algorithm>

#include "app/editing/frame_input.h"

namespace {
// The corner's offset from the anchor is the same for every frame and the tray, so the picture
// stays put while the animation changes.
constexpr float PictureLeftOfAnchor = 83.0f;
constexpr float PictureAboveAnchor = 248.0f;
constexpr float DragThresholdSquared = 16.0f;  // the cursor must move more than 4 pixels to drag

// The same test as raylib's CheckCollisionPointRec: left and top edges inside, right and bottom outside.
bool pointInRectangle(Vector2 point, Rectangle rectangle) {
    return point.x >= rectangle.x && point.x < rectangle.x + rectangle.width && point.y >= rectangle.y &&
           point.y < rectangle.y + rectangle.height;
}

void stepAnimation(Toybox& toybox, float dt) {
    // Closed and Open are at rest, so no time gathers in their timer.
    if (toybox.state != ToyboxState::Opening && toybox.state != ToyboxState::Closing) return;
    toybox.frameTimer += dt;
    // A slow frame takes several steps at once.
    while (toybox.frameTimer >= ToyboxStepSeconds) {
        toybox.frameTimer -= ToyboxStepSeconds;
        if (toybox.state == ToyboxState::Opening) {
            if (++toybox.frame >= ToyboxLastFrame) {
                toybox.frame = ToyboxLastFrame;
                toybox.state = ToyboxState::Open;
                break;
            }
        } else if (toybox.state == ToyboxState::Closing) {
            if (--toybox.frame <= 0) {
                toybox.frame = 0;
                toybox.state = ToyboxState::Closed;
                break;
            }
        }
    }
}

void toggle(Toybox& toybox) {
    switch (toybox.state) {
    case ToyboxState::Closed:
    // Turning back from Closing keeps the current frame, so the box opens on from where it was.
    case ToyboxState::Closing: toybox.state = ToyboxState::Opening; break;
    case ToyboxState::Open:
        toybox.state = ToyboxState::Closing;
        toybox.frame = ToyboxLastFrame;
        break;
    case ToyboxState::Opening: toybox.state = ToyboxState::Closing; break;
    }
    // The first step of a new run comes a full ToyboxStepSeconds after the toggle.
    toybox.frameTimer = 0.0f;
}

// The anchor moved as little as needed to bring a picture of that size, drawn from the anchor, into the
// window; its top-left corner first, where the picture is the larger.
Vector2 anchorInWindow(Vector2 anchor, Vector2 window, const Texture2D& picture) {
    // With an 800 pixel window and a 167 pixel picture, an anchor.x of 900 gives left = min(817,
    // 633) = 633, so the anchor ends at 716. In a window narrower than the picture, the second
    // term is negative and left becomes 0.
    const float left = std::max(0.0f, std::min(anchor.x - PictureLeftOfAnchor, window.x - picture.width));
    const float top = std::max(0.0f, std::min(anchor.y - PictureAboveAnchor, window.y - picture.height));
    return {left + PictureLeftOfAnchor, top + PictureAboveAnchor};
}
}  // namespace

Toybox makeToybox(int screenWidth, int screenHeight) {
    Toybox toybox;
    // The closed picture's corner then lies 186 pixels in from the right edge (103 + 83) and 20
    // below the top (268 - 248).
    toybox.position = {static_cast<float>(screenWidth) - 103.0f, 268.0f};
    toybox.window = {static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    return toybox;
}

ToyboxFrame updateToybox(Toybox& toybox, const FrameInput& input, const ToyboxPictures& pictures) {
    stepAnimation(toybox, input.dt);

    ToyboxFrame shown;
    // frame stays within 0 to ToyboxLastFrame, so the index always lies inside frames.
    shown.picture = toybox.state == ToyboxState::Open ? pictures.tray : pictures.frames[toybox.frame];
    shown.corner = {toybox.position.x - PictureLeftOfAnchor, toybox.position.y - PictureAboveAnchor};
    const Rectangle area{shown.corner.x, shown.corner.y, static_cast<float>(shown.picture.width),
                         static_cast<float>(shown.picture.height)};
    const Vector2 mouse = input.mousePosition;
    shown.overToybox = pointInRectangle(mouse, area);

    if (input.leftPressed && shown.overToybox) {
        toybox.pressed = true;
        toybox.pressPosition = mouse;
        toybox.grabOffset = {mouse.x - toybox.position.x, mouse.y - toybox.position.y};
    }
    if (toybox.pressed && !toybox.dragging) {
        const float dx = mouse.x - toybox.pressPosition.x;
        const float dy = mouse.y - toybox.pressPosition.y;
        // The squared distance avoids a root: a move of 3 and 3 (18) starts a drag, while 2 and 2
        // (8) does not.
        if (dx * dx + dy * dy > DragThresholdSquared) toybox.dragging = true;
    }
    if (toybox.dragging)
        toybox.position = anchorInWindow({mouse.x - toybox.grabOffset.x, mouse.y - toybox.grabOffset.y},
                                         toybox.window, shown.picture);
    if (input.leftReleased && toybox.pressed) {
        // Only a release that never passed the threshold toggles the box; a drag ends without
        // opening or closing it.
        if (!toybox.dragging) toggle(toybox);
        toybox.pressed = false;
        toybox.dragging = false;
    }
    return shown;
}
