// Paints every picture of the editor and writes it under the first folder given (normally "resources"),
// and the program's icon at each of its sizes under the second (normally "data/icons").
#include <cstdio>
#include <filesystem>

#include "pictures/pictures.h"
#include "raylib.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s RESOURCES_FOLDER ICONS_FOLDER\n", argv[0]);
        return 2;
    }
    SetTraceLogLevel(LOG_WARNING);
    bool written = true;
    for (int set = 0; set < 2; ++set) {
        std::vector<pictures::Picture> all = set == 0 ? pictures::paintAllPictures() : pictures::paintAllIcons();
        if (!pictures::writePictures(all, std::filesystem::path(argv[1 + set]))) {
            std::fprintf(stderr, "some pictures could not be written under %s\n", argv[1 + set]);
            written = false;
        }
        pictures::unloadPictures(all);
    }
    return written ? 0 : 1;
}
