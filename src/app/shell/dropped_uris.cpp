#include "app/shell/dropped_uris.h"

#include <optional>

namespace {
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The scheme before the first ':', as RFC 3986 spells one; empty when there is none.
std::string_view schemeOf(std::string_view uri) {
    const std::size_t colon = uri.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isLetter(uri[0])) return {};
    for (const char c : uri.substr(0, colon))
        if (!isLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return {};
    return uri.substr(0, colon);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = lower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The path with its %XX escapes decoded; none when an escape is malformed.
std::optional<std::string> decoded(std::string_view path) {
    std::string bytes;
    bytes.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '%') {
            bytes += path[i];
            continue;
        }
        if (i + 2 >= path.size()) return std::nullopt;
        const int high = hexValue(path[i + 1]);
        const int low = hexValue(path[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return bytes;
}

// The local file a URI names, or why it names none.
struct Reading {
    std::string file;
    std::string why;
};

Reading readUri(std::string_view uri, std::string_view hostName) {
    const std::string_view scheme = schemeOf(uri);
    if (!sameLetters(scheme, "file")) return {{}, "is not a file"};
    std::string_view rest = uri.substr(scheme.size() + 1);
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !sameLetters(host, "localhost") && !(!hostName.empty() && sameLetters(host, hostName)))
            return {{}, "is a file on another computer"};
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
    }
    if (rest.empty() || rest.front() != '/') return {{}, "names no file by its full path"};
    // A '#' would begin a fragment, which no file has; a file name's own '#' comes as %23.
    if (rest.find('#') != std::string_view::npos) return {{}, "is not a well-formed file URI"};
    std::optional<std::string> path = decoded(rest);
    if (!path) return {{}, "is not a well-formed file URI"};
    if (path->find('\0') != std::string::npos) return {{}, "holds a NUL, which no file name can"};
    return {std::move(*path), {}};
}

std::string_view trimmed(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}
}  // namespace

DroppedUris readDroppedUris(std::string_view uriList, std::string_view hostName) {
    DroppedUris dropped;
    while (!uriList.empty()) {
        // Lines end in CR LF; a program that ends them in LF alone, or CR alone, is understood too.
        const std::size_t end = uriList.find_first_of("\r\n");
        const std::string_view line = trimmed(uriList.substr(0, end));
        uriList = end == std::string_view::npos ? std::string_view{} : uriList.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        Reading reading = readUri(line, hostName);
        if (reading.why.empty())
            dropped.files.push_back(std::move(reading.file));
        else
            dropped.refused.push_back(RefusedDrop{std::string(line), std::move(reading.why)});
    }
    return dropped;
}
