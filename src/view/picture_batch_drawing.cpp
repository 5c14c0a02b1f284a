#include "view/picture_batch.h"

#include <cstring>
#include <string>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include "rlgl.h"

namespace {
// raylib's own fragment shader multiplies the texel by colDiffuse and the vertex colour, both white
// for these pictures, which changes nothing; here the vertex colour's red and green channels name
// the group and the layer of the picture.
std::string fragmentShaderFor(std::size_t groups) {
    std::string code =
        "#version 330\n"
        "in vec2 fragTexCoord;\n"
        "in vec4 fragColor;\n"
        "out vec4 finalColor;\n"
        "uniform vec4 colDiffuse;\n";
    for (std::size_t i = 0; i < groups; ++i) code += "uniform sampler2DArray group" + std::to_string(i) + ";\n";
    code +=
        "void main()\n"
        "{\n"
        "    int group = int(fragColor.r*255.0 + 0.5);\n"
        "    vec3 place = vec3(fragTexCoord, floor(fragColor.g*255.0 + 0.5));\n"
        "    vec4 texelColor = vec4(0.0);\n";
    for (std::size_t i = 0; i < groups; ++i)
        code += std::string(i == 0 ? "    if" : "    else if") + " (group == " + std::to_string(i) +
                ") texelColor = texture(group" + std::to_string(i) + ", place);\n";
    code +=
        "    finalColor = texelColor*colDiffuse;\n"
        "}\n";
    return code;
}

// A texture array of the pictures' pixels as 8-bit RGBA (a picture without alpha gets 255, which
// samples as the 1.0 it had), filtered and wrapped as raylib sets up its own textures.
unsigned loadArray(const std::vector<Texture2D>& pictures, int width, int height) {
    const std::size_t layerBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    std::vector<unsigned char> pixels(layerBytes * pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        Image image = LoadImageFromTexture(pictures[i]);
        ImageFormat(&image, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
        if (image.data && image.width == width && image.height == height)
            std::memcpy(pixels.data() + i * layerBytes, image.data, layerBytes);
        UnloadImage(image);
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D_ARRAY, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, width, height, static_cast<GLsizei>(pictures.size()), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    return id;
}
}  // namespace

void PictureBatch::load(const std::vector<Texture2D>& pictures) {
    unload();
    // Up to 255 groups and layers fit the colour channels; far fewer texture units exist.
    constexpr std::size_t MostGroups = 8;
    std::vector<std::vector<Texture2D>> members;
    for (const Texture2D& picture : pictures) {
        std::size_t group = 0;
        while (group < groups.size() && (groups[group].width != picture.width || groups[group].height != picture.height))
            ++group;
        if (group == groups.size()) {
            if (groups.size() == MostGroups) {
                unload();
                return;
            }
            groups.push_back({picture.width, picture.height, 0, 0});
            members.emplace_back();
        }
        places.push_back({picture.id, static_cast<unsigned char>(group),
                          static_cast<unsigned char>(members[group].size())});
        members[group].push_back(picture);
    }
    // No vertex shader of its own: raylib's places the quads, exactly as for any other drawing.
    shader = LoadShaderFromMemory(nullptr, fragmentShaderFor(groups.size()).c_str());
    if (!IsShaderValid(shader)) {
        shader = Shader{};
        unload();
        return;
    }
    for (std::size_t i = 0; i < groups.size(); ++i) {
        groups[i].arrayId = loadArray(members[i], groups[i].width, groups[i].height);
        groups[i].layers = static_cast<int>(members[i].size());
        const int unit = static_cast<int>(i) + 1;
        SetShaderValue(shader, GetShaderLocation(shader, ("group" + std::to_string(i)).c_str()), &unit,
                       SHADER_UNIFORM_INT);
    }
}

void PictureBatch::unload() {
    if (shader.id != 0) UnloadShader(shader);
    shader = Shader{};
    for (const SizeGroup& group : groups)
        if (group.arrayId != 0) glDeleteTextures(1, &group.arrayId);
    groups.clear();
    places.clear();
}

bool PictureBatch::holdsExactly(const std::vector<Texture2D>& pictures) const {
    if (!available() || pictures.size() != places.size()) return false;
    for (std::size_t i = 0; i < places.size(); ++i)
        if (pictures[i].id != places[i].id) return false;
    return true;
}

void PictureBatch::begin() const {
    BeginShaderMode(shader);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        rlActiveTextureSlot(static_cast<int>(i) + 1);
        glBindTexture(GL_TEXTURE_2D_ARRAY, groups[i].arrayId);
    }
    rlActiveTextureSlot(0);
}

void PictureBatch::end() const {
    EndShaderMode();
    for (std::size_t i = 0; i < groups.size(); ++i) {
        rlActiveTextureSlot(static_cast<int>(i) + 1);
        glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    }
    rlActiveTextureSlot(0);
}

bool PictureBatch::draw(const Texture2D& picture, const PictureQuad& quad) const {
    if (picture.id == 0) return false;
    for (const Place& place : places) {
        if (place.id != picture.id) continue;
        // Every quad names the first picture's texture, so raylib keeps them in one draw call; the
        // picture's own size still sets the texture coordinates.
        Texture2D named = picture;
        named.id = places.front().id;
        DrawTexturePro(named, quad.source, quad.destination, quad.origin, quad.rotation,
                       Color{place.group, place.layer, 0, 255});
        return true;
    }
    return false;
}
