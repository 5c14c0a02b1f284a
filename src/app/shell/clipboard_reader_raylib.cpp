#include "app/shell/clipboard_reader.h"

#include <string_view>
#include <utility>

// Xlib only: its names clash with raylib's (Font), so neither raylib nor the editor's other headers
// come in here.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {
using Clock = ClipboardReader::Clock;

// How much of a long text one look takes in, so that a fast holder handing over tens of megabytes
// spreads them over frames.
constexpr std::size_t MostBytesPerLook = std::size_t{4} << 20;

// A window property as read: its type and format, and its bytes (format 8) or first number (32).
struct Property {
    bool read = false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;  // items
    unsigned long after = 0;  // bytes left unread
    std::string bytes;
    long number = 0;
};

// Reads at most `most` bytes of the property, deleting it when all of it was read.
Property readProperty(Display* display, Window window, Atom name, std::size_t most) {
    Property property;
    unsigned char* data = nullptr;
    const long units = static_cast<long>((most + 3) / 4);
    property.read = XGetWindowProperty(display, window, name, 0, units, True, AnyPropertyType, &property.type,
                                       &property.format, &property.count, &property.after, &data) == Success;
    if (property.read && data != nullptr) {
        if (property.format == 8) property.bytes.assign(reinterpret_cast<const char*>(data), property.count);
        if (property.format == 32 && property.count > 0) property.number = reinterpret_cast<const long*>(data)[0];
    }
    if (data != nullptr) XFree(data);
    return property;
}

std::string utf8FromLatin1(std::string_view latin1) {
    std::string utf8;
    utf8.reserve(latin1.size());
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

ClipboardAnswer answerOf(ClipboardAnswerKind kind) { return ClipboardAnswer{kind, {}}; }

// A read under way: with a window of its own, so that a late answer to an earlier read finds no
// window to land on.
struct Read {
    Window requestor = None;
    Atom target = None;
    bool inParts = false;  // the holder hands the text over in parts (INCR)
    Atom partsType = None;
    std::string text;
    Clock::time_point deadline;
};
}  // namespace

struct ClipboardReader::Connection {
    Display* display = nullptr;
    std::size_t limit = 0;
    Atom clipboard = None;
    Atom utf8String = None;
    Atom incr = None;
    Atom property = None;  // where the holder is asked to put the text, on the reader's window

    std::optional<Read> read;

    Connection(Display* opened, std::size_t most) : display(opened), limit(most) {
        clipboard = XInternAtom(display, "CLIPBOARD", False);
        utf8String = XInternAtom(display, "UTF8_STRING", False);
        incr = XInternAtom(display, "INCR", False);
        property = XInternAtom(display, "BRINDLEWICK_CLIPBOARD", False);
    }
    ~Connection() { XCloseDisplay(display); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void ask(Atom target, Clock::time_point now) {
        read->target = target;
        read->deadline = now + Patience;
        XConvertSelection(display, clipboard, target, property, read->requestor, CurrentTime);
        XFlush(display);
    }

    void start(Clock::time_point now) {
        read.emplace();
        read->requestor = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        // The parts of a long text come as changes of the property.
        XSelectInput(display, read->requestor, PropertyChangeMask);
        ask(utf8String, now);
    }

    ClipboardAnswer finish(ClipboardAnswer answer) {
        XDestroyWindow(display, read->requestor);
        XFlush(display);
        read.reset();
        return answer;
    }

    ClipboardAnswer text(Atom type, std::string bytes) const {
        if (type == XA_STRING) bytes = utf8FromLatin1(bytes);
        if (bytes.size() > limit) return answerOf(ClipboardAnswerKind::TooLarge);
        return ClipboardAnswer{ClipboardAnswerKind::Text, std::move(bytes)};
    }

    // The holder answered the request (or the X server did, for a clipboard nobody holds).
    std::optional<ClipboardAnswer> answered(const XSelectionEvent& event, Clock::time_point now) {
        const bool refused = event.property == None;
        Property answer;
        if (!refused) answer = readProperty(display, read->requestor, event.property, limit + 1);
        if (!refused && (!answer.read || answer.type == None)) return answerOf(ClipboardAnswerKind::Failed);
        if (!refused && answer.type == incr) {
            // Reading the INCR property deleted it, which asks for the first part. Its number is
            // the least the whole text will be.
            if (answer.format == 32 && answer.count > 0 && static_cast<unsigned long>(answer.number) > limit)
                return answerOf(ClipboardAnswerKind::TooLarge);
            read->inParts = true;
            read->deadline = now + Patience;
            XFlush(display);
            return std::nullopt;
        }
        if (refused || answer.format != 8) {
            // No text of this kind: the holder may still have Latin-1.
            if (read->target == utf8String) {
                ask(XA_STRING, now);
                return std::nullopt;
            }
            return answerOf(ClipboardAnswerKind::NoText);
        }
        if (answer.after > 0) return answerOf(ClipboardAnswerKind::TooLarge);
        return text(answer.type, std::move(answer.bytes));
    }

    // The property changed: during a text in parts, a new part came (an empty one ends the text).
    std::optional<ClipboardAnswer> changed(const XPropertyEvent& event, Clock::time_point now, std::size_t& taken) {
        if (!read->inParts || event.atom != property || event.state != PropertyNewValue) return std::nullopt;
        const std::size_t room = limit + 1 - read->text.size();
        Property part = readProperty(display, read->requestor, property, room);
        if (!part.read || part.type == None) return answerOf(ClipboardAnswerKind::Failed);
        if (part.count == 0) return text(read->partsType, std::move(read->text));
        if (part.format != 8) return answerOf(ClipboardAnswerKind::Failed);
        read->partsType = part.type;
        read->text += part.bytes;
        taken += part.bytes.size();
        if (part.after > 0 || read->text.size() > limit) return answerOf(ClipboardAnswerKind::TooLarge);
        read->deadline = now + Patience;
        XFlush(display);
        return std::nullopt;
    }

    std::optional<ClipboardAnswer> poll(Clock::time_point now) {
        std::size_t taken = 0;
        while (taken < MostBytesPerLook && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (!read) continue;
            std::optional<ClipboardAnswer> answer;
            if (event.type == SelectionNotify && event.xselection.requestor == read->requestor &&
                event.xselection.selection == clipboard)
                answer = answered(event.xselection, now);
            else if (event.type == PropertyNotify && event.xproperty.window == read->requestor)
                answer = changed(event.xproperty, now, taken);
            if (answer) return finish(std::move(*answer));
        }
        if (read && now >= read->deadline) return finish(answerOf(ClipboardAnswerKind::Failed));
        return std::nullopt;
    }
};

ClipboardReader::ClipboardReader(std::size_t limit) : limit_(limit) {}
ClipboardReader::~ClipboardReader() = default;
ClipboardReader::ClipboardReader(ClipboardReader&&) noexcept = default;
ClipboardReader& ClipboardReader::operator=(ClipboardReader&&) noexcept = default;

bool ClipboardReader::connect(const std::string& displayName) {
    connection_.reset();
    connectFailed_ = false;
    if (displayName.empty()) return true;
    Display* const display = XOpenDisplay(displayName.c_str());
    connectFailed_ = display == nullptr;
    if (display != nullptr) connection_ = std::make_unique<Connection>(display, limit_);
    return !connectFailed_;
}

void* ClipboardReader::display() const { return connection_ ? connection_->display : nullptr; }

bool ClipboardReader::reading() const { return ready_.has_value() || (connection_ && connection_->read.has_value()); }

void ClipboardReader::start(Clock::time_point now) {
    if (reading()) return;
    if (connection_)
        connection_->start(now);
    else
        ready_ = answerOf(connectFailed_ ? ClipboardAnswerKind::Failed : ClipboardAnswerKind::NoText);
}

std::optional<ClipboardAnswer> ClipboardReader::poll(Clock::time_point now) {
    if (ready_) return std::exchange(ready_, std::nullopt);
    if (!connection_) return std::nullopt;
    return connection_->poll(now);
}
