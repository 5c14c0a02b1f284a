// Takes the clipboard (the X selection CLIPBOARD) and never answers a request for it, as a hung
// program would. For the end-to-end scripts:
//   clipboard_owner          (on $DISPLAY)
// Prints "owning" once the clipboard is its own, then ignores every request; it ends when another
// program takes the clipboard, or after five minutes.
//   clipboard_owner --type   asks the clipboard's holder for its text and prints the type of the
//                            answer ("INCR" for a text handed over in parts), or "none"
// Exits 1 when the display cannot be opened, or when --type has no answer within a minute.
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {
// The type of the holder's answer to a request for UTF8_STRING.
int printAnswerType(Display* display, Atom clipboard) {
    const Window requestor = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom property = XInternAtom(display, "CLIPBOARD_OWNER_TYPE", False);
    XConvertSelection(display, clipboard, XInternAtom(display, "UTF8_STRING", False), property, requestor, CurrentTime);
    XFlush(display);
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != SelectionNotify) continue;
            Atom type = None;
            int format = 0;
            unsigned long count = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            if (event.xselection.property != None)
                XGetWindowProperty(display, requestor, property, 0, 0, False, AnyPropertyType, &type, &format, &count,
                                   &after, &data);
            if (data != nullptr) XFree(data);
            char* const name = type == None ? nullptr : XGetAtomName(display, type);
            std::printf("%s\n", name != nullptr ? name : "none");
            if (name != nullptr) XFree(name);
            XCloseDisplay(display);
            return 0;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
        ::poll(&descriptor, 1, static_cast<int>(left.count()));
    }
    std::fprintf(stderr, "clipboard_owner: no answer within a minute\n");
    XCloseDisplay(display);
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "clipboard_owner: cannot open the display\n");
        return 1;
    }
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    if (argc > 1 && std::string(argv[1]) == "--type") return printAnswerType(display, clipboard);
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
