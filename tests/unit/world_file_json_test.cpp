// Town files read as JSON: any formatting of the same JSON gives the same town, entries mean what
// they meant to the first reader, an entry that cannot be read fails the load with its line, and what
// is no town is refused (read strictly, and leniently for text that is JSON) with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "persistence/world_file.h"
#include "support/grid_assertions.h"
#include "support/reference_json_reader.h"
#include "support/reference_world_reader.h"
#include "support/temp_folder.h"
#include "support/town_comparison.h"
#include "support/towns.h"
#include "world/world.h"

namespace {

// A 6 x 8 World with something in every layer, so that a load that should change nothing shows it.
World busyWorld() {
    World world(6, 8);
    // A turned road at the first square and a path at (7, 5), the 6 x 8 grid's last square, so a
    // load must clear both ends.
    world.placeTile(0, 0, TileType::Road, 90);
    world.placeTile(7, 5, TileType::Path, 0);
    world.placeBuilding(BuildingType::House, 4, 0);
    return world;
}

// A town of every kind of piece, turned, and every kind of building.
World exampleTown() {
    // The same 6 x 8 size as the busy World, so that loading it there puts it on the same grid.
    World town(6, 8);
    town.placeTile(0, 0, TileType::Path, 0);
    // A road covers 2 x 2 squares and a track corner 3 x 3; the reordered text in the first test
    // lists each of their squares.
    town.placeTile(1, 0, TileType::Road, 90);
    town.placeTile(3, 0, TileType::Track, 270);
    town.placeTile(0, 3, TileType::TrackCorner, 180);
    town.placeBuilding(BuildingType::RedHouse, 5, 0);
    town.placeBuilding(BuildingType::PizzaShop, 4, 3);
    return town;
}

// The town's file written in the ways JSON tools write it. Members are given as they are written.
struct Style {
    std::string indent;          // "" for everything on one line
    bool membersOnLines = true;  // each member of an entry on a line of its own (with an indent)
    bool sortedKeys = false;
    std::string colon = ": ";
    std::string lineEnd = "\n";
    bool byteOrderMark = false;
};

// Builds the town's JSON by hand from squaresOf and buildingsOf, laid out as the style asks: an
// object of rows, cols and lists of tile and building entries, one tile entry per square, with its
// rotation written as a whole number.
std::string formatted(const World& town, const Style& style) {
    struct Member {
        std::string key, value;
    };
    // Members go on lines only when asked and an indent is set; otherwise a space follows each
    // comma. The closing brace returns to the outer indent, so with an indent of two spaces an
    // entry's members sit six spaces in and its brace four.
    const auto object = [&](std::vector<Member> members, const std::string& outer, bool onLines) {
        if (style.sortedKeys)
            std::sort(members.begin(), members.end(), [](const Member& a, const Member& b) { return a.key < b.key; });
        const bool lines = onLines && !style.indent.empty();
        std::string text = "{";
        for (std::size_t i = 0; i < members.size(); ++i) {
            text += i > 0 ? "," : "";
            text += lines ? style.lineEnd + outer + style.indent : (i > 0 ? " " : "");
            text += "\"" + members[i].key + "\"" + style.colon + members[i].value;
        }
        return text + (lines ? style.lineEnd + outer : "") + "}";
    };
    // An empty list stays [] whatever the indent; items go one indent past the outer one.
    const auto array = [&](const std::vector<std::string>& items, const std::string& outer) {
        if (items.empty()) return std::string("[]");
        const bool lines = !style.indent.empty();
        std::string text = "[";
        // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) of a chain of string additions.
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0) text += ",";
            if (lines) text += style.lineEnd + outer + style.indent;
            text += items[i];
        }
        return text + (lines ? style.lineEnd + outer : "") + "]";
    };
    // Entries are list items, whose text starts two indents in, so that is the outer indent for
    // their own members.
    const std::string entryIndent = style.indent + style.indent;
    std::vector<std::string> tiles, buildings;
    for (const Square& s : squaresOf(town))
        tiles.push_back(object({{"x", std::to_string(s.x)},
                                {"y", std::to_string(s.y)},
                                {"type", std::to_string(s.type)},
                                {"rotation", std::to_string(static_cast<int>(s.rotation))}},
                               entryIndent, style.membersOnLines));
    for (const Placed& b : buildingsOf(town))
        buildings.push_back(object(
            {{"x", std::to_string(b.x)}, {"y", std::to_string(b.y)}, {"type", std::to_string(b.type)}}, entryIndent,
            style.membersOnLines));
    // The top object goes on lines whenever an indent is set, even with membersOnLines false, and
    // the text ends with one line end.
    const std::string text = object({{"rows", std::to_string(town.rows())},
                                     {"cols", std::to_string(town.cols())},
                                     {"tiles", array(tiles, style.indent)},
                                     {"buildings", array(buildings, style.indent)}},
                                    "", true) +
                             style.lineEnd;
    // The byte order mark, when asked for, goes before everything else.
    return (style.byteOrderMark ? "\xEF\xBB\xBF" : "") + text;
}

TEST(WorldFileJson, EveryFormattingOfTheSameJsonGivesTheSameTown) {
    const World town = exampleTown();
    struct Case {
        const char* name;
        std::string text;
    };
    // Each text is the same town written another way: indents of spaces or a tab, no white space,
    // a space before each colon, sorted keys, CR LF line ends and a leading byte order mark.
    const Case cases[] = {
        {"as the editor writes it", worldFileText(town)},
        {"pretty-printed, every member on a line (python3 -m json.tool)", formatted(town, {.indent = "    "})},
        {"sorted keys, two spaces (jq -S)", formatted(town, {.indent = "  ", .sortedKeys = true})},
        {"on one line, no white space", formatted(town, {.indent = "", .colon = ":"})},
        {"a space before each colon", formatted(town, {.indent = "\t", .membersOnLines = false, .colon = " : "})},
        {"CR LF line ends", formatted(town, {.indent = "  ", .lineEnd = "\r\n"})},
        {"a byte order mark", formatted(town, {.indent = "  ", .byteOrderMark = true})},
        {"the editor's text with CR LF and a byte order mark",
         "\xEF\xBB\xBF" + [&] {
             std::string text;
             // Each LF of the editor's text becomes CR LF, and the mark goes in front.
             for (const char c : worldFileText(town)) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return text;
         }()},
        {"the lists the other way round, members in another order",
         R"({"buildings": [{"type": 1, "y": 0, "x": 5}, {"y": 3, "type": 3, "x": 4}], "cols": 8,
             "tiles": [{"rotation": 0, "type": 1, "x": 0, "y": 0},
                       {"type": 2, "rotation": 90, "y": 0, "x": 1}, {"type": 2, "rotation": 90, "y": 0, "x": 2},
                       {"y": 0, "x": 3, "type": 3, "rotation": 270},
                       {"x": 1, "y": 1, "type": 2, "rotation": 90}, {"x": 2, "y": 1, "type": 2, "rotation": 90},
                       {"x": 0, "y": 3, "type": 4, "rotation": 180}, {"x": 1, "y": 3, "type": 4, "rotation": 180},
                       {"x": 2, "y": 3, "type": 4, "rotation": 180}, {"x": 0, "y": 4, "type": 4, "rotation": 180},
                       {"x": 1, "y": 4, "type": 4, "rotation": 180}, {"x": 2, "y": 4, "type": 4, "rotation": 180},
                       {"x": 0, "y": 5, "type": 4, "rotation": 180}, {"x": 1, "y": 5, "type": 4, "rotation": 180},
                       {"x": 2, "y": 5, "type": 4, "rotation": 180}], "rows": 6})"},
    };
    // The last text gives the lists in reverse order with members shuffled, and spells out each
    // piece as every square it covers, all with the piece's type and rotation: 1 + 4 + 1 + 9 = 15
    // tile entries for the four pieces.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const TownReading reading : {TownReading::Strict, TownReading::Lenient}) {
            // Each load starts from the busy World, so anything it kept would show as a
            // difference.
            World world = busyWorld();
            WorldFileReport report;
            ASSERT_TRUE(loadWorldFromText(world, c.text, &report, reading)) << c.text << "\n" << problemWithPlace(report);
            EXPECT_TRUE(sameWorld(world, town)) << c.text;
            // A whole text reads with no damaged line and drops nothing, in either reading.
            EXPECT_EQ(report.damagedLine, 0u);
            EXPECT_TRUE(report.dropped.empty());
        }
    }
}

TEST(WorldFileJson, EntriesMeanWhatTheyMeantToTheFirstReader) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Square> tiles;
        std::vector<Placed> buildings;
    };
    // Number members are cut toward zero: x 2.7 gives 2, type 3.5 gives 3 and x -0.5 gives 0,
    // while rotation stays a float and keeps 2.5. Of a member given twice only the first counts,
    // and a later copy is not checked even where it is a string or null. Entries off the grid are
    // dropped rather than failing the load.
    const Case cases[] = {
        {"the empty object is the empty town", "{}", {}, {}},
        {"empty lists", R"({"tiles": [], "buildings": []})", {}, {}},
        {"rows and cols do not change the grid: entries off it are dropped",
         R"({"rows": 100, "cols": 100, "tiles": [{"x": -1, "y": 0, "type": 1}, {"x": 8, "y": 0, "type": 1},
            {"x": 0, "y": 6, "type": 1}, {"x": 7, "y": 5, "type": 3}],
            "buildings": [{"x": 6, "y": 0, "type": 2}, {"x": -1, "y": 2, "type": 1}]})",
         {{7, 5, 3, 0}}, {}},
        {"the later tile wins, kind 0 empties",
         R"({"tiles": [{"x": 0, "y": 0, "type": 1}, {"x": 0, "y": 0, "type": 3, "rotation": 90},
            {"x": 1, "y": 0, "type": 1}, {"x": 1, "y": 0, "type": 0}]})",
         {{0, 0, 3, 90}}, {}},
        {"overlapping buildings: the earlier stays, the ones after are still read",
         R"({"buildings": [{"x": 0, "y": 0, "type": 1}, {"x": 2, "y": 1, "type": 2}, {"x": 3, "y": 0, "type": 3}]})",
         {}, {{0, 0, 1}, {3, 0, 3}}},
        {"kinds are passed on as read",
         R"({"tiles": [{"x": 0, "y": 0, "type": 9}, {"x": 1, "y": 0, "type": -2147483648}],
            "buildings": [{"x": 3, "y": 3, "type": 0}, {"x": 5, "y": 3, "type": 7}]})",
         {{0, 0, 9, 0}, {1, 0, INT32_MIN, 0}}, {{3, 3, 0}, {5, 3, 7}}},
        {"numbers cut at the point, toward zero; an exponent counts",
         R"({"tiles": [{"x": 2.7, "y": 1.9, "type": 3.5, "rotation": 2.5}, {"x": -0.5, "y": 0, "type": 1},
            {"x": 1e0, "y": 4E0, "type": 1}, {"x": 5, "y": 0.4e1, "type": 1}]})",
         {{0, 0, 1, 0}, {2, 1, 3, 2.5f}, {1, 4, 1, 0}, {5, 4, 1, 0}}, {}},
        {"rotation 0 when missing; number forms; -0 reads as 0",
         R"({"tiles": [{"x": 0, "y": 0, "type": 3}, {"x": 1, "y": 0, "type": 3, "rotation": 1.5e1},
            {"x": 2, "y": 0, "type": 3, "rotation": -0.5}, {"x": 3, "y": 0, "type": 3, "rotation": 1e-40},
            {"x": 4, "y": 0, "type": 3, "rotation": 3.4028235e38}, {"x": 5, "y": 0, "type": 3, "rotation": -0},
            {"x": 6, "y": 0, "type": 3, "rotation": -0.0}, {"x": 7, "y": 0, "type": 3, "rotation": 12.3457}]})",
         {{0, 0, 3, 0}, {1, 0, 3, 15}, {2, 0, 3, -0.5f}, {3, 0, 3, 1e-40f}, {4, 0, 3, 3.4028235e38f}, {5, 0, 3, 0},
          {6, 0, 3, 0}, {7, 0, 3, 12.3457f}},
         {}},
        {"the first of a member given twice counts",
         R"({"tiles": [{"x": 1, "x": 2, "y": 0, "y": 9, "type": 1, "type": "no", "rotation": 90, "rotation": null}],
             "tiles": "not read", "buildings": [{"x": 3, "y": 3, "type": 2}], "buildings": 7})",
         {{1, 0, 1, 90}}, {{3, 3, 2}}},
        {"other members, and a building's rotation, are not looked at",
         R"({"name": "harbour", "tiles": [{"x": 1, "y": 1, "type": 1, "note": [1, {"deep": null}]}],
             "buildings": [{"x": 3, "y": 3, "type": 2, "rotation": "none"}], "version": 2.5, "ok": true})",
         {{1, 1, 1, 0}}, {{3, 3, 2}}},
        {"keys written with escapes",
         R"({"til\u0065s": [{"\u0078": 1, "y": 1, "type": 1}]})", {{1, 1, 1, 0}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world = busyWorld();
        ASSERT_TRUE(loadWorldFromText(world, c.text, nullptr, TownReading::Strict));
        // squaresOf lists squares row by row, which is why (0, 0), written second, comes first in
        // the expected list.
        EXPECT_EQ(squaresOf(world), c.tiles);
        EXPECT_EQ(buildingsOf(world), c.buildings);
        // A rotation of -0 or -0.0 must be stored as +0, so every zero is checked for its sign
        // bit.
        for (const Square& s : squaresOf(world)) {
            if (s.rotation != 0) continue;
            EXPECT_FALSE(std::signbit(s.rotation)) << "-0 at (" << s.x << ", " << s.y << ")";
        }
        // gridIsConsistent must hold after every load.
        EXPECT_TRUE(gridIsConsistent(world));
    }
}

TEST(WorldFileJson, AnEntryThatCannotBeReadFailsTheLoadWithItsLine) {
    struct Case {
        std::string entry;  // written on line 3
        std::string problem;
    };
    // Only whole numbers within 32 bits are taken for x, y and type: 2147483648 and -2147483649
    // lie just outside. A rotation must fit a float: 1e39 is beyond the largest, 1e-50 is below
    // the smallest, while 1e-40, a subnormal, was kept in the test above.
    const Case cases[] = {
        {R"({"y": 0, "type": 1})", "this entry has no \"x\""},
        {R"({"x": 0, "type": 1})", "this entry has no \"y\""},
        {R"({"x": 0, "y": 0})", "this entry has no \"type\""},
        {R"({"x": "1", "y": 0, "type": 1})", "the \"x\" of this entry is not a number"},
        {R"({"x": 1, "y": null, "type": 1})", "the \"y\" of this entry is not a number"},
        {R"({"x": 1, "y": 0, "type": [1]})", "the \"type\" of this entry is not a number"},
        {R"({"x": 1, "y": 0, "type": 1, "rotation": "90"})", "the \"rotation\" of this entry is not a number"},
        {R"({"x": 2147483648, "y": 0, "type": 1})", "the \"x\" of this entry is out of range"},
        {R"({"x": 0, "y": -2147483649, "type": 1})", "the \"y\" of this entry is out of range"},
        {R"({"x": 0, "y": 0, "type": 1e10})", "the \"type\" of this entry is out of range"},
        {R"({"x": 0, "y": 0, "type": 18446744073709551615})", "the \"type\" of this entry is out of range"},
        {R"({"x": 1, "y": 0, "type": 1, "rotation": 1e39})", "the \"rotation\" of this entry is out of range"},
        {R"({"x": 1, "y": 0, "type": 1, "rotation": -1e39})", "the \"rotation\" of this entry is out of range"},
        {R"({"x": 1, "y": 0, "type": 1, "rotation": 1e-50})", "the \"rotation\" of this entry is out of range"},
        {R"([0, 0, 1])", "this entry is not an object"},
        {R"(7)", "this entry is not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Good entries first, and a building: the World must not keep them.
        const std::string text = "{\"tiles\": [{\"x\": 0, \"y\": 0, \"type\": 1},\n  {\"x\": 1, \"y\": 1, \"type\": 3},\n  " +
                                 c.entry + "\n], \"buildings\": [{\"x\": 3, \"y\": 2, \"type\": 2}]}";
        for (const TownReading reading : {TownReading::Strict, TownReading::Lenient}) {
            World world = busyWorld();
            WorldFileReport report;
            // Both readings fail alike: the lenient one does not save a town whose entry is JSON
            // but no tile.
            EXPECT_FALSE(loadWorldFromText(world, text, &report, reading));
            // The good entries before it and the building after it are not kept: the busy World is
            // left as it was.
            EXPECT_TRUE(sameWorld(world, busyWorld()));
            EXPECT_EQ(report.problem, c.problem);
            EXPECT_EQ(report.problemLine, 3u);
            EXPECT_EQ(problemWithPlace(report), "line 3: " + c.problem);
            EXPECT_FALSE(report.notATown) << "a town with an entry it cannot read";
        }
    }
}

TEST(WorldFileJson, BrokenJsonIsToldWithTheLineAndColumnOfItsFirstError) {
    struct Case {
        std::string text;
        std::size_t line, column;
        std::string problem;
    };
    // Lines and columns start at 1 and point at the first character that cannot be read, or one
    // past the end when the text stops: the cut-off text is 19 characters long, so column 20. The
    // quote of "cols" in the first text is column 12. Columns count characters, not bytes, so the
    // ï of naïve is one; the byte order mark takes no column, and CR LF ends one line.
    const Case cases[] = {
        {"{\"rows\": 4 \"cols\": 5}", 1, 12, "expected ',' or '}'"},
        {"{\n  \"tiles\": [\n    {\"x\": 0, \"y\": 0, \"type\": 1}\n    {\"x\": 1, \"y\": 0, \"type\": 1}\n  ]\n}\n", 4,
         5, "expected ',' or ']'"},
        {"{\"tiles\": [{\"x\": 0, \"y\": 0, \"type\": 1},\n]}", 2, 1, "expected a value"},
        {"{\"tiles\": [], }", 1, 15, "expected a name in quotes"},
        {"{\"tiles\" []}", 1, 10, "expected ':'"},
        {"{\"tiles\": [tru]}", 1, 15, "invalid literal"},
        {"{\"tiles\": [1.]}", 1, 14, "invalid number; expected digit after '.'"},
        {"{\"tiles\": [\"a\nb\"]}", 1, 14, "invalid string: control character U+000A (LF)"},
        {"{\"tiles\": [1e999]}", 1, 12, "a number too large"},
        {"{} {}", 1, 4, "more text after the end of the JSON"},
        {"{\"tiles\": [\n", 2, 1, "unexpected end of the text"},
        {"{\"tiles\": [\"cut sho", 1, 20, "unexpected end of the text"},
        {"{\r\n  \"naïve\": 1 \"x\"\r\n}", 2, 14, "expected ',' or '}'"},
        {"\xEF\xBB\xBF{\"a\" 1}", 1, 6, "expected ':'"},
        {"'single quotes'", 1, 1, "invalid literal"},
        {std::string("{\"tiles\": []}\0", 14), 1, 14, "a NUL byte, which JSON does not allow"},
        {std::string("{\"a\": \"x\0y\"}", 12), 1, 9, "a NUL byte, which JSON does not allow"},
        {std::string("{\"a\" 1\0}", 9), 1, 6, "expected ':'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        World world = busyWorld();
        WorldFileReport report;
        // With two errors the first is told: in the last text the missing ':' at column 6 comes
        // before the NUL.
        EXPECT_FALSE(loadWorldFromText(world, c.text, &report, TownReading::Strict));
        // A text that is not JSON leaves the World as it was and counts as no town.
        EXPECT_TRUE(sameWorld(world, busyWorld()));
        EXPECT_TRUE(report.notATown);
        EXPECT_EQ(report.problem, c.problem);
        EXPECT_EQ(report.problemLine, c.line);
        EXPECT_EQ(report.problemColumn, c.column);
        EXPECT_EQ(problemWithPlace(report), "line " + std::to_string(c.line) + ", column " + std::to_string(c.column) +
                                                ": " + c.problem);
    }
}

// JSON texts near a town's shape: members missing, doubled, of other kinds, nested, in any order.
std::string randomJson(std::mt19937& random) {
    const auto pick = [&](std::initializer_list<const char*> options) {
        return std::string(options.begin()[random() % options.size()]);
    };
    // Mostly small whole numbers from -1 to 8; three times in 40 a number in another form or at
    // the edge of 32 bits, and once in 40 a value that is no number or is out of range.
    const auto number = [&]() -> std::string {
        switch (random() % 40) {
        case 0:
        case 1:
        case 2: return pick({"2.7", "-0", "-0.0", "1e3", "2147483647", "-2147483648", "2147483648", "0.5e1", "-1.5"});
        case 3: return pick({"\"3\"", "null", "true", "[1]", "{}", "1e39", "1e-50", "18446744073709551615", "1e-400"});
        default: return std::to_string(static_cast<int>(random() % 10) - 1);
        }
    };
    // An entry is, one time in 40, no object at all; each of its four members is left out one time
    // in 40, one of them is given twice one time in 8, an unread member is added one time in 8,
    // and the order is shuffled.
    const auto entry = [&] {
        if (random() % 40 == 0) return pick({"7", "[]", "null", "\"entry\""});
        std::vector<std::string> members;
        for (const char* key : {"x", "y", "type", "rotation"})
            if (random() % 40 != 0) members.push_back("\"" + std::string(key) + "\": " + number());
        if (random() % 8 == 0) members.push_back("\"" + pick({"x", "y", "type", "rotation"}) + "\": " + number());
        if (random() % 8 == 0) members.push_back("\"note\": " + pick({"[1, {\"a\": null}]", "\"hi\"", "false"}));
        std::shuffle(members.begin(), members.end(), random);
        std::string text = "{";
        for (std::size_t i = 0; i < members.size(); ++i) text += (i > 0 ? ", " : "") + members[i];
        return text + "}";
    };
    // One list in 30 is no list; the rest hold 0 to 11 entries, each after the first on a new
    // line.
    const auto list = [&] {
        if (random() % 30 == 0) return pick({"5", "{}", "null"});
        std::string text = "[";
        for (int i = static_cast<int>(random() % 12); i > 0; --i) text += entry() + (i > 1 ? ",\n" : "");
        return text + "]";
    };
    // One text in 40 is JSON but no object; otherwise each list is there three times in four, a
    // list is given twice one time in 6, and rows and cols come half the time.
    if (random() % 40 == 0) return pick({"[]", "42", "\"town\"", "null"});
    std::vector<std::string> members;
    if (random() % 4 != 0) members.push_back("\"tiles\": " + list());
    if (random() % 4 != 0) members.push_back("\"buildings\": " + list());
    if (random() % 6 == 0) members.push_back("\"" + pick({"tiles", "buildings"}) + "\": " + list());
    if (random() % 2 == 0) members.push_back("\"rows\": 6, \"cols\": 8");
    std::shuffle(members.begin(), members.end(), random);
    std::string text = "{";
    for (std::size_t i = 0; i < members.size(); ++i) text += (i > 0 ? ",\n" : "") + members[i];
    return text + "}";
}

TEST(WorldFileJson, AgreesWithAPlainReadingOfTheJsonOnRandomTexts) {
    // A fixed seed, so each run checks the same 3000 texts.
    std::mt19937 random(7);
    int loaded = 0, notATown = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::string text = randomJson(random);
        World world = busyWorld(), model = busyWorld();
        WorldFileReport report;
        const bool ok = loadWorldFromText(world, text, &report, TownReading::Strict);
        // The reference reader loads the same text into its own copy of the busy World; every
        // generated text is JSON, so it must not answer NotJson.
        const referenceJson::Outcome expected = referenceJson::load(model, text);
        ASSERT_NE(expected, referenceJson::Outcome::NotJson) << text;
        ASSERT_EQ(ok, expected == referenceJson::Outcome::Read) << text << "\n" << report.problem;
        ASSERT_EQ(report.notATown, expected == referenceJson::Outcome::NotATown) << text;
        // A refused text of either kind must leave the World exactly as the busy one it started
        // as.
        ASSERT_TRUE(sameWorld(world, ok ? model : busyWorld())) << text;
        loaded += ok;
        notATown += report.notATown;
    }
    // Every outcome must be well represented for the comparison to mean something.
    EXPECT_GT(loaded, 300);
    EXPECT_GT(notATown, 100);
    // The rest are texts that are towns but hold an entry that cannot be read.
    EXPECT_GT(3000 - loaded - notATown, 300);
}

// The issue's table, at the level of the world file: each file, read strictly and leniently, from
// disk into a World that already holds a town.
TEST(WorldFileJson, WhatIsNoTownIsRefusedAndBrokenTextIsReadLenientlyOnlyWhenAskedFor) {
    const World town = exampleTown();
    const std::string own = worldFileText(town);
    // Cut in the middle of the fourth tile entry, on line 8: the first three entries are whole.
    const std::string truncated = own.substr(0, own.find("{\"x\": 3"));
    // The three squares the lenient reading keeps, a path and the first two squares of the turned
    // road, set square by square and then assembled into pieces.
    World firstThree(6, 8);
    firstThree.setCellRaw(0, 0, TileType::Path, 0);
    firstThree.setCellRaw(1, 0, TileType::Road, 90);
    firstThree.setCellRaw(2, 0, TileType::Road, 90);
    firstThree.assemblePieces();
    firstThree.refreshConnections();
    const World empty(6, 8);

    struct Reading {
        bool loads;
        std::string problem;  // refused: why; loaded: ""
        std::size_t line = 0, column = 0;
        const World* gives = nullptr;  // loaded: the town it gives
        std::size_t damagedLine = 0;
    };
    struct Case {
        const char* name;
        std::string bytes;
        Reading strict, lenient;
    };
    // A file of the town itself loads the same in both readings, with no damaged line.
    const Reading ownTown{true, "", 0, 0, &town};
    const Case cases[] = {
        {"the editor's own", own, ownTown, ownTown},
        {"pretty-printed", formatted(town, {.indent = "    "}), ownTown, ownTown},
        {"sorted keys", formatted(town, {.indent = "  ", .sortedKeys = true}), ownTown, ownTown},
        {"CR LF and a byte order mark", formatted(town, {.indent = "  ", .lineEnd = "\r\n", .byteOrderMark = true}),
         ownTown, ownTown},
        {"truncated", truncated, {false, "unexpected end of the text", 8, 5},
         {true, "", 0, 0, &firstThree, 8}},
        {"[]", "[]\n", {false, "an array, not an object"}, {false, "an array, not an object"}},
        {"{}", "{}\n", {true, "", 0, 0, &empty}, {true, "", 0, 0, &empty}},
        {"a package.json", "{\n  \"name\": \"brindlewick\",\n  \"version\": \"0.1.0\",\n  \"dependencies\": {}\n}\n",
         {false, "no \"tiles\" or \"buildings\""}, {false, "no \"tiles\" or \"buildings\""}},
        {"a number", "42\n", {false, "a number, not an object"}, {false, "a number, not an object"}},
        {"an empty file", "", {false, "it is empty"}, {true, "", 0, 0, &empty, 1}},
        {"binary bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\x01\x02", 18), {false, "invalid literal", 1, 1},
         {true, "", 0, 0, &empty, 1}},
    };
    // Each case is written to the same file in a temporary folder and loaded from disk.
    TempFolder folder;
    const std::string path = folder / "town.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path, c.bytes);
        for (const auto& [reading, expected] : {std::pair{TownReading::Strict, c.strict}, std::pair{TownReading::Lenient, c.lenient}}) {
            SCOPED_TRACE(reading == TownReading::Strict ? "strict" : "lenient");
            World world = busyWorld();
            WorldFileReport report;
            EXPECT_EQ(loadWorld(world, path, &report, reading), expected.loads) << report.problem;
            EXPECT_EQ(report.problem, expected.problem);
            // A load leaves no problem and gives the expected town; a refusal leaves the busy
            // World untouched and marks no town, with line and column 0 where none is told.
            if (expected.loads) {
                EXPECT_TRUE(sameWorld(world, *expected.gives));
                EXPECT_EQ(report.damagedLine, expected.damagedLine);
                continue;
            }
            EXPECT_TRUE(sameWorld(world, busyWorld())) << "a refused file changed the World";
            EXPECT_TRUE(report.notATown);
            EXPECT_EQ(report.problemLine, expected.line);
            EXPECT_EQ(report.problemColumn, expected.column);
        }
    }
}

// The files the writer writes, from towns of every kind: read as JSON they give exactly what the key
// reader (the plain reading of the first reader) gives, and the report of a load into a smaller grid
// names the same entries on the same lines.
TEST(WorldFileJson, ReadsEveryFileTheWriterWritesAsTheKeyReaderDoes) {
    std::vector<World> towns;
    towns.push_back(World(6, 8));
    towns.push_back(exampleTown());
    {
        World everyKind(12, 16);
        int32_t col = 0;
        // Every tile kind in every turn, laid out left to right in bands three squares deep: col
        // counts footprints, so x is col % 16 and y is col / 16 * 3.
        for (const TileType kind : {TileType::Path, TileType::Road, TileType::Track, TileType::TrackCorner})
            for (const float rotation : {0.0f, 90.0f, 180.0f, 270.0f}) {
                everyKind.placeTile(col % 16, col / 16 * 3, kind, rotation);
                col += tileFootprint(kind);
            }
        for (const BuildingType kind : {BuildingType::RedHouse, BuildingType::House, BuildingType::PizzaShop})
            everyKind.placeBuilding(kind, 3 * static_cast<int32_t>(kind), 8);
        towns.push_back(everyKind);
    }
    towns.push_back(makeFullTown(45, 80));
    towns.push_back(makeStreetTown(45, 80));
    towns.push_back(makeLivingTown(45, 80));
    // Twelve random towns of 5 + seed * 7 % 30 rows by 5 + seed * 11 % 40 columns, seed 1 giving
    // 12 x 16, with kinds and rotations beyond the named ones: unknown tile and building kinds,
    // fractions, -0 and very large turns.
    for (unsigned seed = 1; seed <= 12; ++seed)
        towns.push_back(makeRandomTown(
            5 + static_cast<int32_t>(seed * 7 % 30), 5 + static_cast<int32_t>(seed * 11 % 40),
            RandomTown{.seed = seed,
                       .pieces = 300,
                       .buildings = 40,
                       .kinds = {TileType::Path, TileType::Road, TileType::Track, TileType::TrackCorner, TileType::Empty,
                                 static_cast<TileType>(7), static_cast<TileType>(-3)},
                       .rotations = {0, 90, 180, 270, 45.5f, -12.25f, 1e-3f, 2.5e7f, -0.0f},
                       .buildingKinds = {BuildingType::RedHouse, BuildingType::House, BuildingType::PizzaShop,
                                         static_cast<BuildingType>(6)}}));
    for (std::size_t i = 0; i < towns.size(); ++i) {
        SCOPED_TRACE("town " + std::to_string(i));
        const World& town = towns[i];
        // Each town's own file, read both as JSON and by the reference key reader, must give the
        // town back exactly.
        const std::string text = worldFileText(town);
        World asJson(town.rows(), town.cols()), asKeys(town.rows(), town.cols());
        ASSERT_TRUE(loadWorldFromText(asJson, text, nullptr, TownReading::Strict));
        ASSERT_TRUE(reference::load(asKeys, text));
        EXPECT_TRUE(sameWorld(asJson, asKeys));
        EXPECT_TRUE(sameWorld(asJson, town));

        // Into a smaller grid, with a report: the same entries dropped, for the same reasons, on the
        // same lines, as when the same text with its JSON broken at the end is read by its keys.
        World smallJson(town.rows() / 2 + 1, town.cols() / 2 + 1), smallKeys = smallJson;
        WorldFileReport jsonReport, keyReport;
        ASSERT_TRUE(loadWorldFromText(smallJson, text, &jsonReport, TownReading::Strict));
        // A damaged line above 0 shows that the lenient reading took the text with ] appended as
        // broken rather than as JSON.
        ASSERT_TRUE(loadWorldFromText(smallKeys, text + "]", &keyReport, TownReading::Lenient));
        EXPECT_GT(keyReport.damagedLine, 0u);
        EXPECT_TRUE(sameWorld(smallJson, smallKeys));
        ASSERT_EQ(jsonReport.dropped.size(), keyReport.dropped.size());
        // Each dropped entry must match in order, in its line, in what it was and in why it went.
        for (std::size_t e = 0; e < jsonReport.dropped.size(); ++e) {
            EXPECT_EQ(jsonReport.dropped[e].line, keyReport.dropped[e].line);
            EXPECT_EQ(jsonReport.dropped[e].what, keyReport.dropped[e].what);
            EXPECT_EQ(jsonReport.dropped[e].why, keyReport.dropped[e].why);
        }
    }
}

}  // namespace
