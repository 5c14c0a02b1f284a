// Brindlewick: a small editor for a toy town on a square grid.
#include "app/editor_app.h"
#include "app/end_signals.h"

int main() {
    holdEndSignals();
    EditorApp app;
    if (!startEditor(app)) return 1;
    return runEditor(app);
}
