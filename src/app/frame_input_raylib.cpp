/*
 * Fills a FrameInput from raylib's per-frame queries, once per frame, so the update steps read
 * only the struct. Fields this function does not set keep the struct's defaults.
 */
#include "app/frame_input.h"

FrameInput readFrameInput() {
    FrameInput input;
    input.dt = GetFrameTime();
    input.mousePosition = GetMousePosition();
    input.mouseDelta = GetMouseDelta();
    input.wheelMove = GetMouseWheelMove();
    input.leftPressed = IsMouseButtonPressed(MOUSE_BUTTON_LEFT);
    input.leftDown = IsMouseButtonDown(MOUSE_BUTTON_LEFT);
    input.leftReleased = IsMouseButtonReleased(MOUSE_BUTTON_LEFT);
    input.rightPressed = IsMouseButtonPressed(MOUSE_BUTTON_RIGHT);
    input.rightDown = IsMouseButtonDown(MOUSE_BUTTON_RIGHT);
    input.middleDown = IsMouseButtonDown(MOUSE_BUTTON_MIDDLE);
    input.leftControlDown = IsKeyDown(KEY_LEFT_CONTROL);
    input.shiftDown = IsKeyDown(KEY_LEFT_SHIFT) || IsKeyDown(KEY_RIGHT_SHIFT);
    input.sPressed = IsKeyPressed(KEY_S);
    input.lPressed = IsKeyPressed(KEY_L);
    input.rPressed = IsKeyPressed(KEY_R);
    input.zPressed = IsKeyPressed(KEY_Z);
    input.yPressed = IsKeyPressed(KEY_Y);
    input.ePressed = IsKeyPressed(KEY_E);
    // Relies on raylib's digit key codes being consecutive after KEY_ZERO, so digit 3 reads
    // KEY_THREE. Slot 0 stays false.
    for (int digit = 1; digit <= 8; ++digit) input.digitPressed[digit] = IsKeyPressed(KEY_ZERO + digit);
    input.f1Pressed = IsKeyPressed(KEY_F1);
    input.pPressed = IsKeyPressed(KEY_P);
    input.escapePressed = IsKeyPressed(KEY_ESCAPE);
    return input;
}
