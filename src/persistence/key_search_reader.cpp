#include "persistence/key_search_reader.h"

#include <charconv>
#include <cstring>

namespace {

constexpr std::size_t NotFound = std::string_view::npos;

// The first occurrence of a key at or after a position. The answer is remembered: it stays the
// answer for every later position up to the occurrence itself, so entries that lack a key, or whose
// key lies far ahead, do not scan the same text again and a whole file is read in linear time.
class KeySearch {
public:
    // anchor: the index of a character of the key that is rare in world files; it is looked for first.
    KeySearch(std::string_view text, std::string_view key, std::size_t anchor)
        : text_(text), key_(key), anchor_(anchor) {}

    std::size_t next(std::size_t pos) {
        if (!searched_ || pos < from_ || pos > at_) {
            from_ = pos;
            at_ = find(pos);
            searched_ = true;
        }
        return at_;
    }

private:
    std::size_t find(std::size_t pos) const {
        if (pos > text_.size() || text_.size() - pos < key_.size()) return NotFound;
        const char* const begin = text_.data();
        // Where the anchor character of a key starting at the last possible position would lie, plus one.
        const char* const stop = begin + (text_.size() - key_.size()) + anchor_ + 1;
        const char* at = begin + pos + anchor_;
        while (at < stop) {
            const void* hit = std::memchr(at, key_[anchor_], static_cast<std::size_t>(stop - at));
            if (hit == nullptr) return NotFound;
            const char* const start = static_cast<const char*>(hit) - anchor_;
            if (std::memcmp(start, key_.data(), key_.size()) == 0) return static_cast<std::size_t>(start - begin);
            at = static_cast<const char*>(hit) + 1;
        }
        return NotFound;
    }

    std::string_view text_;
    std::string_view key_;
    std::size_t anchor_;
    bool searched_ = false;
    std::size_t from_ = 0;
    std::size_t at_ = NotFound;
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

const char* skipSpace(const char* at, const char* end) {
    while (at < end && isSpace(*at)) ++at;
    return at;
}

// The integer after a key: white space, an optional sign, digits; whatever follows is not looked at
// (so 2.7 reads as 2). It must fit in 32 bits.
bool readInt(std::string_view text, std::size_t pos, int32_t& value) {
    const char* const end = text.data() + text.size();
    const char* at = skipSpace(text.data() + pos, end);
    // from_chars takes a minus sign but no plus sign; after a plus only digits may follow.
    if (at < end && *at == '+') {
        ++at;
        if (at == end || !isDigit(*at)) return false;
    }
    return std::from_chars(at, end, value).ec == std::errc{};
}

// The decimal number after "rotation": white space, an optional sign, digits with an optional point
// and fraction (one digit at least), an optional exponent. It must fit in a 32-bit float (from_chars
// refuses values too large for one, and non-zero values that would come out as zero); -0 is 0.
bool readRotation(std::string_view text, std::size_t pos, float& value) {
    const char* const end = text.data() + text.size();
    const char* at = skipSpace(text.data() + pos, end);
    bool negative = false;
    if (at < end && (*at == '+' || *at == '-')) {
        negative = *at == '-';
        ++at;
    }
    const char* const number = at;
    std::size_t digits = 0;
    while (at < end && isDigit(*at)) ++at, ++digits;
    if (at < end && *at == '.') {
        ++at;
        while (at < end && isDigit(*at)) ++at, ++digits;
    }
    if (digits == 0) return false;
    if (at < end && (*at == 'e' || *at == 'E')) {
        const char* exponent = at + 1;
        if (exponent < end && (*exponent == '+' || *exponent == '-')) ++exponent;
        if (exponent < end && isDigit(*exponent)) {
            while (exponent < end && isDigit(*exponent)) ++exponent;
            at = exponent;
        }
    }
    float magnitude = 0.0f;
    const auto result = std::from_chars(number, at, magnitude, std::chars_format::general);
    if (result.ec != std::errc{} || result.ptr != at) return false;
    // -0 reads as 0, as the JSON reader has it, so that a town read either way saves the same text.
    value = negative && magnitude != 0.0f ? -magnitude : magnitude;
    return true;
}

// The number after a key, read once however many entries find that key (when theirs is missing).
template <typename Number>
class NumberAfterKey {
public:
    using Reader = bool (*)(std::string_view, std::size_t, Number&);
    NumberAfterKey(std::string_view text, std::string_view key, std::size_t anchor, Reader read)
        : keys_(text, key, anchor), text_(text), keyLength_(key.size()), read_(read) {}

    // The key at or after pos; NotFound when there is none.
    std::size_t keyAfter(std::size_t pos) { return keys_.next(pos); }

    // The number after the key found at key.
    bool readAt(std::size_t key, Number& value) {
        if (key == NotFound) return false;
        if (key != lastKey_) {
            lastKey_ = key;
            lastOk_ = read_(text_, key + keyLength_, lastValue_);
        }
        value = lastValue_;
        return lastOk_;
    }

private:
    KeySearch keys_;
    std::string_view text_;
    std::size_t keyLength_;
    Reader read_;
    std::size_t lastKey_ = NotFound;
    bool lastOk_ = false;
    Number lastValue_{};
};

// The reading of one text: where its lists are, and the searches for the keys of its entries.
class KeyReader {
public:
    explicit KeyReader(std::string_view text)
        : text_(text),
          tileKey_(KeySearch(text, "\"tiles\":", 3).next(0)),
          buildingKey_(KeySearch(text, "\"buildings\":", 1).next(0)),
          tileRangeEnd_(buildingKey_ != NotFound ? buildingKey_ : text.size()) {}

    // Tile entries: from the tile key up to the building key (or the end).
    bool readTiles(TownEntries& entries, ReadProblem& problem) {
        if (tileKey_ == NotFound) return true;
        for (std::size_t pos = tileKey_;;) {
            const std::size_t entry = entries_.next(pos);
            if (entry == NotFound || entry >= tileRangeEnd_) return true;
            int32_t col = 0, row = 0, kind = 0;
            float rotation = 0.0f;
            if (!readEntry(entry, col, row, kind, problem) || !readEntryRotation(entry, rotation, problem)) return false;
            entries.tiles.push_back({entry, col, row, kind, rotation});
            pos = entry + 1;
        }
    }

    // Building entries: from the building key to the end of the text.
    bool readBuildings(TownEntries& entries, ReadProblem& problem) {
        if (buildingKey_ == NotFound) return true;
        for (std::size_t pos = buildingKey_;;) {
            const std::size_t entry = entries_.next(pos);
            if (entry == NotFound) return true;
            int32_t col = 0, row = 0, kind = 0;
            if (!readEntry(entry, col, row, kind, problem)) return false;
            entries.buildings.push_back({entry, col, row, kind});
            pos = entry + 1;
        }
    }

    // Entries before both lists, or before the tiles when the buildings come first, are never read.
    void findUnread(std::vector<std::size_t>& unread) const {
        for (std::size_t entry = text_.find("{\"x\":"); entry != NotFound; entry = text_.find("{\"x\":", entry + 1)) {
            const bool tile = tileKey_ != NotFound && entry >= tileKey_ && entry < tileRangeEnd_;
            const bool building = buildingKey_ != NotFound && entry >= buildingKey_;
            if (!tile && !building) unread.push_back(entry);
        }
    }

private:
    // Column, row and kind of the entry that starts at entry; y and type may come in any order.
    bool readEntry(std::size_t entry, int32_t& col, int32_t& row, int32_t& kind, ReadProblem& problem) {
        problem.pos = entry;
        if (!readInt(text_, entry + 5, col)) return fail(problem, "the \"x\" of this entry cannot be read");
        if (!rows_.readAt(rows_.keyAfter(entry), row))
            return fail(problem, "this entry has no \"y\" after it that can be read");
        if (!kinds_.readAt(kinds_.keyAfter(entry), kind))
            return fail(problem, "this entry has no \"type\" after it that can be read");
        return true;
    }

    // The rotation of a tile entry: 0 unless its "rotation" comes before the entry's first "}".
    bool readEntryRotation(std::size_t entry, float& rotation, ReadProblem& problem) {
        const std::size_t key = rotations_.keyAfter(entry);
        if (key >= entryEnds_.next(entry)) return true;
        if (!rotations_.readAt(key, rotation)) return fail(problem, "the \"rotation\" of this entry cannot be read");
        return true;
    }

    static bool fail(ReadProblem& problem, const char* what) {
        problem.what = what;
        return false;
    }

    std::string_view text_;
    std::size_t tileKey_;
    std::size_t buildingKey_;
    std::size_t tileRangeEnd_;
    KeySearch entries_{text_, "{\"x\":", 0};
    KeySearch entryEnds_{text_, "}", 0};
    NumberAfterKey<int32_t> rows_{text_, "\"y\":", 1, readInt};
    NumberAfterKey<int32_t> kinds_{text_, "\"type\":", 3, readInt};
    NumberAfterKey<float> rotations_{text_, "\"rotation\":", 1, readRotation};
};

}  // namespace

bool readEntriesByKeys(std::string_view text, TownEntries& entries, ReadProblem& problem, bool findUnread) {
    KeyReader reader(text);
    if (!reader.readTiles(entries, problem) || !reader.readBuildings(entries, problem)) return false;
    if (findUnread) reader.findUnread(entries.unread);
    return true;
}
