// Brindlewick: a small editor for a toy town on a square grid.
#include "app/editor_app.h"
#include "app/end_signals.h"

int main() {
    holdEndSignals();
    EditorApp app;
    if (!startEditor(app)) return 1;

    while (!WindowShouldClose() && !endRequested()) {
        const FrameInput input = readFrameInput();
        updateFrame(app, input);
        drawFrame(app);
    }

    keepUnsavedWork(app);
    shutdownEditor(app);
    return 0;
}
