#pragma once

#include <vector>

#include "raylib.h"
#include "view/view.h"

// Pictures of several textures drawn in one draw call. raylib starts a new draw call at every change
// of texture, and a software renderer pays dearly for each: a town's pieces alternate pictures. In a
// batch every quad names one texture and the quad's colour says which picture it shows; a shader
// samples that picture at the very coordinates raylib computed, so each pixel comes out as
// DrawTexturePro with a white tint makes it. Pictures of one size share a texture array, since the
// renderer's cost grows with the number of textures the shader chooses from. All of it draws: it is
// in picture_batch_drawing.cpp.
class PictureBatch {
public:
    // Needs the window's graphics context. Stays unavailable when the shader cannot be built.
    void load(const std::vector<Texture2D>& pictures);
    void unload();
    bool available() const { return shader.id != 0; }
    // Whether the batch was loaded from exactly these textures (by their ids, in order).
    bool holdsExactly(const std::vector<Texture2D>& pictures) const;

    // Between begin and end, draw only through draw; anything else that draws ends the batch first.
    void begin() const;
    void end() const;
    // DrawTexturePro of a picture of the batch at the quad, tinted white; false, drawing nothing, for a
    // texture the batch does not hold.
    bool draw(const Texture2D& picture, const PictureQuad& quad) const;

private:
    // One texture array, holding the pictures of one size.
    struct SizeGroup {
        int width = 0;
        int height = 0;
        unsigned arrayId = 0;
        int layers = 0;
    };
    // Where a picture went: its group and layer.
    struct Place {
        unsigned id = 0;
        unsigned char group = 0;
        unsigned char layer = 0;
    };

    Shader shader{};
    std::vector<SizeGroup> groups;  // group i is bound to texture unit 1 + i
    std::vector<Place> places;      // in the order the pictures were given
};
