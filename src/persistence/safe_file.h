#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Replaces the file at path with bytes. The new bytes go to a temporary file beside the file, which
// takes the old file's place only once all of it is on disk; the folder is then synced, so that the
// new file stays after a power cut. True only then. On any failure the old file keeps its bytes and
// the temporary file is removed; a file-size limit is a failure like any other, not the end of the
// process.
// - Missing folders of path are made (each made durable in its parent).
// - A symbolic link is kept: the file it names is replaced, with its temporary file beside it.
// - The new file keeps the old one's permission bits, its owner and group where the process may set
//   them, and at least its group where the process belongs to that group.
// - Only a regular file is replaced; a folder, a FIFO or a device at path fails the call.
// - Temporary files left by earlier saves of the same file whose process has ended (killed, crashed,
//   powered off) are removed.
// With problem given, a failure says why in a few words: "the disk is full", "it would pass the
// file-size limit", "no permission to write it", "a folder is in its place", ...
bool replaceFile(const std::string& path, std::string_view bytes, std::string* problem = nullptr);

// One file of a set that replaceFiles writes.
struct FileToWrite {
    std::string path;
    std::string_view bytes;
};

// Replaces several files as one: each is written and synced as replaceFile writes it, and none takes
// its place until all of them are whole on disk. Should putting one in place fail, those put in place
// before it go back to what they were (the old files, or nothing where there was none), so that on any
// failure every file is as it was. True when all of them were replaced and their folders synced.
// A file that was there is kept under a temporary name while the others go in place; a process killed
// in that moment can leave it, and a later replaceFile or replaceFiles of that file removes it.
// With problem given, a failure says why, as replaceFile's does.
bool replaceFiles(const std::vector<FileToWrite>& files, std::string* problem = nullptr);

// A whole file's bytes.
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;

    std::string_view text() const { return {data.get(), size}; }
};

// Reads the regular file at path (or the regular file a symbolic link there names) into out, when it
// holds at most maxBytes bytes. Anything else fails at once, without blocking and without reading on:
// a FIFO, a device, a folder, a missing file, a file larger than maxBytes, a file that grows past
// maxBytes while it is read. out changes only on success. spareBytes zero bytes follow the file's
// bytes in out.data, for a parser that reads a little past the end (simdjson).
bool readRegularFile(const std::string& path, std::size_t maxBytes, FileBytes& out, std::size_t spareBytes = 0);

// Why readRegularFile would refuse the file at path, by what is there, in a few words: "it is
// missing", "it is a folder, not a file", "it is larger than 3 MiB", "no permission to read it", ...
// Empty when none of these holds. Looks without opening anything but a regular file.
std::string regularFileProblem(const std::string& path, std::size_t maxBytes);
