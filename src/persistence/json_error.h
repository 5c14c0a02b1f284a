#pragma once

// Where text stops being JSON, and why, in a few words; defined in json_error.cpp.

#include <cstddef>
#include <string>
#include <string_view>

// A place in a text: its line, counted from 1, and its column, counted from 1 in characters (UTF-8
// sequences) from the start of the line.
struct TextPlace {
    std::size_t line = 1;
    std::size_t column = 1;
};
TextPlace placeOf(std::string_view text, std::size_t pos);

// The first error of text read as JSON (RFC 8259, with no byte order mark): where it is and why
// ("expected ',' or ']'", "invalid literal", "unexpected end of the text"). found is false when the
// text is valid JSON. Only the reading of text already known to be broken asks, so its speed is of
// little account.
struct JsonError {
    bool found = false;
    std::size_t pos = 0;  // the offending token's first byte; the end of the text when it ends too soon
    std::string what;
};
JsonError firstJsonError(std::string_view text);
