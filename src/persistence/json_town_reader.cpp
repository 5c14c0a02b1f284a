#include "persistence/json_town_reader.h"

#include <simdjson.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

static_assert(JsonPadding >= simdjson::SIMDJSON_PADDING);

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// simdjson's reason for text it does not take, for the rare text that nlohmann's reader takes as
// JSON all the same (numbers past 64 bits, nesting past simdjson's depth).
std::string whySimdjsonRefuses(simdjson::error_code error) {
    switch (error) {
    case simdjson::DEPTH_ERROR: return "it is nested too deeply to read";
    case simdjson::NUMBER_ERROR:
    case simdjson::NUMBER_OUT_OF_RANGE: return "it holds a number too large to read";
    case simdjson::CAPACITY: return "it is too large to read";
    case simdjson::MEMALLOC: return "there was not enough memory to read it";
    default: return simdjson::error_message(error);
    }
}

std::string whatItIs(element_type type) {
    switch (type) {
    case element_type::ARRAY: return "an array";
    case element_type::STRING: return "a string";
    case element_type::BOOL: return "true or false";
    case element_type::NULL_VALUE: return "null";
    default: return "a number";
    }
}

enum class NumberRead { Ok, Missing, NotANumber, OutOfRange };

// A whole number, cut toward zero, that fits in 32 bits.
NumberRead readWhole(element value, int32_t& out) {
    int64_t whole = 0;
    if (value.get_int64().get(whole) == simdjson::SUCCESS) {
        if (whole < INT32_MIN || whole > INT32_MAX) return NumberRead::OutOfRange;
        out = static_cast<int32_t>(whole);
        return NumberRead::Ok;
    }
    // A fraction, an exponent, or a whole number past int64 (an unsigned one).
    double number = 0.0;
    if (value.get_double().get(number) != simdjson::SUCCESS) return NumberRead::NotANumber;
    number = std::trunc(number);
    if (!(number >= INT32_MIN && number <= INT32_MAX)) return NumberRead::OutOfRange;
    out = static_cast<int32_t>(number);
    return NumberRead::Ok;
}

// A rotation: the number as the nearest 32-bit float. Too large for one, or not zero but rounding to
// zero, it is out of range, as the key reader's from_chars has it. -0 reads as 0 (simdjson reads the
// -0 the writer writes for a negative zero as the integer 0, so that is what every -0 gives).
NumberRead readRotation(element value, float& out) {
    double number = 0.0;
    if (value.get_double().get(number) != simdjson::SUCCESS) return NumberRead::NotANumber;
    // From half a step above the largest float on, a float rounds to infinity.
    constexpr double FloatEnd = 0x1.ffffffp127;
    if (!(std::fabs(number) < FloatEnd)) return NumberRead::OutOfRange;
    const auto rotation = static_cast<float>(number);
    if (rotation == 0.0f && number != 0.0) return NumberRead::OutOfRange;
    out = rotation == 0.0f ? 0.0f : rotation;
    return NumberRead::Ok;
}

// What came of reading each member of an entry; the first of a member given twice counts.
struct EntryReads {
    NumberRead x = NumberRead::Missing, y = NumberRead::Missing, type = NumberRead::Missing,
               rotation = NumberRead::Missing;
};

// Why an entry could not be read, by the first member of it that could not.
std::string whyNot(const EntryReads& reads) {
    const std::pair<NumberRead, const char*> members[] = {
        {reads.x, "x"}, {reads.y, "y"}, {reads.type, "type"}, {reads.rotation, "rotation"}};
    for (const auto& [read, name] : members) {
        const std::string quoted = std::string("\"") + name + "\"";
        if (read == NumberRead::Missing && quoted != "\"rotation\"") return "this entry has no " + quoted;
        if (read == NumberRead::NotANumber) return "the " + quoted + " of this entry is not a number";
        if (read == NumberRead::OutOfRange) return "the " + quoted + " of this entry is out of range";
    }
    return {};
}

// Reads one entry, a tile's with its rotation, in one pass over its members (this runs for every
// entry of a town); false, with the problem, when it cannot be read.
bool readEntry(element value, bool tile, TileEntry& entry, std::string& problem) {
    simdjson::dom::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS) return problem = "this entry is not an object", false;
    EntryReads reads;
    for (const simdjson::dom::key_value_pair field : object) {
        const std::string_view key = field.key;
        if (key == "x") {
            if (reads.x == NumberRead::Missing) reads.x = readWhole(field.value, entry.col);
        } else if (key == "y") {
            if (reads.y == NumberRead::Missing) reads.y = readWhole(field.value, entry.row);
        } else if (key == "type") {
            if (reads.type == NumberRead::Missing) reads.type = readWhole(field.value, entry.kind);
        } else if (tile && key == "rotation") {
            if (reads.rotation == NumberRead::Missing) reads.rotation = readRotation(field.value, entry.rotation);
        }
    }
    if (reads.x == NumberRead::Ok && reads.y == NumberRead::Ok && reads.type == NumberRead::Ok &&
        (reads.rotation == NumberRead::Ok || reads.rotation == NumberRead::Missing))
        return true;
    problem = whyNot(reads);
    return false;
}

bool readTile(element value, TileEntry& tile, std::string& problem) { return readEntry(value, true, tile, problem); }

bool readBuilding(element value, BuildingEntry& building, std::string& problem) {
    TileEntry entry;
    if (!readEntry(value, false, entry, problem)) return false;
    building.col = entry.col;
    building.row = entry.row;
    building.kind = entry.kind;
    return true;
}

void take(element value, element& member, bool& has) {
    if (has) return;
    member = value;
    has = true;
}

// The first "tiles" and "buildings" of a town's object.
struct TownLists {
    element tiles, buildings;
    bool hasTiles = false, hasBuildings = false;
};

// Whether the document is a town, with the problem saying why not.
bool findTownLists(element root, TownLists& lists, std::string& problem) {
    simdjson::dom::object object;
    if (root.get_object().get(object) != simdjson::SUCCESS) return problem = whatItIs(root.type()) + ", not an object", false;
    for (const simdjson::dom::key_value_pair field : object) {
        if (field.key == "tiles") take(field.value, lists.tiles, lists.hasTiles);
        if (field.key == "buildings") take(field.value, lists.buildings, lists.hasBuildings);
    }
    if (lists.hasTiles && !lists.tiles.is_array()) return problem = "\"tiles\" is not an array", false;
    if (lists.hasBuildings && !lists.buildings.is_array()) return problem = "\"buildings\" is not an array", false;
    if (!lists.hasTiles && !lists.hasBuildings && object.size() > 0) return problem = "no \"tiles\" or \"buildings\"", false;
    return true;
}

// Where each entry of the town's two lists starts. simdjson's DOM keeps no places; its On-Demand
// reader does, and walks the text (already checked whole) once more when a report asks for them.
struct EntryPlaces {
    std::vector<std::size_t> tiles, buildings;
};

EntryPlaces findEntryPlaces(std::string_view paddedText) {
    namespace ondemand = simdjson::ondemand;
    EntryPlaces places;
    ondemand::parser parser;
    ondemand::document document;
    ondemand::object root;
    if (parser.iterate(paddedText.data(), paddedText.size(), paddedText.size() + JsonPadding).get(document) ||
        document.get_object().get(root))
        return places;
    bool tilesSeen = false, buildingsSeen = false;
    for (auto field : root) {
        std::string_view key;
        if (field.unescaped_key().get(key)) break;
        std::vector<std::size_t>* list = nullptr;
        if (key == "tiles" && !tilesSeen) tilesSeen = true, list = &places.tiles;
        if (key == "buildings" && !buildingsSeen) buildingsSeen = true, list = &places.buildings;
        ondemand::array array;
        if (list == nullptr || field.value().get_array().get(array)) continue;
        for (auto item : array) {
            ondemand::value value;
            if (std::move(item).get(value)) break;
            list->push_back(static_cast<std::size_t>(value.raw_json_token().data() - paddedText.data()));
        }
    }
    return places;
}

// Every entry of one list, in order, each with its place when places were found.
template <typename Entry, typename Read>
bool readList(element list, const std::vector<std::size_t>& places, std::vector<Entry>& entries, Read read,
              ReadProblem& problem) {
    simdjson::dom::array array;
    if (list.get_array().get(array) != simdjson::SUCCESS) return true;
    entries.reserve(entries.size() + array.size());
    std::size_t index = 0;
    for (const element value : array) {
        Entry entry;
        entry.pos = index < places.size() ? places[index] : ReadProblem::NoPlace;
        ++index;
        if (!read(value, entry, problem.what)) {
            problem.pos = entry.pos;
            return false;
        }
        entries.push_back(entry);
    }
    return true;
}

element rootMember(element root, std::string_view key, bool& found) {
    simdjson::dom::object object;
    found = false;
    if (root.get_object().get(object) != simdjson::SUCCESS) return {};
    for (const simdjson::dom::key_value_pair field : object)
        if (field.key == key) return found = true, field.value;
    return {};
}

}  // namespace

JsonTown readJsonTown(std::string_view paddedText, bool findPlaces, TownEntries& entries, ReadProblem& problem) {
    simdjson::dom::parser parser;
    element root;
    if (const simdjson::error_code error = parser.parse(paddedText.data(), paddedText.size(), false).get(root)) {
        problem = {whySimdjsonRefuses(error), ReadProblem::NoPlace};
        return JsonTown::NotJson;
    }
    TownLists lists;
    if (!findTownLists(root, lists, problem.what)) {
        problem.pos = ReadProblem::NoPlace;
        return JsonTown::NotATown;
    }
    const EntryPlaces places = findPlaces ? findEntryPlaces(paddedText) : EntryPlaces{};
    if ((lists.hasTiles && !readList(lists.tiles, places.tiles, entries.tiles, readTile, problem)) ||
        (lists.hasBuildings && !readList(lists.buildings, places.buildings, entries.buildings, readBuilding, problem)))
        return JsonTown::Unreadable;
    return JsonTown::Read;
}

bool readJsonGridSize(std::string_view paddedText, int32_t& rows, int32_t& cols) {
    simdjson::dom::parser parser;
    element root;
    if (parser.parse(paddedText.data(), paddedText.size(), false).get(root)) return false;
    bool hasRows = false, hasCols = false;
    const element rowsValue = rootMember(root, "rows", hasRows), colsValue = rootMember(root, "cols", hasCols);
    int32_t readRows = 0, readCols = 0;
    if (!hasRows || !hasCols || readWhole(rowsValue, readRows) != NumberRead::Ok ||
        readWhole(colsValue, readCols) != NumberRead::Ok)
        return false;
    rows = readRows;
    cols = readCols;
    return true;
}
