#include "app/shell/window_hooks.h"

#include <unistd.h>

#include <cstdio>

// No raylib here, and the editor's other headers stay out: Xlib's names clash with raylib's (Font) and
// its macros with the editor's (None).
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {
// Sees every event as it is queued, before raylib reads the queue.
int takeCloseFromQueue(void* hooks, SDL_Event* event) {
    if (event->type != SDL_QUIT) return 1;
    static_cast<WindowHooks*>(hooks)->closeClicked = true;
    return 0;  // dropped, so that raylib does not close the window
}

// Xlib calls its fatal-error handler, then the display's exit handler. Its default fatal-error handler
// ends the program itself, so this one says what happened and returns, for the exit handler to run.
int sayDisplayLost(Display*) {
    std::fprintf(stderr, "Brindlewick: the connection to the display was lost\n");
    return 0;
}

void keepTownAndEnd(Display*, void* hooks) {
    const auto& callback = static_cast<const WindowHooks*>(hooks)->displayLost;
    if (callback) callback();
    std::fflush(nullptr);
    // Not exit(): its clean-up would run the window libraries' own against the dead connection.
    _exit(DisplayLostStatus);
}

Display* windowDisplay() {
    SDL_Window* const window = SDL_GL_GetCurrentWindow();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    return info.info.x11.display;
}
}  // namespace

void installWindowHooks(WindowHooks& hooks) {
    SDL_SetEventFilter(takeCloseFromQueue, &hooks);
    Display* const display = windowDisplay();
    if (display == nullptr) return;
    XSetIOErrorHandler(sayDisplayLost);
    XSetIOErrorExitHandler(display, keepTownAndEnd, &hooks);
    hooks.display = display;
}

void removeWindowHooks(WindowHooks& hooks) {
    SDL_SetEventFilter(nullptr, nullptr);
    if (hooks.display == nullptr) return;
    XSetIOErrorExitHandler(static_cast<Display*>(hooks.display), nullptr, nullptr);
    XSetIOErrorHandler(nullptr);
    hooks.display = nullptr;
}

bool takeCloseClick(WindowHooks& hooks) { return hooks.closeClicked.exchange(false); }
