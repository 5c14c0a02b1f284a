#pragma once

#include <cstddef>
#include <string>

#include "raylib.h"

// The pictures the editor reads at start-up are read as the world file is: whole into memory, and only
// from a regular file (or a link to one) of at most MaxPictureFileBytes. A FIFO or a device in a
// picture's place would otherwise hold the start up for good, or read without end.
// readPictureFile is in picture_files_raylib.cpp; the rest is logic, in picture_files.cpp.
constexpr std::size_t MaxPictureFileBytes = std::size_t{64} << 20;

// The picture in the file at path, decoded by raylib by the file's extension; an image without data
// when the file is refused or is not a picture raylib can read. The caller unloads it.
Image readPictureFile(const char* path);

// Why the file at path cannot be read as a picture, by what is there: missing, not a regular file,
// larger than maxBytes, not to be opened. Empty when none of these holds (it may still not be a
// picture). Looks without opening anything but a regular file.
std::string pictureFileProblem(const std::string& path, std::size_t maxBytes);

// Why a background picture of that size leaves no town to edit: it is smaller than one grid square in
// either direction. Empty when it is large enough.
std::string backgroundSizeProblem(int width, int height);
