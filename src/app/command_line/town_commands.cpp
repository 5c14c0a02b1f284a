/*
 * Builds what --check reports of a town file. checkTown loads the file strictly into the given
 * World, turns each entry the load dropped into a "FILE:LINE: WHAT: WHY" line, then counts pieces
 * and buildings by kind and halves the path network's edge ends into runs for the summary. A file
 * that cannot be loaded gives only the error line and status 1. sameFileOnDisk compares two paths
 * by device and inode.
 */
#include "app/command_line/town_commands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include "app/files/town_files.h"
#include "persistence/world_file.h"
#include "world/world.h"

namespace {
// "3 Path, 1 Road" from counts by kind, in the kinds' order; "none" when there are none.
std::string countsByKind(const std::map<int32_t, std::size_t>& counts, std::string (*name)(int32_t)) {
    std::string text;
    // The map is ordered, so kinds come out by ascending number: counts {2: 1, 5: 3} give "1 "
    // plus the name of kind 2, then ", 3 " plus the name of kind 5.
    for (const auto& [kind, count] : counts) {
        if (!text.empty()) text += ", ";
        text += std::to_string(count) + " " + name(kind);
    }
    return text.empty() ? "none" : text;
}

// A kind's name; a number no kind has is given as "of kind N".
std::string kindName(const char* name, int32_t kind) {
    // A name function that answers "Unknown" means no kind has this number, so 7 becomes "of kind
    // 7".
    return std::strcmp(name, "Unknown") == 0 ? "of kind " + std::to_string(kind) : std::string(name);
}
std::string tileName(int32_t kind) { return kindName(tileTypeName(static_cast<TileType>(kind)), kind); }
std::string buildingName(int32_t kind) { return kindName(buildingTypeName(static_cast<BuildingType>(kind)), kind); }

std::string plural(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}
}  // namespace

CheckResult checkTown(const std::string& path, World& world) {
    CheckResult result;
    WorldFileReport report;
    if (!loadWorld(world, path, &report, TownReading::Strict)) {
        result.error = unreadableTownLine(path, report);
        result.status = 1;
        return result;
    }
    for (const DroppedEntry& entry : report.dropped)
        result.lines.push_back(path + ":" + std::to_string(entry.line) + ": " + entry.what + ": " + entry.why);

    std::map<int32_t, std::size_t> pieces, buildings;
    // Only a piece's origin square is counted, so a piece covering several squares counts once;
    // empty squares are skipped.
    for (const Cell& cell : world.grid())
        if (cell.isOrigin && cell.type != TileType::Empty) ++pieces[static_cast<int32_t>(cell.type)];
    for (const Building& building : world.buildings()) ++buildings[static_cast<int32_t>(building.type)];
    std::size_t runEnds = 0;
    for (const PathNode& node : world.pathNetwork().nodes) runEnds += node.edges.size();

    result.lines.push_back(path + ": " +
                           (report.dropped.empty() ? std::string("loads whole")
                                                   : plural(report.dropped.size(), "entry", "entries") + " dropped"));
    result.lines.push_back("grid: " + std::to_string(world.cols()) + " x " + std::to_string(world.rows()) + " squares");
    result.lines.push_back("pieces: " + countsByKind(pieces, tileName));
    result.lines.push_back("buildings: " + countsByKind(buildings, buildingName));
    // Each run is an edge of the nodes at both its ends.
    result.lines.push_back("path network: " + plural(world.pathNetwork().nodes.size(), "node", "nodes") + ", " +
                           plural(runEnds / 2, "run", "runs"));
    // A load that succeeds but drops any entry still gives status 1.
    result.status = report.dropped.empty() ? 0 : 1;
    return result;
}

bool sameFileOnDisk(const std::string& a, const std::string& b) {
    // If either stat fails, the paths are not the same file.
    struct stat first {}, second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

