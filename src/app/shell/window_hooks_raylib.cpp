#include "app/shell/window_hooks.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

// No raylib here, and the editor's other headers stay out: Xlib's names clash with raylib's (Font) and
// its macros with the editor's (None).
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {
// The URI list of a drop, read from the property that SDL's window asked the dropping program to
// fill, when that program says it did: before SDL reads it and deletes it.
void takeDropList(WindowHooks& hooks, const XEvent& event) {
    const XSelectionEvent& answer = event.xselection;
    if (event.type != SelectionNotify || answer.selection != hooks.dropSelection || answer.property == None) return;
    // Far more than any list of files a desktop drops.
    constexpr long LongestList = 4L << 20;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(answer.display, answer.requestor, answer.property, 0, LongestList / 4, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        format == 8 && data != nullptr)
        hooks.drops.emplace_back(reinterpret_cast<const char*>(data), count);
    if (data != nullptr) XFree(data);
}

// Sees every event as it is queued, before raylib reads the queue.
int filterEvents(void* userData, SDL_Event* event) {
    auto& hooks = *static_cast<WindowHooks*>(userData);
    switch (event->type) {
    case SDL_QUIT:
        hooks.closeClicked = true;
        return 0;  // dropped, so that raylib does not close the window
    case SDL_SYSWMEVENT:
        if (event->syswm.msg->subsystem == SDL_SYSWM_X11) takeDropList(hooks, event->syswm.msg->msg.x11.event);
        return 0;
    // The drop was taken whole above: SDL's own reading of it goes, its file names freed here since
    // no queue will hold them.
    case SDL_DROPFILE:
    case SDL_DROPTEXT: SDL_free(event->drop.file); return 0;
    case SDL_DROPBEGIN:
    case SDL_DROPCOMPLETE: return 0;
    default: return 1;
    }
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
    SDL_SetEventFilter(filterEvents, &hooks);
    Display* const display = windowDisplay();
    if (display == nullptr) return;
    XSetIOErrorHandler(sayDisplayLost);
    XSetIOErrorExitHandler(display, keepTownAndEnd, &hooks);
    hooks.display = display;
    // The window's X events, each handed to the filter as SDL reads it: the drops are among them.
    hooks.dropSelection = XInternAtom(display, "XdndSelection", False);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void removeWindowHooks(WindowHooks& hooks) {
    SDL_SetEventFilter(nullptr, nullptr);
    if (hooks.display == nullptr) return;
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    for (void* const other : hooks.otherDisplays)
        XSetIOErrorExitHandler(static_cast<Display*>(other), nullptr, nullptr);
    hooks.otherDisplays.clear();
    XSetIOErrorExitHandler(static_cast<Display*>(hooks.display), nullptr, nullptr);
    XSetIOErrorHandler(nullptr);
    hooks.display = nullptr;
}

bool takeCloseClick(WindowHooks& hooks) { return hooks.closeClicked.exchange(false); }

std::vector<std::string> takeDrops(WindowHooks& hooks) { return std::exchange(hooks.drops, {}); }

std::string windowDisplayName(const WindowHooks& hooks) {
    return hooks.display == nullptr ? std::string() : XDisplayString(static_cast<Display*>(hooks.display));
}

void watchDisplay(WindowHooks& hooks, void* display) {
    if (hooks.display == nullptr || display == nullptr) return;
    XSetIOErrorExitHandler(static_cast<Display*>(display), keepTownAndEnd, &hooks);
    hooks.otherDisplays.push_back(display);
}
