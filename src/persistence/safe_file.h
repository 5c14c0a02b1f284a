#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// A whole file's bytes.
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;

    std::string_view text() const { return {data.get(), size}; }
};

// Reads the regular file at path (or the regular file a symbolic link there names) into out, when it
// holds at most maxBytes bytes. Anything else fails at once, without blocking and without reading on:
// a FIFO, a device, a folder, a missing file, a file larger than maxBytes, a file that grows past
// maxBytes while it is read. out changes only on success.
bool readRegularFile(const std::string& path, std::size_t maxBytes, FileBytes& out);
