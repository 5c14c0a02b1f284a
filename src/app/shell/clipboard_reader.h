#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/editing/clipboard_answer.h"

// Reads the system clipboard's text (the X selection CLIPBOARD) over an X connection of its own,
// without ever waiting for the program that holds it: the frame loop starts a read and looks once a
// frame for what came. SDL's own reading waits for the holder inside the frame, and when the holder
// never answers it takes the clipboard over with nothing in it; this reader never takes it over. Text
// is asked for as UTF8_STRING, then as STRING (Latin-1, made UTF-8); text handed over in parts
// (INCR, as long texts are) is taken whole, up to a limit (ClipboardTextLimit bytes). In
// clipboard_reader_raylib.cpp, the other file besides the window's hooks that speaks to Xlib.
class ClipboardReader {
public:
    using Clock = std::chrono::steady_clock;
    // How long the holder may take to answer, or to hand over the next part of a long text, before
    // the read fails.
    static constexpr std::chrono::milliseconds Patience{3000};

    // A text longer than limit bytes is too large.
    explicit ClipboardReader(std::size_t limit = ClipboardTextLimit);
    ~ClipboardReader();
    ClipboardReader(ClipboardReader&&) noexcept;
    ClipboardReader& operator=(ClipboardReader&&) noexcept;

    // Opens the reader's connection to the X display of that name (the window's). Without a name, as
    // for a window on another window system, there is no X clipboard to read: every read answers
    // NoText. False when a named display cannot be opened: every read then fails.
    bool connect(const std::string& displayName);
    // The connection, an Xlib Display* (for the window's hooks to watch); null without one.
    void* display() const;

    // Starts a read, unless one is under way.
    void start(Clock::time_point now);
    bool reading() const;
    // Takes in what came since the last look, without waiting, and gives the answer once the read has
    // ended: in the first look after that.
    std::optional<ClipboardAnswer> poll(Clock::time_point now);

private:
    struct Connection;
    std::size_t limit_;
    std::unique_ptr<Connection> connection_;
    bool connectFailed_ = false;
    std::optional<ClipboardAnswer> ready_;  // an answer known at once, for the next look
};
