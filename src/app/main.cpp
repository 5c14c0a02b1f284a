// Brindlewick: a small editor for a toy town on a square grid.
#include "app/editor_app.h"

int main() {
    EditorApp app;
    if (!startEditor(app)) return 1;

    while (!WindowShouldClose()) {
        const FrameInput input = readFrameInput();
        updateFrame(app, input);
        drawFrame(app);
    }

    shutdownEditor(app);
    return 0;
}
