/*
 * Tracks whether the town differs from its last saved state, and keeps an unsaved town in its own
 * file at exit. UnsavedChanges holds a copy of the saved town and caches the comparison by
 * revision. markSaved resets the copy and the cache together.
 */
#include "app/unsaved_town.h"

#include <sys/stat.h>

#include "persistence/world_file.h"

void UnsavedChanges::markSaved(const World& world) {
    saved_ = world;
    checkedRevision_ = world.revision();
    differ_ = false;
}

bool UnsavedChanges::differ(const World& world) {
    // While the revision stays the same, the last answer is reused, so sameTown runs at most once
    // per revision change.
    if (world.revision() != checkedRevision_) {
        checkedRevision_ = world.revision();
        differ_ = !world.sameTown(saved_);
    }
    return differ_;
}

bool unsavedTownWaiting(const TownFiles& files) {
    struct stat unsaved {};
    if (::stat(files.unsaved.c_str(), &unsaved) != 0) return false;
    struct stat saved {};
    if (::stat(files.world.c_str(), &saved) != 0) return true;
    // Newer means a later modification time, compared by seconds and then nanoseconds; equal times
    // count as not waiting.
    return unsaved.st_mtim.tv_sec > saved.st_mtim.tv_sec ||
           (unsaved.st_mtim.tv_sec == saved.st_mtim.tv_sec && unsaved.st_mtim.tv_nsec > saved.st_mtim.tv_nsec);
}

std::string keepUnsavedTown(const World& world, bool differs, const TownFiles& files) {
    if (!differs) return {};
    if (saveWorld(world, files.unsaved))
        return "Brindlewick: the unsaved town was kept in " + files.unsaved + " (Ctrl+R restores it)";
    return "Brindlewick: the unsaved town could not be kept: writing " + files.unsaved + " failed";
}
