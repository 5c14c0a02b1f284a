#include "persistence/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <charconv>
#include <cstdint>
#include <vector>

namespace {

constexpr std::size_t NoSlash = std::string::npos;

// A file descriptor, closed when it goes out of scope.
struct Descriptor {
    int fd = -1;

    explicit Descriptor(int fd) : fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

struct PathParts {
    std::string folder;  // "." when the path names no folder
    std::string name;
};

// "saves/world.json" -> "saves" and "world.json"; "world.json" -> "." and "world.json".
PathParts splitPath(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == NoSlash) return {".", path};
    std::size_t end = slash;
    while (end > 0 && path[end - 1] == '/') --end;
    return {end == 0 ? "/" : path.substr(0, end), path.substr(slash + 1)};
}

bool syncFolder(const std::string& folder) {
    const Descriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return descriptor.fd >= 0 && ::fsync(descriptor.fd) == 0;
}

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Why a call failed, in a few words, by its errno.
std::string errnoProblem(int error) {
    switch (error) {
    case ENOSPC: return "the disk is full";
    case EDQUOT: return "the disk quota is used up";
    case EFBIG: return "it would pass the file-size limit";
    case EROFS: return "the file system is read-only";
    case EACCES:
    case EPERM: return "no permission";
    case EIO: return "the disk reported an input/output error";
    default: {
        std::string text = std::strerror(error);
        if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
        return text;
    }
    }
}

// Makes the folder with its missing parents. Each folder made is synced into its parent before
// anything goes into it, so that after a power cut no saved file is left in a folder that vanished.
// On failure, problem says why.
bool makeFolders(const std::string& folder, std::string& problem) {
    if (folder == "." || folder == "/") return true;
    std::size_t end = 0;
    do {
        end = folder.find('/', end + 1);
        const std::string prefix = folder.substr(0, end);
        if (prefix.back() == '/') continue;  // a run of slashes
        if (isFolder(prefix)) continue;
        if (::mkdir(prefix.c_str(), 0777) != 0) {
            const int error = errno;
            // Someone else may have made it meanwhile.
            if (error == EEXIST && isFolder(prefix)) continue;
            problem = error == EEXIST || error == ENOTDIR ? prefix + " is not a folder"
                      : error == EACCES                   ? "no permission to make the folder " + prefix
                                                          : errnoProblem(error);
            return false;
        }
        if (!syncFolder(splitPath(prefix).folder)) {
            problem = errnoProblem(errno);
            return false;
        }
    } while (end != NoSlash);
    return true;
}

// The file that a save to path replaces: path itself or, when path is a symbolic link, the file its
// chain of links ends at (which need not exist yet). False, with errno telling why, for a chain that
// never ends (ELOOP) or cannot be followed.
bool followLinks(std::string& path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT;
        if (!S_ISLNK(info.st_mode)) return true;
        std::vector<char> target(std::max<std::size_t>(static_cast<std::size_t>(info.st_size) + 1, 256));
        ssize_t length = 0;
        while ((length = ::readlink(path.c_str(), target.data(), target.size())) >= 0 &&
               static_cast<std::size_t>(length) == target.size())
            target.resize(target.size() * 2);
        if (length == 0) errno = EINVAL;
        if (length <= 0) return false;
        const std::string link(target.data(), static_cast<std::size_t>(length));
        // A relative link is read from the folder that holds it.
        path = link.front() == '/' ? link : splitPath(path).folder + "/" + link;
    }
    errno = ELOOP;
    return false;
}

std::string temporaryName(const std::string& name, pid_t pid, int attempt) {
    return name + ".tmp-" + std::to_string(pid) + "-" + std::to_string(attempt);
}

// The process id in the name of one of name's temporary files ("<name>.tmp-<pid>-<n>").
bool temporaryFileOwner(std::string_view entry, const std::string& name, pid_t& pid) {
    const std::string prefix = name + ".tmp-";
    if (!entry.starts_with(prefix)) return false;
    const char* at = entry.data() + prefix.size();
    const char* const end = entry.data() + entry.size();
    const auto [afterPid, pidError] = std::from_chars(at, end, pid);
    if (pidError != std::errc{} || pid <= 0 || afterPid == end || *afterPid != '-') return false;
    unsigned attempt = 0;
    const auto [afterAttempt, attemptError] = std::from_chars(afterPid + 1, end, attempt);
    return attemptError == std::errc{} && afterAttempt == end;
}

bool processRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// The whole text of a file of /proc, which reports no size.
bool readProcFile(const std::string& path, std::string& text) {
    FileBytes bytes;
    if (!readRegularFile(path, 1 << 20, bytes)) return false;
    text.assign(bytes.text());
    return true;
}

// When a process started, in seconds of the real-time clock (to about a second). False when it
// cannot be told.
bool processStartTime(pid_t pid, double& seconds) {
    std::string stat, system;
    if (!readProcFile("/proc/" + std::to_string(pid) + "/stat", stat) || !readProcFile("/proc/stat", system))
        return false;
    // The start time is the 22nd field, the 20th after the command name, which ends at the last ')'.
    std::size_t at = stat.rfind(')');
    for (int field = 0; field < 20 && at != std::string::npos; ++field) at = stat.find(' ', at + 1);
    const std::size_t bootLine = system.find("\nbtime ");
    if (at == std::string::npos || bootLine == std::string::npos) return false;
    unsigned long long ticks = 0, bootTime = 0;
    if (std::from_chars(stat.data() + at + 1, stat.data() + stat.size(), ticks).ec != std::errc{}) return false;
    if (std::from_chars(system.data() + bootLine + 7, system.data() + system.size(), bootTime).ec != std::errc{})
        return false;
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    if (ticksPerSecond <= 0) return false;
    seconds = static_cast<double>(bootTime) + static_cast<double>(ticks) / static_cast<double>(ticksPerSecond);
    return true;
}

// Whether the temporary file open as file was left by a save that can never finish. A save holds
// its file's lock for as long as it runs, so a lock held means a live save; it may not yet hold it
// in the moment after creating a named file, so the process named in the file must also have ended,
// or have started after the file was last written (its id was given to a new process).
bool isAbandoned(int file, const struct stat& info, pid_t owner) {
    if (::flock(file, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return false;
    if (!processRuns(owner)) return true;
    double started = 0.0;
    if (!processStartTime(owner, started)) return false;
    const double written = static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) * 1e-9;
    // Two seconds spare for the coarse start time.
    return started > written + 2.0;
}

// Removes the temporary files of earlier saves of name that were cut short (killed, crashed, power
// cut), so that none outlives the next save.
void removeAbandonedTemporaryFiles(int folder, const std::string& name) {
    std::vector<std::pair<std::string, pid_t>> candidates;
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    DIR* const entries = ::fdopendir(listing);
    if (entries == nullptr) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        pid_t owner = 0;
        if (temporaryFileOwner(entry->d_name, name, owner)) candidates.emplace_back(entry->d_name, owner);
    }
    ::closedir(entries);

    for (const auto& [entry, owner] : candidates) {
        const Descriptor file(
            ::openat(folder, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat info {};
        if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (!isAbandoned(file.fd, info, owner)) continue;
        // Only the very file that was judged, should the name have been taken again meanwhile.
        struct stat now {};
        if (::fstatat(folder, entry.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == info.st_dev &&
            now.st_ino == info.st_ino)
            ::unlinkat(folder, entry.c_str(), 0);
    }
}

// A write past the file-size limit raises SIGXFSZ, whose default action ends the process. Held
// blocked around the writes, it only makes the write fail; the signal that it left pending is then
// taken back, so that unblocking it afterwards does not end the process either.
class FileSizeSignalHeld {
public:
    FileSizeSignalHeld() {
        ::sigemptyset(&signal_);
        ::sigaddset(&signal_, SIGXFSZ);
        ::pthread_sigmask(SIG_BLOCK, &signal_, &previous_);
    }
    FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
    FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;
    ~FileSizeSignalHeld() {
        // Blocked before: whatever is pending was not raised here.
        if (::sigismember(&previous_, SIGXFSZ) != 1) {
            sigset_t pending;
            const timespec noWait{};
            if (::sigpending(&pending) == 0 && ::sigismember(&pending, SIGXFSZ) == 1)
                ::sigtimedwait(&signal_, nullptr, &noWait);
        }
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }

private:
    sigset_t signal_;
    sigset_t previous_;
};

// False with errno telling why.
bool writeAll(int fd, std::string_view bytes) {
    const FileSizeSignalHeld held;
    const char* data = bytes.data();
    std::size_t size = bytes.size();
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written == 0) errno = EIO;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The old file's owner and group where the process may set them (root may), else at least its
// group where the process belongs to it; then its permission bits (after the owner, whose change
// clears the set-id bits).
void keepOwnerGroupAndMode(int fd, const struct stat& old) {
    // Where neither may be set, the new file stays the saver's, as any new file of theirs is.
    const bool kept = ::fchown(fd, old.st_uid, old.st_gid) == 0 || ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
    (void)kept;
    (void)::fchmod(fd, old.st_mode & 07777);
}

// The new file while it is written, in the target's folder. Unnamed where the file system allows it,
// so that a save cut short leaves nothing behind; it is named "<name>.tmp-<pid>-<n>" only once it is
// whole, for the moment before it takes the target's place. Where unnamed files are not supported it
// is named from the start. It holds a lock while it is open, which tells other saves that it is no
// leftover. On failure the file is removed.
class TemporaryFile {
public:
    TemporaryFile(int folder, const std::string& target) : folder_(folder), target_(target) {
        fd_ = ::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        for (int attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
            name_ = temporaryName(target_, ::getpid(), attempt);
            fd_ = ::openat(folder_, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0) {
                name_.clear();
                if (errno != EEXIST) break;
            }
        }
        if (fd_ < 0) error_ = errno;
        if (fd_ >= 0) (void)::flock(fd_, LOCK_EX | LOCK_NB);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
        if (fd_ >= 0) ::close(fd_);
    }

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // Why it could not be made, as an errno.
    int error() const { return error_; }

    // Puts the whole, synced file in the target's place; false with errno telling why.
    bool replaceTarget() {
        if (name_.empty() && !giveName()) return false;
        if (::renameat(folder_, name_.c_str(), folder_, target_.c_str()) != 0) return false;
        name_.clear();
        return true;
    }

private:
    bool giveName() {
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = temporaryName(target_, ::getpid(), attempt);
            int linked = ::linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW);
            // Without /proc, only a process allowed to open files by their inode may link it.
            if (linked != 0 && errno == ENOENT) linked = ::linkat(fd_, "", folder_, name.c_str(), AT_EMPTY_PATH);
            if (linked == 0) {
                name_ = name;
                return true;
            }
            if (errno != EEXIST) return false;
        }
        return false;
    }

    int folder_;
    std::string target_;
    std::string name_;  // empty while the file is unnamed or once it took the target's place
    int fd_ = -1;
    int error_ = 0;
};

bool fail(std::string& problem, std::string why) {
    problem = std::move(why);
    return false;
}

// One file of a replacement under way: where it goes, what was there, and the new file, written whole.
struct Replacement {
    std::unique_ptr<Descriptor> folder;
    std::string folderPath;
    std::string name;
    bool hadFile = false;
    std::unique_ptr<TemporaryFile> file;
    std::string keptAs;  // the old file's second name while the others go in place; empty when none
};

// Writes the new file of path beside its target and syncs it, without putting it in place yet.
bool prepareReplacement(const std::string& path, std::string_view bytes, Replacement& replacement,
                        std::string& problem) {
    if (path.empty()) return fail(problem, "no file name");
    if (!makeFolders(splitPath(path).folder, problem)) return false;
    std::string target = path;
    if (!followLinks(target)) return fail(problem, errno == ELOOP ? "its symbolic links never end" : errnoProblem(errno));
    const PathParts parts = splitPath(target);
    if (parts.name.empty()) return fail(problem, "no file name");
    replacement.folder = std::make_unique<Descriptor>(::open(parts.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const int folder = replacement.folder->fd;
    if (folder < 0)
        return fail(problem, errno == EACCES ? "no permission to open its folder " + parts.folder
                             : errno == ENOTDIR ? parts.folder + " is not a folder"
                                                : errnoProblem(errno));
    replacement.folderPath = parts.folder;
    replacement.name = parts.name;

    struct stat old {};
    replacement.hadFile = ::fstatat(folder, parts.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!replacement.hadFile && errno != ENOENT) return fail(problem, errnoProblem(errno));
    // Renaming over a FIFO or a device would take it away; a folder cannot be renamed over.
    if (replacement.hadFile && S_ISDIR(old.st_mode)) return fail(problem, "a folder is in its place");
    if (replacement.hadFile && !S_ISREG(old.st_mode))
        return fail(problem, "something other than a file is in its place");
    // A file the user may not write stays as it is, as it would if it were opened for writing.
    if (replacement.hadFile && ::faccessat(folder, parts.name.c_str(), W_OK, 0) != 0)
        return fail(problem, errno == EACCES ? "no permission to write it" : errnoProblem(errno));

    removeAbandonedTemporaryFiles(folder, parts.name);
    replacement.file = std::make_unique<TemporaryFile>(folder, parts.name);
    if (!replacement.file->isOpen())
        return fail(problem, replacement.file->error() == EACCES
                                 ? "no permission to write in its folder " + parts.folder
                                 : errnoProblem(replacement.file->error()));
    const int fd = replacement.file->fd();
    if (replacement.hadFile) keepOwnerGroupAndMode(fd, old);
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) return fail(problem, errnoProblem(errno));
    return true;
}

bool replaceFileOrFail(const std::string& path, std::string_view bytes, std::string& problem) {
    Replacement replacement;
    if (!prepareReplacement(path, bytes, replacement, problem)) return false;
    if (!replacement.file->replaceTarget()) return fail(problem, errnoProblem(errno));
    // The new name reaches the disk with the folder, and only then is the save done.
    if (::fsync(replacement.folder->fd) != 0) return fail(problem, errnoProblem(errno));
    return true;
}


// Gives the old file a second name, a temporary file's, so that it can come back. Where the file
// system has no hard links, the old file moves to that name instead, until the new one takes its place.
bool keepOldFile(Replacement& replacement) {
    const int folder = replacement.folder->fd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = temporaryName(replacement.name, ::getpid(), attempt);
        if (::linkat(folder, replacement.name.c_str(), folder, name.c_str(), 0) == 0 ||
            (errno != EEXIST && ::renameat2(folder, replacement.name.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0)) {
            replacement.keptAs = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// Puts back what was at the file's place before: the old file, or nothing where there was none.
void putBack(Replacement& replacement, bool placed) {
    const int folder = replacement.folder->fd;
    if (!replacement.keptAs.empty()) {
        // Renaming one name of a file over another of the same file leaves both: the second goes after.
        (void)::renameat(folder, replacement.keptAs.c_str(), folder, replacement.name.c_str());
        (void)::unlinkat(folder, replacement.keptAs.c_str(), 0);
        replacement.keptAs.clear();
    } else if (placed) {
        (void)::unlinkat(folder, replacement.name.c_str(), 0);
    }
}

bool replaceFilesOrFail(const std::vector<FileToWrite>& files, std::string& problem) {
    std::vector<Replacement> replacements(files.size());
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!prepareReplacement(files[i].path, files[i].bytes, replacements[i], problem)) return false;

    std::size_t placed = 0;
    bool whole = true;
    for (Replacement& replacement : replacements)
        if (replacement.hadFile && !keepOldFile(replacement)) whole = false;
    for (; whole && placed < replacements.size(); ++placed)
        if (!replacements[placed].file->replaceTarget()) whole = false;
    // Each folder once: the new names reach the disk with it.
    std::vector<int> folders;
    for (std::size_t i = 0; i < replacements.size(); ++i) {
        bool seen = false;
        for (std::size_t j = 0; j < i; ++j) seen = seen || replacements[j].folderPath == replacements[i].folderPath;
        if (!seen) folders.push_back(replacements[i].folder->fd);
    }
    for (const int folder : folders)
        if (whole && ::fsync(folder) != 0) whole = false;
    if (!whole) {
        if (problem.empty()) problem = errnoProblem(errno);
        for (std::size_t i = 0; i < replacements.size(); ++i) putBack(replacements[i], i < placed);
        for (const int folder : folders) (void)::fsync(folder);
        return false;
    }
    for (const Replacement& replacement : replacements)
        if (!replacement.keptAs.empty()) (void)::unlinkat(replacement.folder->fd, replacement.keptAs.c_str(), 0);
    return true;
}

}  // namespace

bool replaceFile(const std::string& path, std::string_view bytes, std::string* problem) {
    // Nothing may escape into the caller's frame loop: running out of memory fails the save.
    try {
        std::string why;
        const bool replaced = replaceFileOrFail(path, bytes, why);
        if (!replaced && problem != nullptr) *problem = why;
        return replaced;
    } catch (...) {
        if (problem != nullptr) *problem = "there was not enough memory";
        return false;
    }
}

bool replaceFiles(const std::vector<FileToWrite>& files, std::string* problem) {
    try {
        std::string why;
        const bool replaced = replaceFilesOrFail(files, why);
        if (!replaced && problem != nullptr) *problem = why;
        return replaced;
    } catch (...) {
        if (problem != nullptr) *problem = "there was not enough memory";
        return false;
    }
}

bool readRegularFile(const std::string& path, std::size_t maxBytes, FileBytes& out, std::size_t spareBytes) {
    try {
        // Looked at before opening as well: opening a FIFO or a device may wait or act on the device.
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
        // Without blocking, should the path have become a FIFO meanwhile.
        const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
        maxBytes = std::min<std::size_t>(maxBytes, std::size_t{1} << 62);
        if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return false;

        // One byte more than the file holds, so that a file that grows meanwhile is noticed; a file
        // that reports no size (those of /proc) is read in growing steps. The spare bytes come on top.
        std::size_t capacity = std::min<std::size_t>(std::max<std::size_t>(info.st_size, 4096), maxBytes) + 1;
        FileBytes bytes;
        bytes.data = std::make_unique_for_overwrite<char[]>(capacity + spareBytes);
        for (;;) {
            if (bytes.size == capacity) {
                if (bytes.size > maxBytes) return false;
                const std::size_t larger = std::min(capacity * 2, maxBytes + 1);
                auto grown = std::make_unique_for_overwrite<char[]>(larger + spareBytes);
                std::copy_n(bytes.data.get(), bytes.size, grown.get());
                bytes.data = std::move(grown);
                capacity = larger;
            }
            const ssize_t got = ::read(file.fd, bytes.data.get() + bytes.size, capacity - bytes.size);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return false;
            if (got == 0) break;
            bytes.size += static_cast<std::size_t>(got);
        }
        std::fill_n(bytes.data.get() + bytes.size, spareBytes, '\0');
        out = std::move(bytes);
        return true;
    } catch (...) {
        return false;
    }
}

std::string regularFileProblem(const std::string& path, std::size_t maxBytes) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT   ? "it is missing"
               : errno == EACCES ? "no permission to reach it"
                                 : std::string("it cannot be looked at: ") + std::strerror(errno);
    if (S_ISDIR(info.st_mode)) return "it is a folder, not a file";
    if (S_ISFIFO(info.st_mode)) return "it is a FIFO, not a regular file";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "it is a device, not a regular file";
    if (!S_ISREG(info.st_mode)) return "it is not a regular file";
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        constexpr std::size_t MiB = std::size_t{1} << 20;
        return "it is larger than " +
               (maxBytes % MiB == 0 ? std::to_string(maxBytes / MiB) + " MiB" : std::to_string(maxBytes) + " bytes");
    }
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd < 0)
        return errno == EACCES ? "no permission to read it" : std::string("it cannot be opened: ") + std::strerror(errno);
    return {};
}
