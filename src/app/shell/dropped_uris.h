#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/editing/frame_input.h"

// What a drop on the window named, read from the URI list that the dropping program handed over
// (text/uri-list: one URI a line, lines ending in CR LF, lines starting with '#' left out).
struct DroppedUris {
    std::vector<std::string> files;  // local file names, in the order given
    std::vector<RefusedDrop> refused;
};

// Reads the list. A file URI names a local file as RFC 8089 has it: file:///path,
// file://localhost/path (or this computer's own name, hostName) or file:/path, with %XX escapes
// decoded. Refused, with why: any other scheme, a file on another computer, a URI without an absolute
// path (file:a.json), a malformed escape or a '#', and a name holding a NUL, which no file can have.
DroppedUris readDroppedUris(std::string_view uriList, std::string_view hostName);
