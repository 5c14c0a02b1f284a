#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "world/world.h"

// A plain reading of a town's JSON, written to be obviously right rather than fast, on another JSON
// reader (nlohmann's DOM) than the program's (simdjson): the rules of docs/town-file.md spelt out one
// by one. Tests and the fuzzer compare the real reader against it.
namespace referenceJson {

using Json = nlohmann::json;

enum class Outcome { NotJson, NotATown, Unreadable, Read };

// The text as JSON, the first of a key given twice in one object kept (nlohmann keeps the last).
inline bool parse(std::string_view text, Json& document) {
    // JSON allows no NUL byte anywhere, and nlohmann's reader would take one for the end of the text.
    if (text.find('\0') != std::string_view::npos) return false;
    // The keys seen so far in the object whose keys come at each depth.
    std::vector<std::set<std::string>> seen;
    const Json::parser_callback_t firstKeys = [&](int depth, Json::parse_event_t event, Json& parsed) {
        const auto at = static_cast<std::size_t>(depth);
        if (event == Json::parse_event_t::object_start) {
            if (seen.size() < at + 2) seen.resize(at + 2);
            seen[at + 1].clear();
        }
        if (event == Json::parse_event_t::key) return seen[at].insert(parsed.get<std::string>()).second;
        return true;
    };
    document = Json::parse(text.begin(), text.end(), firstKeys, false);
    return !document.is_discarded();
}

// x, y and type: the number cut toward zero, in 32 bits.
inline bool whole(const Json& entry, const char* key, int32_t& out) {
    const auto member = entry.find(key);
    if (member == entry.end() || !member->is_number()) return false;
    double value = 0;
    if (member->is_number_integer() && !member->is_number_unsigned()) {
        const auto number = member->get<int64_t>();
        if (number < INT32_MIN || number > INT32_MAX) return false;
        out = static_cast<int32_t>(number);
        return true;
    }
    value = std::trunc(member->get<double>());
    if (!(value >= INT32_MIN && value <= INT32_MAX)) return false;
    out = static_cast<int32_t>(value);
    return true;
}

// A rotation: 0 when missing; the nearest float, neither infinite nor a number other than zero come
// out as zero; -0 as 0.
inline bool rotation(const Json& entry, float& out) {
    const auto member = entry.find("rotation");
    if (member == entry.end()) return out = 0, true;
    if (!member->is_number()) return false;
    const auto value = member->get<double>();
    const auto single = static_cast<float>(value);
    if (std::isinf(single) || (single == 0 && value != 0)) return false;
    out = single == 0 ? 0.0f : single;
    return true;
}

inline Outcome load(World& world, std::string_view text) {
    Json document;
    if (!parse(text, document)) return Outcome::NotJson;
    if (!document.is_object()) return Outcome::NotATown;
    const auto tiles = document.find("tiles"), buildings = document.find("buildings");
    const bool hasTiles = tiles != document.end(), hasBuildings = buildings != document.end();
    if ((hasTiles && !tiles->is_array()) || (hasBuildings && !buildings->is_array())) return Outcome::NotATown;
    if (!hasTiles && !hasBuildings && !document.empty()) return Outcome::NotATown;

    World result(world.rows(), world.cols());
    {
        World::Batch batch(result);
        if (hasTiles)
            for (const Json& entry : *tiles) {
                int32_t x = 0, y = 0, type = 0;
                float degrees = 0;
                if (!entry.is_object() || !whole(entry, "x", x) || !whole(entry, "y", y) || !whole(entry, "type", type) ||
                    !rotation(entry, degrees))
                    return Outcome::Unreadable;
                result.setCellRaw(x, y, static_cast<TileType>(type), degrees);
            }
        if (hasBuildings)
            for (const Json& entry : *buildings) {
                int32_t x = 0, y = 0, type = 0;
                if (!entry.is_object() || !whole(entry, "x", x) || !whole(entry, "y", y) || !whole(entry, "type", type))
                    return Outcome::Unreadable;
                result.placeBuilding(static_cast<BuildingType>(type), x, y);
            }
        result.assemblePieces();
        result.refreshConnections();
    }
    world = result;
    return Outcome::Read;
}

}  // namespace referenceJson
