/*
 * Reads pictures from disk and decodes them with raylib. readBackgroundPicture reads the
 * background through readPictureFile, then sets problem from the file check or the size check.
 */
#include "app/shell/picture_files.h"

#include <climits>

#include "persistence/safe_file.h"

Image readBackgroundPicture(const std::string& pictureFolder, std::string& problem) {
    const std::string path = backgroundPath(pictureFolder);
    Image background = readPictureFile(path.c_str());
    if (background.data == nullptr) {
        problem = pictureFileProblem(path, MaxPictureFileBytes);
        // The file passed the checks yet raylib made nothing of it, so the fault is in its
        // contents.
        if (problem.empty()) problem = "it is not a picture it can read (a PNG, whole)";
        return background;
    }
    // Even a picture that is too small is returned with its data, and the caller unloads it.
    problem = backgroundSizeProblem(background.width, background.height);
    return background;
}

Image readPictureFile(const char* path) {
    FileBytes bytes;
    // raylib takes the length as an int, so a larger file is refused rather than cut short.
    if (!readRegularFile(path, MaxPictureFileBytes, bytes) || bytes.size > INT_MAX) return Image{};
    // raylib picks the decoder by the extension, dot included.
    const char* const extension = GetFileExtension(path);
    if (extension == nullptr) return Image{};
    return LoadImageFromMemory(extension, reinterpret_cast<const unsigned char*>(bytes.data.get()),
                               static_cast<int>(bytes.size));
}
