#include "persistence/json_error.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using Json = nlohmann::json;

// Reads nothing but the first error: simdjson has already found the text broken, and nlohmann's
// reader is used for the one thing simdjson does not tell, where.
class FirstError : public nlohmann::json_sax<Json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) override {
        found = true;
        lastRead = position;
        message = error.what();
        return false;
    }

    bool found = false;
    std::size_t lastRead = 0;  // counted from 1: the last byte the reader took
    std::string message;       // nlohmann's: "... syntax error while parsing CONTEXT - WHAT"
};

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// nlohmann's message in a few words. Its form: "syntax error while parsing CONTEXT - unexpected
// TOKEN; expected TOKEN", or, where the token itself is broken, "... - PROBLEM; last read: 'TEXT'".
struct Reading {
    std::string what;
    enum class At { TokenStart, LastByte, End } at = At::TokenStart;
};
Reading readMessage(std::string_view message) {
    if (message.find("number overflow") != std::string_view::npos) return {"a number too large", Reading::At::TokenStart};
    const std::size_t syntax = message.find("syntax error ");
    if (syntax == std::string_view::npos) return {std::string(message), Reading::At::LastByte};
    message.remove_prefix(syntax);
    std::string_view context;
    if (const std::size_t parsing = message.find("while parsing "); parsing != std::string_view::npos) {
        context = message.substr(parsing + 14);
        context = context.substr(0, context.find(" - "));
    }
    const std::size_t dash = message.find(" - ");
    const std::string_view detail = dash == std::string_view::npos ? message : message.substr(dash + 3);

    if (detail.starts_with("unexpected end of input")) return {"unexpected end of the text", Reading::At::End};
    if (endsWith(detail, "expected end of input")) return {"more text after the end of the JSON", Reading::At::TokenStart};
    if (const std::size_t lastRead = detail.find("; last read:"); lastRead != std::string_view::npos) {
        // A token that is no JSON: the lexer's reason, without its advice on escapes.
        std::string_view problem = detail.substr(0, lastRead);
        problem = problem.substr(0, problem.find(" must be escaped"));
        return {std::string(problem), Reading::At::LastByte};
    }
    if (context == "array") return {"expected ',' or ']'", Reading::At::TokenStart};
    if (context == "object") return {"expected ',' or '}'", Reading::At::TokenStart};
    if (context == "object key") return {"expected a name in quotes", Reading::At::TokenStart};
    if (context == "object separator") return {"expected ':'", Reading::At::TokenStart};
    if (context == "value") return {"expected a value", Reading::At::TokenStart};
    return {std::string(detail), Reading::At::TokenStart};
}

bool isWordByte(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '+' ||
           c == '-';
}

// The first byte of the token whose last byte is at last: a string back to its opening quote (one
// not escaped by a backslash), a number or literal back over its characters, a sign of punctuation
// by itself.
std::size_t tokenStart(std::string_view text, std::size_t last) {
    if (last >= text.size()) return text.size();
    if (text[last] == '"') {
        for (std::size_t at = last; at-- > 0;) {
            if (text[at] != '"') continue;
            std::size_t slashes = 0;
            while (at > slashes && text[at - 1 - slashes] == '\\') ++slashes;
            if (slashes % 2 == 0) return at;
        }
        return last;
    }
    std::size_t start = last;
    while (start > 0 && isWordByte(text[last]) && isWordByte(text[start - 1])) --start;
    return start;
}

}  // namespace

TextPlace placeOf(std::string_view text, std::size_t pos) {
    pos = std::min(pos, text.size());
    TextPlace place;
    std::size_t lineStart = 0;
    for (std::size_t at = 0; at < pos; ++at)
        if (text[at] == '\n') ++place.line, lineStart = at + 1;
    // UTF-8 continuation bytes do not start a character.
    for (std::size_t at = lineStart; at < pos; ++at)
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) ++place.column;
    return place;
}

JsonError firstJsonError(std::string_view text) {
    // nlohmann's reader takes a NUL byte for the end of the text; JSON allows none anywhere.
    const std::size_t nul = text.find('\0');
    FirstError reader;
    Json::sax_parse(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(nul, text.size())), &reader);
    if (nul != std::string_view::npos && (!reader.found || reader.lastRead > nul))
        return {true, nul, "a NUL byte, which JSON does not allow"};
    if (!reader.found) return {};
    const Reading reading = readMessage(reader.message);
    const std::size_t last = std::min(reader.lastRead > 0 ? reader.lastRead - 1 : 0, text.size());
    // A token the end of the text cut short is a text that ends too soon, as a file cut short does.
    if (reading.at == Reading::At::End || last >= text.size()) return {true, text.size(), "unexpected end of the text"};
    if (reading.at == Reading::At::TokenStart) return {true, tokenStart(text, last), reading.what};
    return {true, last, reading.what};
}
