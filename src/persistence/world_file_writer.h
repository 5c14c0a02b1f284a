#pragma once

// The text of a world file, as saveWorld writes it; defined in world_file_writer.cpp.

#include <cstddef>
#include <memory>
#include <string_view>

class World;

// The file's text, formatted straight into one buffer sized for the longest possible text. The
// buffer is left uninitialised past the text: only the pages the text reaches are ever touched.
struct FormattedWorld {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;

    std::string_view text() const { return {data.get(), size}; }
};

// The whole World: its size, every cell that is not Empty, row by row, and every building that is
// not None, in list order, laid out as docs/town-file.md shows.
FormattedWorld formatWorld(const World& world);
