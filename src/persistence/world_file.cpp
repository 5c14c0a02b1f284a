#include "persistence/world_file.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

#include "persistence/json_error.h"
#include "persistence/json_town_reader.h"
#include "persistence/key_search_reader.h"
#include "persistence/safe_file.h"
#include "persistence/town_entries.h"
#include "persistence/world_file_writer.h"
#include "world/world.h"

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// A UTF-8 byte order mark, which some editors put first, is no part of the JSON.
std::string_view withoutByteOrderMark(std::string_view text) {
    if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
    return text;
}

bool onlySpace(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// A copy of text with the spare bytes after it that the JSON reader needs.
class PaddedCopy {
public:
    explicit PaddedCopy(std::string_view text)
        : storage_(std::make_unique_for_overwrite<char[]>(text.size() + JsonPadding)), size_(text.size()) {
        std::copy(text.begin(), text.end(), storage_.get());
        std::fill_n(storage_.get() + size_, JsonPadding, '\0');
    }
    std::string_view text() const { return {storage_.get(), size_}; }

private:
    std::unique_ptr<char[]> storage_;
    std::size_t size_;
};

// How a load's reading went, with the problem and its place as an offset into the text.
struct Outcome {
    bool loaded = false;
    ReadProblem problem;
    bool notATown = false;
    bool placeHasColumn = false;           // a JSON error: its column is worth telling
    std::optional<std::size_t> damagedAt;  // a lenient load of broken JSON: where it breaks
};

Outcome loaded(std::optional<std::size_t> damagedAt = {}) { return {true, {}, false, false, damagedAt}; }
Outcome failed(ReadProblem problem, bool notATown = false, bool placeHasColumn = false) {
    return {false, std::move(problem), notATown, placeHasColumn, {}};
}

// Text that is not JSON: refused when read strictly; else read by its keys, where it breaks noted.
Outcome readBrokenJson(std::string_view text, TownEntries& entries, TownReading reading, bool findUnread,
                       const ReadProblem& simdjsonsReason) {
    if (reading == TownReading::Strict && onlySpace(text)) return failed({"it is empty", ReadProblem::NoPlace}, true);
    const JsonError error = firstJsonError(text);
    // Valid JSON all the same, which simdjson cannot take (nesting too deep).
    if (!error.found) return failed(simdjsonsReason);
    if (reading == TownReading::Strict) return failed({error.what, error.pos}, true, true);
    entries = TownEntries{};
    ReadProblem problem;
    if (!readEntriesByKeys(text, entries, problem, findUnread)) return failed(problem);
    return loaded(error.pos);
}

// Lists the text's entries: as JSON, or, for broken JSON read leniently, by their keys.
Outcome readEntries(std::string_view paddedText, TownEntries& entries, TownReading reading, bool forReport) {
    ReadProblem problem;
    switch (readJsonTown(paddedText, forReport, entries, problem)) {
    case JsonTown::Read: return loaded();
    case JsonTown::NotATown: return failed(problem, true);
    case JsonTown::Unreadable: return failed(problem);
    case JsonTown::NotJson: break;
    }
    return readBrokenJson(paddedText, entries, reading, forReport, problem);
}

// Writes the entries into the town, puts the pieces of its squares back together and joins the
// roads, with one rebuild of the path network at the end.
void buildTown(World& town, const TownEntries& entries, EntryNotes* notes) {
    World::Batch batch(town);
    writeEntries(entries, town, notes);
    std::vector<FreedSquare> freed;
    town.assemblePieces(notes != nullptr ? &freed : nullptr);
    if (notes != nullptr) notes->freed(freed, town);
    town.refreshConnections();
}

void reportFailure(WorldFileReport& report, const Outcome& outcome, std::string_view text) {
    report.problem = outcome.problem.what;
    report.notATown = outcome.notATown;
    if (outcome.problem.pos == ReadProblem::NoPlace) return;
    const TextPlace place = placeOf(text, outcome.problem.pos);
    report.problemLine = place.line;
    if (outcome.placeHasColumn) report.problemColumn = place.column;
}

bool loadPaddedText(World& world, std::string_view paddedText, WorldFileReport* report, TownReading reading) {
    // The byte order mark goes, and with it nothing of the padding after the text.
    const std::string_view text = withoutByteOrderMark(paddedText);
    TownEntries entries;
    const Outcome outcome = readEntries(text, entries, reading, report != nullptr);
    if (!outcome.loaded) {
        if (report != nullptr) reportFailure(*report, outcome, text);
        return false;
    }
    World town(world.rows(), world.cols());
    std::optional<EntryNotes> notes;
    if (report != nullptr) notes.emplace(text, town);
    buildTown(town, entries, notes ? &*notes : nullptr);
    if (report != nullptr) {
        notes->fill(*report);
        if (outcome.damagedAt) report->damagedLine = placeOf(text, *outcome.damagedAt).line;
    }
    // Everything is read and checked: only now does the World change, and nothing below can fail.
    world.swapTown(town);
    return true;
}

void reportNoMemory(WorldFileReport* report) {
    if (report == nullptr) return;
    *report = WorldFileReport{};
    report->problem = "there was not enough memory to read it";
}

}  // namespace

std::string problemWithPlace(const WorldFileReport& report) {
    if (report.problemLine == 0) return report.problem;
    std::string place = "line " + std::to_string(report.problemLine);
    if (report.problemColumn > 0) place += ", column " + std::to_string(report.problemColumn);
    return place + ": " + report.problem;
}

std::size_t maxWorldFileBytes(int32_t rows, int32_t cols) {
    // The writer's longest entries (ten-digit coordinates, eleven-digit kinds, twelve-character
    // rotations) come to under 90 bytes a tile and 65 a building, and each square holds at most one
    // of each: a kilobyte a square leaves ample room for white space added by hand.
    constexpr std::size_t Fixed = 64 * 1024, PerSquare = 1024;
    const std::size_t squares =
        static_cast<std::size_t>(std::max(rows, 0)) * static_cast<std::size_t>(std::max(cols, 0));
    const std::size_t most = std::numeric_limits<std::size_t>::max();
    return squares > (most - Fixed) / PerSquare ? most : Fixed + squares * PerSquare;
}

std::string worldFileText(const World& world) { return std::string(formatWorld(world).text()); }

bool saveWorld(const World& world, const std::string& path, std::string* problem) {
    // Nothing may escape into the frame loop: running out of memory is a failed save like any other.
    try {
        const FormattedWorld text = formatWorld(world);
        // The path is taken as it is: on this system '\\' is a character of a name like any other.
        return replaceFile(path, text.text(), problem);
    } catch (...) {
        if (problem != nullptr) *problem = "there was not enough memory";
        return false;
    }
}

bool loadWorldFromText(World& world, std::string_view text, WorldFileReport* report, TownReading reading) {
    try {
        if (report != nullptr) *report = WorldFileReport{};
        const PaddedCopy padded(text);
        return loadPaddedText(world, padded.text(), report, reading);
    } catch (...) {
        reportNoMemory(report);
        return false;
    }
}

bool loadWorld(World& world, const std::string& path, WorldFileReport* report, TownReading reading) {
    try {
        if (report != nullptr) *report = WorldFileReport{};
        FileBytes file;
        const std::size_t most = maxWorldFileBytes(world.rows(), world.cols());
        if (!readRegularFile(path, most, file, JsonPadding)) {
            if (report != nullptr) {
                report->problem = regularFileProblem(path, most);
                if (report->problem.empty()) report->problem = "it could not be read";
            }
            return false;
        }
        return loadPaddedText(world, file.text(), report, reading);
    } catch (...) {
        reportNoMemory(report);
        return false;
    }
}

bool readWorldFileSize(std::string_view text, int32_t& rows, int32_t& cols) {
    try {
        const PaddedCopy padded(withoutByteOrderMark(text));
        return readJsonGridSize(padded.text(), rows, cols);
    } catch (...) {
        return false;
    }
}
