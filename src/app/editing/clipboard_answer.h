#pragma once

#include <cstddef>
#include <string>

// The answer of a read of the system clipboard, which Left Control with V asks the shell for: a plain
// record, without raylib, so that the shell's reader (which speaks to Xlib, whose names clash with
// raylib's) can make it.

// The most of the clipboard's text a read takes in; one byte more makes it too large. Far more than a
// block of any town holds.
constexpr std::size_t ClipboardTextLimit = std::size_t{64} << 20;

// How the read ended.
enum class ClipboardAnswerKind {
    Text,      // the clipboard's text, whole
    NoText,    // nobody holds the clipboard, or its holder offers no text
    Failed,    // the holder did not answer in time, or broke its answer off
    TooLarge,  // the text runs past ClipboardTextLimit
};

struct ClipboardAnswer {
    ClipboardAnswerKind kind = ClipboardAnswerKind::NoText;
    std::string text;  // with Text only

    bool operator==(const ClipboardAnswer&) const = default;
};
