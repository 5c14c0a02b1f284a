// Takes the clipboard (the X selection CLIPBOARD) and never answers a request for it, as a hung
// program would. For the end-to-end scripts:
//   clipboard_owner        (on $DISPLAY)
// Prints "owning" once the clipboard is its own, then ignores every request; it ends when another
// program takes the clipboard, or after five minutes.
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>

int main() {
    Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "clipboard_owner: cannot open the display\n");
        return 1;
    }
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Window owner = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, clipboard, owner, CurrentTime);
    if (XGetSelectionOwner(display, clipboard) != owner) {
        std::fprintf(stderr, "clipboard_owner: the clipboard could not be taken\n");
        return 1;
    }
    std::printf("owning\n");
    std::fflush(stdout);

    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            // A SelectionRequest is read and left unanswered.
            if (event.type == SelectionClear) {
                XCloseDisplay(display);
                return 0;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
        ::poll(&descriptor, 1, static_cast<int>(left.count()));
    }
    XCloseDisplay(display);
    return 0;
}
