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

// The folder the editor reads its pictures from: "resources" in the working folder when there is one
// (the repository's root, as ever); else the pictures installed with the program, found from where
// the program itself is: <prefix>/share/brindlewick/resources for <prefix>/bin/brindlewick, wherever
// the prefix was moved (also when they are missing, for a program in a bin/ folder, so that the start
// says the install lacks them); else "resources", whose pictures the start then reports missing.
std::string findPictureFolder(const std::string& executable);

// Whether the folder is the working folder's own "resources" rather than installed pictures.
bool picturesInWorkingFolder(const std::string& pictureFolder);

// The program's own file, as /proc/self/exe names it; empty when that cannot be read.
std::string runningExecutable();

// The background picture of the pictures' folder, whose size sets the window's and the grid's. On an
// image without data, or too small for one square, problem says why (in picture_files_raylib.cpp).
Image readBackgroundPicture(const std::string& pictureFolder, std::string& problem);

// The background picture's path in the pictures' folder.
std::string backgroundPath(const std::string& pictureFolder);

// The one line on the error stream when the background cannot be used: which file, where, why, and how
// to start the editor.
std::string unusableBackgroundLine(const std::string& pictureFolder, const std::string& problem);

// Why a background picture of that size leaves no town to edit: it is smaller than one grid square in
// either direction. Empty when it is large enough.
std::string backgroundSizeProblem(int width, int height);
