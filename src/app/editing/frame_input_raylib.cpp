/*
 * Fills one FrameInput from raylib's polling once per frame, so that later steps read plain fields
 * and never call raylib. Pressed queries hold only in the frame a key went down, Down queries in
 * each frame it is held; the arrows and Backspace also take raylib's key repeat, so holding them
 * keeps moving the prompt's cursor or deleting. Typed text is drained from raylib's character
 * queue and stored as UTF-8.
 */
#include "app/editing/frame_input.h"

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
    input.gPressed = IsKeyPressed(KEY_G);
    input.tPressed = IsKeyPressed(KEY_T);
    // raylib's codes for the keys 0 to 9 are consecutive, so KEY_ZERO + 1 to KEY_ZERO + 8 are the
    // keys 1 to 8; index 0 stays false.
    for (int digit = 1; digit <= 8; ++digit) input.digitPressed[digit] = IsKeyPressed(KEY_ZERO + digit);
    input.f1Pressed = IsKeyPressed(KEY_F1);
    input.pPressed = IsKeyPressed(KEY_P);
    input.leftShiftDown = IsKeyDown(KEY_LEFT_SHIFT);
    input.leftAltDown = IsKeyDown(KEY_LEFT_ALT);
    input.cPressed = IsKeyPressed(KEY_C);
    input.xPressed = IsKeyPressed(KEY_X);
    input.vPressed = IsKeyPressed(KEY_V);
    input.deletePressed = IsKeyPressed(KEY_DELETE);
    input.backspacePressed = IsKeyPressed(KEY_BACKSPACE);
    input.f2Pressed = IsKeyPressed(KEY_F2);
    input.tabPressed = IsKeyPressed(KEY_TAB);
    input.f11Pressed = IsKeyPressed(KEY_F11);
    input.equalsPressed = IsKeyPressed(KEY_EQUAL) || IsKeyPressed(KEY_KP_ADD);
    input.minusPressed = IsKeyPressed(KEY_MINUS) || IsKeyPressed(KEY_KP_SUBTRACT);
    input.oPressed = IsKeyPressed(KEY_O);
    input.enterPressed = IsKeyPressed(KEY_ENTER) || IsKeyPressed(KEY_KP_ENTER);
    // Kept apart from backspacePressed; the prompt deletes once in a frame where either is true,
    // so a held key keeps deleting.
    input.backspaceRepeated = IsKeyPressedRepeat(KEY_BACKSPACE);
    input.arrowLeftPressed = IsKeyPressed(KEY_LEFT) || IsKeyPressedRepeat(KEY_LEFT);
    input.arrowRightPressed = IsKeyPressed(KEY_RIGHT) || IsKeyPressedRepeat(KEY_RIGHT);
    // Every character of the queue is taken, so that none typed before a prompt opens ends up in it.
    for (int codepoint = GetCharPressed(); codepoint != 0; codepoint = GetCharPressed()) {
        // Control characters and DEL are dropped, so only printable text reaches the prompt;
        // Enter, Backspace and the arrows come in as key presses instead.
        if (codepoint < 32 || codepoint == 127) continue;
        int size = 0;
        const char* const utf8 = CodepointToUTF8(codepoint, &size);
        // Exactly size bytes are appended, from 1 to 4 for one codepoint, so no terminator is
        // relied on.
        input.typed.append(utf8, static_cast<std::size_t>(size));
    }
    input.escapePressed = IsKeyPressed(KEY_ESCAPE);
    return input;
}
