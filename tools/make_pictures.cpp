// Paints every picture of the editor and writes it under the folder given (normally "resources").
#include <cstdio>
#include <filesystem>

#include "pictures/pictures.h"
#include "raylib.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RESOURCES_FOLDER\n", argv[0]);
        return 2;
    }
    SetTraceLogLevel(LOG_WARNING);
    std::vector<pictures::Picture> all = pictures::paintAllPictures();
    const bool written = pictures::writePictures(all, std::filesystem::path(argv[1]));
    pictures::unloadPictures(all);
    if (!written) {
        std::fprintf(stderr, "some pictures could not be written under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
