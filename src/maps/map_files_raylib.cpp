#include "maps/map_files.h"

#include <filesystem>

#include "buildings/building_texture_catalog.h"
#include "maps/ground_tiles.h"
#include "maps/map_pictures.h"
#include "maps/map_text.h"
#include "maps/town_map.h"
#include "persistence/safe_file.h"
#include "world/world.h"

namespace {
// The background is read as the editor reads a picture: only a regular file, of at most this size.
constexpr std::size_t MaxBackgroundBytes = std::size_t{64} << 20;

bool fail(std::string* problem, std::string why) {
    if (problem != nullptr) *problem = std::move(why);
    return false;
}
}  // namespace

bool writeTiledMap(const World& world, PictureReader read, const std::string& pictureFolder,
                   const std::string& mapPath, MapFormat format, bool showPathNetwork, std::string* problem) {
    // The map's files go beside it, named after it.
    const std::filesystem::path folder = std::filesystem::path(mapPath).parent_path();
    const MapFileNames names = mapFileNames(mapPath);
    const auto beside = [&](const std::string& name) { return (folder / name).string(); };

    // The background as it is: the same pixels, and nothing to decode and encode again.
    const std::string backgroundPath = picturePath(pictureFolder, "background00.png");
    FileBytes background;
    if (!readRegularFile(backgroundPath, MaxBackgroundBytes, background))
        return fail(problem, "cannot read the background picture " + backgroundPath);
    const std::optional<PngSize> backgroundSize = pngSize(background.text());

    const MapPictures pictures = readMapPictures(read, pictureFolder);
    const GroundTiles ground = collectGroundTiles(world, pictures.tiles);
    const TiledMap map = buildTownMap({world, ground, pictures, names, backgroundSize ? backgroundSize->width : 0,
                                       backgroundSize ? backgroundSize->height : 0, showPathNetwork});

    // Every picture the map names, made before anything is written.
    std::vector<std::pair<std::string, std::string>> made;
    if (ground.count > 0) {
        made.emplace_back(beside(names.ground), encodePng(groundTilesetImage(ground)));
        if (made.back().second.empty()) return fail(problem, "cannot encode the ground's tileset picture");
    }
    for (const BuildingPictureFile& file : buildingPictureFiles) {
        const RgbaPixels& picture = pictures.buildings.at(static_cast<int32_t>(file.type));
        if (!picture.hasPixels()) continue;
        const std::string& name = names.buildings.at(static_cast<int32_t>(file.type));
        made.emplace_back(beside(name), encodePng(picture));
        if (made.back().second.empty()) return fail(problem, "cannot encode the picture " + name);
    }
    std::vector<FileToWrite> files;
    for (const auto& [path, bytes] : made) files.push_back({path, bytes});
    files.push_back({beside(names.background), background.text()});
    // The map last: it takes its place after every picture it names.
    const std::string text = format == MapFormat::Tmx ? tiledMapXml(map) : tiledMapJson(map);
    files.push_back({mapPath, text});
    if (!replaceFiles(files)) {
        std::vector<std::string> written;
        for (const FileToWrite& file : files) written.push_back(file.path);
        return fail(problem, mapWriteProblem(written));
    }
    return true;
}
