// Drops a file on a window as a file manager does, by the XDND protocol: enter, position, drop, the
// file's URI handed over through the XdndSelection, and the target's finish awaited. For the
// end-to-end scripts:
//   drop_file WINDOW_ID X Y FILE              (on $DISPLAY; X and Y on the screen)
//   drop_file --uris WINDOW_ID X Y URI...     the URIs as given, one a line, as any program may send them
// Exits 0 once the window has taken the drop, 1 when it refused it or did not answer within a minute.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
constexpr long XdndVersion = 5;

struct Atoms {
    Atom aware, enter, position, status, drop, finished, selection, actionCopy, uriList;
};

Atoms internAtoms(Display* display) {
    const auto atom = [display](const char* name) { return XInternAtom(display, name, False); };
    return {atom("XdndAware"),    atom("XdndEnter"),     atom("XdndPosition"),
            atom("XdndStatus"),   atom("XdndDrop"),      atom("XdndFinished"),
            atom("XdndSelection"), atom("XdndActionCopy"), atom("text/uri-list")};
}

// "file://" and the absolute path, every byte but the unreserved ones and '/' percent-encoded.
std::string fileUri(const std::string& path) {
    std::string uri = "file://";
    for (const unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char encoded[4];
            std::snprintf(encoded, sizeof encoded, "%%%02X", c);
            uri += encoded;
        }
    }
    return uri;
}

void sendMessage(Display* display, Window target, Atom type, long l0, long l1, long l2, long l3, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
}

// The next event, waiting at most until the deadline; false at the deadline.
bool nextEvent(Display* display, std::chrono::steady_clock::time_point deadline, XEvent& event) {
    while (XPending(display) == 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
        ::poll(&descriptor, 1, static_cast<int>(left.count()));
    }
    XNextEvent(display, &event);
    return true;
}

// Hands the URI list over to a window that asked for the selection.
void answerSelectionRequest(Display* display, const XSelectionRequestEvent& request, const Atoms& atoms,
                            const std::string& uriList) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    if (request.selection == atoms.selection && request.target == atoms.uriList) {
        const Atom property = request.property != None ? request.property : request.target;
        XChangeProperty(display, request.requestor, property, atoms.uriList, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(uriList.data()), static_cast<int>(uriList.size()));
        reply.xselection.property = property;
    }
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
    XFlush(display);
}
}  // namespace

int main(int argc, char** argv) {
    const bool uris = argc > 1 && std::string(argv[1]) == "--uris";
    if (uris) {
        --argc;
        ++argv;
    }
    if (uris ? argc < 5 : argc != 5) {
        std::fprintf(stderr, "usage: drop_file WINDOW_ID X Y FILE | drop_file --uris WINDOW_ID X Y URI...\n");
        return 2;
    }
    Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "drop_file: cannot open the display\n");
        return 1;
    }
    const Window target = std::strtoul(argv[1], nullptr, 0);
    const long x = std::strtol(argv[2], nullptr, 10);
    const long y = std::strtol(argv[3], nullptr, 10);
    std::string uriList;
    if (uris) {
        for (int i = 4; i < argc; ++i) uriList += std::string(argv[i]) + "\r\n";
    } else {
        char* const absolute = realpath(argv[4], nullptr);
        uriList = fileUri(absolute != nullptr ? absolute : argv[4]) + "\r\n";
        std::free(absolute);
    }
    const Atoms atoms = internAtoms(display);

    // The source of the drag: a window of its own, never shown, that owns the selection.
    const Window source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, atoms.selection, source, CurrentTime);
    const long sourceId = static_cast<long>(source);
    sendMessage(display, target, atoms.enter, sourceId, XdndVersion << 24, static_cast<long>(atoms.uriList), 0, 0);
    sendMessage(display, target, atoms.position, sourceId, 0, (x << 16) | (y & 0xFFFF), CurrentTime,
                static_cast<long>(atoms.actionCopy));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool dropped = false;
    XEvent event;
    while (nextEvent(display, deadline, event)) {
        if (event.type == SelectionRequest) {
            answerSelectionRequest(display, event.xselectionrequest, atoms, uriList);
        } else if (event.type == ClientMessage && event.xclient.message_type == atoms.status && !dropped) {
            if ((event.xclient.data.l[1] & 1) == 0) {
                std::fprintf(stderr, "drop_file: the window does not take the file\n");
                sendMessage(display, target, XInternAtom(display, "XdndLeave", False), sourceId, 0, 0, 0, 0);
                XCloseDisplay(display);
                return 1;
            }
            sendMessage(display, target, atoms.drop, sourceId, 0, CurrentTime, 0, 0);
            dropped = true;
        } else if (event.type == ClientMessage && event.xclient.message_type == atoms.finished) {
            XCloseDisplay(display);
            return 0;
        }
    }
    std::fprintf(stderr, "drop_file: the window did not %s within a minute\n", dropped ? "finish the drop" : "answer");
    XCloseDisplay(display);
    return 1;
}
