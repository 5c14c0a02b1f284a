/*
 * Writes a TiledMap as the two text forms of a Tiled map by hand, with no JSON or XML library.
 * Small helpers quote strings and format numbers; JsonObject gathers one object's members in call
 * order. The per-part functions build properties, objects, tilesets and layers bottom-up, each
 * returning finished text that its caller nests. tiledMapJson and tiledMapXml write a fixed header
 * from the map's size and id counters, then its properties, its tilesets and its layers in vector
 * order.
 */
#include "maps/map_text.h"

#include <charconv>
#include <cstdio>

namespace {
// Written into both headers: this one as the editor's version, FormatVersion as the file format's.
constexpr const char* TiledVersion = "1.8.2";
constexpr const char* FormatVersion = "1.8";

// A 64-bit integer needs at most 20 characters (19 digits and a sign), so 24 always fit and ptr
// marks the end of the digits.
std::string number(int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

// String falls out of the switch to the shared return, so every value of the enum has a name.
const char* propertyTypeName(MapPropertyType type) {
    switch (type) {
    case MapPropertyType::Int: return "int";
    case MapPropertyType::Object: return "object";
    case MapPropertyType::String: break;
    }
    return "string";
}

// JSON ---------------------------------------------------------------------------------------------

std::string jsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// Members of one JSON object, written in the order given, on one line or each on a line of its own.
class JsonObject {
public:
    // The compact form: members joined by ", " on one line, as in {"x": 1, "y": 2}.
    JsonObject() = default;
    // The spread form: each member on a line of its own at lineIndent and the closing brace on its
    // own line; with "  " it gives {\n  "a": 1,\n  "b": 2\n}.
    explicit JsonObject(const char* lineIndent) : separator_(std::string(",\n") + lineIndent), end_("\n}") {
        text_ = std::string("{\n") + lineIndent;
    }
    // The value goes in unquoted, so it must already be valid JSON; members_ puts the separator
    // before every member but the first.
    JsonObject& raw(const char* name, const std::string& value) {
        if (members_++ > 0) text_ += separator_;
        text_ += '"';
        text_ += name;
        text_ += "\": ";
        text_ += value;
        return *this;
    }
    JsonObject& text(const char* name, const std::string& value) { return raw(name, jsonString(value)); }
    JsonObject& integer(const char* name, int64_t value) { return raw(name, number(value)); }
    JsonObject& boolean(const char* name, bool value) { return raw(name, value ? "true" : "false"); }
    // Leaves the object as it is, so it can be called more than once.
    std::string done() const { return text_ + end_; }

private:
    std::string separator_ = ", ";
    std::string end_ = "}";
    std::string text_ = "{";
    int members_ = 0;
};

// Items one to a line, at the indent given.
std::string jsonList(const std::vector<std::string>& items, const std::string& indent) {
    // An empty list is written as [] rather than as brackets on lines of their own.
    if (items.empty()) return "[]";
    std::string text = "[\n";
    // Each item one step deeper than indent, every one but the last followed by a comma.
    for (std::size_t i = 0; i < items.size(); ++i) text += indent + "  " + items[i] + (i + 1 < items.size() ? ",\n" : "\n");
    return text + indent + "]";
}

// Always compact, on one line. String values are quoted; int and object values go in raw, since
// value already holds the digits, an object property holding the id of another object.
std::string jsonProperties(const std::vector<MapProperty>& properties) {
    std::string text = "[";
    for (std::size_t i = 0; i < properties.size(); ++i) {
        const MapProperty& property = properties[i];
        JsonObject item;
        item.text("name", property.name).text("type", propertyTypeName(property.type));
        if (property.type == MapPropertyType::String)
            item.text("value", property.value);
        else
            item.raw("value", property.value);
        text += (i > 0 ? ", " : "") + item.done();
    }
    return text + "]";
}

// The id always comes first, and the name is always empty. gid, point and polyline appear only
// when set, and rotation is always 0.
std::string jsonObject(const MapObject& object) {
    JsonObject item;
    item.integer("id", object.id);
    if (object.gid != 0) item.integer("gid", object.gid);
    item.text("name", "").text("type", object.type).integer("x", object.x).integer("y", object.y);
    item.integer("width", object.width).integer("height", object.height).integer("rotation", 0);
    if (object.point) item.boolean("point", true);
    if (!object.polyline.empty()) {
        std::string points = "[";
        for (std::size_t i = 0; i < object.polyline.size(); ++i)
            points += (i > 0 ? ", " : "") +
                      JsonObject().integer("x", object.polyline[i].x).integer("y", object.polyline[i].y).done();
        item.raw("polyline", points + "]");
    }
    item.boolean("visible", object.visible);
    if (!object.properties.empty()) item.raw("properties", jsonProperties(object.properties));
    return item.done();
}

std::string jsonLayer(const TiledMap& map, const MapLayer& layer) {
    JsonObject item;
    item.integer("id", layer.id).text("name", layer.name);
    switch (layer.kind) {
    case MapLayerKind::Image:
        item.text("type", "imagelayer").text("image", layer.image);
        if (layer.imageWidth > 0) item.integer("imagewidth", layer.imageWidth).integer("imageheight", layer.imageHeight);
        break;
    case MapLayerKind::Tiles: {
        item.text("type", "tilelayer").integer("width", map.width).integer("height", map.height);
        // A row of the map to a line.
        std::string data = "[";
        for (std::size_t i = 0; i < layer.data.size(); ++i) {
            // A new line begins at each multiple of the width; with width 3, the entries at
            // indexes 3 and 6 start lines, each indented by eight spaces.
            if (i > 0) data += (i % static_cast<std::size_t>(map.width) == 0) ? ",\n        " : ",";
            data += number(layer.data[i]);
        }
        item.raw("data", data + "]");
        break;
    }
    case MapLayerKind::Objects: {
        item.text("type", "objectgroup").text("draworder", "index");
        if (!layer.colour.empty()) item.text("color", layer.colour);
        std::vector<std::string> objects;
        for (const MapObject& object : layer.objects) objects.push_back(jsonObject(object));
        item.raw("objects", jsonList(objects, "      "));
        break;
    }
    }
    // Written after the kind's own members, for every kind of layer.
    item.integer("x", 0).integer("y", 0).integer("opacity", 1).boolean("visible", layer.visible);
    if (!layer.properties.empty()) item.raw("properties", jsonProperties(layer.properties));
    return item.done();
}

std::string jsonTileset(const MapTileset& tileset) {
    JsonObject item;
    item.integer("firstgid", tileset.firstGid).text("name", tileset.name);
    item.integer("tilewidth", tileset.tileWidth).integer("tileheight", tileset.tileHeight);
    item.integer("tilecount", tileset.tileCount).integer("columns", tileset.columns);
    item.integer("margin", 0).integer("spacing", 0);
    // A tileset with an image names it and its size; a collection of images gets a 1x1 orthogonal
    // grid instead.
    if (!tileset.image.empty()) {
        item.text("image", tileset.image).integer("imagewidth", tileset.imageWidth);
        item.integer("imageheight", tileset.imageHeight);
    } else {
        item.raw("grid", JsonObject().text("orientation", "orthogonal").integer("width", 1).integer("height", 1).done());
    }
    std::vector<std::string> tiles;
    for (const MapTile& tile : tileset.tiles) {
        JsonObject entry;
        entry.integer("id", tile.id).text("type", tile.type);
        if (!tile.image.empty())
            entry.text("image", tile.image).integer("imagewidth", tile.imageWidth).integer("imageheight", tile.imageHeight);
        tiles.push_back(entry.done());
    }
    // Written even when empty, as [].
    item.raw("tiles", jsonList(tiles, "      "));
    return item.done();
}

// XML ----------------------------------------------------------------------------------------------

std::string xmlEscaped(const std::string& text) {
    // Other bytes below 0x20 are dropped by the default branch; bytes of 0x80 and above are kept,
    // so UTF-8 passes through.
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&apos;"; break;
        // In an attribute a reader would take these for spaces; XML has no other control characters.
        case '\t': escaped += "&#9;"; break;
        case '\n': escaped += "&#10;"; break;
        case '\r': escaped += "&#13;"; break;
        default:
            if (static_cast<unsigned char>(c) >= 0x20) escaped += c;
        }
    }
    return escaped;
}

std::string attribute(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + xmlEscaped(value) + "\"";
}
// Numbers go through the same escaping path as text; their digits need none.
std::string attribute(const char* name, int64_t value) { return attribute(name, number(value)); }

std::string xmlProperties(const std::vector<MapProperty>& properties, const std::string& indent) {
    // No properties give no text at all, so no empty element is written.
    if (properties.empty()) return {};
    std::string text = indent + "<properties>\n";
    for (const MapProperty& property : properties) {
        text += indent + " <property" + attribute("name", property.name);
        // The type is left out for strings, as the XML format takes string as its default.
        if (property.type != MapPropertyType::String) text += attribute("type", propertyTypeName(property.type));
        text += attribute("value", property.value) + "/>\n";
    }
    return text + indent + "</properties>\n";
}

std::string xmlObject(const MapObject& object) {
    // The size is written only when one side is non-zero, and visible only when false. The element
    // closes itself when it has no properties, point or polyline inside.
    std::string text = "  <object" + attribute("id", object.id);
    if (!object.type.empty()) text += attribute("type", object.type);
    if (object.gid != 0) text += attribute("gid", object.gid);
    text += attribute("x", object.x) + attribute("y", object.y);
    if (object.width != 0 || object.height != 0) text += attribute("width", object.width) + attribute("height", object.height);
    if (!object.visible) text += attribute("visible", 0);
    const std::string properties = xmlProperties(object.properties, "   ");
    std::string inside = properties;
    if (object.point) inside += "   <point/>\n";
    if (!object.polyline.empty()) {
        std::string points;
        // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) of "" + std::string.
        for (const MapPoint& point : object.polyline) {
            if (!points.empty()) points += ' ';
            points += number(point.x);
            points += ',';
            points += number(point.y);
        }
        // Points as "x,y x,y", relative to the object's x and y.
        inside += "   <polyline" + attribute("points", points) + "/>\n";
    }
    if (inside.empty()) return text + "/>\n";
    return text + ">\n" + inside + "  </object>\n";
}

std::string xmlLayer(const TiledMap& map, const MapLayer& layer) {
    std::string head = attribute("id", layer.id) + attribute("name", layer.name);
    // Visibility is written only for a hidden layer, as 0.
    const std::string hidden = layer.visible ? "" : attribute("visible", 0);
    const std::string properties = xmlProperties(layer.properties, "  ");
    switch (layer.kind) {
    case MapLayerKind::Image: {
        std::string image = "  <image" + attribute("source", layer.image);
        if (layer.imageWidth > 0) image += attribute("width", layer.imageWidth) + attribute("height", layer.imageHeight);
        return " <imagelayer" + head + hidden + ">\n" + properties + image + "/>\n </imagelayer>\n";
    }
    case MapLayerKind::Tiles: {
        std::string data;
        for (std::size_t i = 0; i < layer.data.size(); ++i) {
            data += number(layer.data[i]);
            if (i + 1 < layer.data.size()) data += ',';
            // A newline after each full row, and a comma after every entry but the last; width 3
            // with six cells gives "1,2,3,\n4,5,6\n".
            if ((i + 1) % static_cast<std::size_t>(map.width) == 0) data += '\n';
        }
        return " <layer" + head + attribute("width", map.width) + attribute("height", map.height) + hidden + ">\n" +
               properties + "  <data encoding=\"csv\">\n" + data + "</data>\n </layer>\n";
    }
    case MapLayerKind::Objects: {
        std::string text = " <objectgroup" + head;
        if (!layer.colour.empty()) text += attribute("color", layer.colour);
        text += hidden + attribute("draworder", "index") + ">\n" + properties;
        for (const MapObject& object : layer.objects) text += xmlObject(object);
        return text + " </objectgroup>\n";
    }
    }
    // Reached only by a kind outside the three cases, and then the layer writes nothing.
    return {};
}

std::string xmlTileset(const MapTileset& tileset) {
    std::string text = " <tileset" + attribute("firstgid", tileset.firstGid) + attribute("name", tileset.name) +
                       attribute("tilewidth", tileset.tileWidth) + attribute("tileheight", tileset.tileHeight) +
                       attribute("tilecount", tileset.tileCount) + attribute("columns", tileset.columns) + ">\n";
    if (!tileset.image.empty())
        text += "  <image" + attribute("source", tileset.image) + attribute("width", tileset.imageWidth) +
                attribute("height", tileset.imageHeight) + "/>\n";
    else
        text += "  <grid orientation=\"orthogonal\" width=\"1\" height=\"1\"/>\n";
    for (const MapTile& tile : tileset.tiles) {
        text += "  <tile" + attribute("id", tile.id) + attribute("type", tile.type);
        if (tile.image.empty()) {
            text += "/>\n";
            continue;
        }
        // A tile of a collection gets a nested image element, its size before its source.
        text += ">\n   <image" + attribute("width", tile.imageWidth) + attribute("height", tile.imageHeight) +
                attribute("source", tile.image) + "/>\n  </tile>\n";
    }
    return text + " </tileset>\n";
}
}  // namespace

std::string tiledMapJson(const TiledMap& map) {
    // The top level is spread over lines at a two-space indent, and the text ends with a newline.
    JsonObject item("  ");
    item.text("type", "map").text("version", FormatVersion).text("tiledversion", TiledVersion);
    item.text("orientation", "orthogonal").text("renderorder", "right-down").boolean("infinite", false);
    item.integer("width", map.width).integer("height", map.height);
    item.integer("tilewidth", map.tileWidth).integer("tileheight", map.tileHeight);
    item.integer("nextlayerid", map.nextLayerId).integer("nextobjectid", map.nextObjectId);
    // Written as -1, with no compression level set.
    item.integer("compressionlevel", -1);
    item.raw("properties", jsonProperties(map.properties));
    std::vector<std::string> tilesets, layers;
    for (const MapTileset& tileset : map.tilesets) tilesets.push_back(jsonTileset(tileset));
    for (const MapLayer& layer : map.layers) layers.push_back(jsonLayer(map, layer));
    item.raw("tilesets", jsonList(tilesets, "  "));
    item.raw("layers", jsonList(layers, "  "));
    return item.done() + "\n";
}

std::string tiledMapXml(const TiledMap& map) {
    // The header is one element: format and editor versions, fixed orthogonal and right-down
    // settings, the size in cells and pixels, a finite map (infinite 0) and the next free ids.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map" + attribute("version", FormatVersion) +
                       attribute("tiledversion", TiledVersion) + attribute("orientation", "orthogonal") +
                       attribute("renderorder", "right-down") + attribute("width", map.width) +
                       attribute("height", map.height) + attribute("tilewidth", map.tileWidth) +
                       attribute("tileheight", map.tileHeight) + attribute("infinite", 0) +
                       attribute("nextlayerid", map.nextLayerId) + attribute("nextobjectid", map.nextObjectId) + ">\n";
    text += xmlProperties(map.properties, " ");
    for (const MapTileset& tileset : map.tilesets) text += xmlTileset(tileset);
    for (const MapLayer& layer : map.layers) text += xmlLayer(map, layer);
    // Tilesets come before layers, as the layers' gids refer to them.
    return text + "</map>\n";
}
