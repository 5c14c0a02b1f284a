/*
 * Reads a picture through the whole-file reader, which checks the file's size and kind, then lets
 * raylib decode the bytes in memory. Any refusal gives an empty Image, and the INT_MAX check is
 * there because raylib takes the length as an int.
 */
#include "app/picture_files.h"

#include <climits>

#include "persistence/safe_file.h"

Image readPictureFile(const char* path) {
    FileBytes bytes;
    if (!readRegularFile(path, MaxPictureFileBytes, bytes) || bytes.size > INT_MAX) return Image{};
    // raylib picks the decoder by the extension, dot included.
    const char* const extension = GetFileExtension(path);
    if (extension == nullptr) return Image{};
    return LoadImageFromMemory(extension, reinterpret_cast<const unsigned char*>(bytes.data.get()),
                               static_cast<int>(bytes.size));
}
