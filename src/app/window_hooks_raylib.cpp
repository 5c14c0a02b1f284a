#include "app/window_hooks.h"

// No raylib here: the hooks need SDL alone.
#include <SDL.h>

namespace {
// Sees every event as it is queued, before raylib reads the queue.
int takeCloseFromQueue(void* hooks, SDL_Event* event) {
    if (event->type != SDL_QUIT) return 1;
    static_cast<WindowHooks*>(hooks)->closeClicked = true;
    return 0;  // dropped, so that raylib does not close the window
}
}  // namespace

void installWindowHooks(WindowHooks& hooks) { SDL_SetEventFilter(takeCloseFromQueue, &hooks); }

void removeWindowHooks(WindowHooks&) { SDL_SetEventFilter(nullptr, nullptr); }

bool takeCloseClick(WindowHooks& hooks) { return hooks.closeClicked.exchange(false); }
