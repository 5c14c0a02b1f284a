#include "scene/scene_depth.h"

#include <cmath>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include "rlgl.h"

namespace {
// The depth comes in the vertex colour, 24 bits with red the highest; each byte is rounded back to its
// whole value before it is put together, so that the depth is exact.
const char* const DepthFromTintVertexShader = R"(#version 330
in vec3 vertexPosition;
in vec2 vertexTexCoord;
in vec4 vertexColor;
uniform mat4 mvp;
out vec2 fragTexCoord;
void main()
{
    fragTexCoord = vertexTexCoord;
    vec3 bytes = floor(vertexColor.rgb*255.0 + 0.5);
    float depth = dot(bytes, vec3(65536.0, 256.0, 1.0))/16777215.0;
    vec4 position = mvp*vec4(vertexPosition, 1.0);
    gl_Position = vec4(position.xy, (depth*2.0 - 1.0)*position.w, position.w);
}
)";

// Only opaque pixels stand in front of anything.
const char* const DepthFragmentShader = R"(#version 330
in vec2 fragTexCoord;
uniform sampler2D texture0;
out vec4 finalColor;
void main()
{
    vec4 texel = texture(texture0, fragTexCoord);
    if (texel.a < 1.0) discard;
    finalColor = texel;
}
)";

// raylib's own fragment shader, and the depth of the same texel.
const char* const PresentFragmentShader = R"(#version 330
in vec2 fragTexCoord;
in vec4 fragColor;
uniform sampler2D texture0;
uniform sampler2D depthTexture;
uniform vec4 colDiffuse;
out vec4 finalColor;
void main()
{
    finalColor = texture(texture0, fragTexCoord)*colDiffuse*fragColor;
    gl_FragDepth = texture(depthTexture, fragTexCoord).r;
}
)";

// raylib's own fragment shader with a white tint (the tint carries the depth, not a colour), for
// pictures whose every pixel is opaque or transparent: a transparent one is left out, so that an
// opaque one replaces what is there, as blending it would, without reading it.
const char* const MoverFragmentShader = R"(#version 330
in vec2 fragTexCoord;
uniform sampler2D texture0;
uniform vec4 colDiffuse;
out vec4 finalColor;
void main()
{
    vec4 texel = texture(texture0, fragTexCoord);
    if (texel.a < 0.5) discard;
    finalColor = texel*colDiffuse;
}
)";

Shader loadOrEmpty(const char* vertex, const char* fragment) {
    Shader shader = LoadShaderFromMemory(vertex, fragment);
    if (IsShaderValid(shader)) return shader;
    if (shader.id != 0) UnloadShader(shader);
    return Shader{};
}

void unloadIfLoaded(Shader& shader) {
    if (shader.id != 0) UnloadShader(shader);
    shader = Shader{};
}

void restoreDefaults() {
    rlDrawRenderBatchActive();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}
}  // namespace

void SceneDepth::load() {
    unload();
    depthShader_ = loadOrEmpty(DepthFromTintVertexShader, DepthFragmentShader);
    presentShader_ = loadOrEmpty(nullptr, PresentFragmentShader);
    moverShader_ = loadOrEmpty(DepthFromTintVertexShader, MoverFragmentShader);
    if (presentShader_.id != 0) depthTextureLocation_ = GetShaderLocation(presentShader_, "depthTexture");
    if (!available()) unload();
}

void SceneDepth::unload() {
    unloadIfLoaded(depthShader_);
    unloadIfLoaded(presentShader_);
    unloadIfLoaded(moverShader_);
    depthTextureLocation_ = -1;
}

Color SceneDepth::depthTint(float depth) {
    const auto value = static_cast<uint32_t>(std::lround(std::fmin(std::fmax(depth, 0.0f), 1.0f) * 16777215.0f));
    return {static_cast<unsigned char>(value >> 16), static_cast<unsigned char>((value >> 8) & 255),
            static_cast<unsigned char>(value & 255), 255};
}

void SceneDepth::beginDepthPass() const {
    rlDrawRenderBatchActive();
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    BeginShaderMode(depthShader_);
}

void SceneDepth::endDepthPass() const {
    EndShaderMode();
    restoreDefaults();
}

void SceneDepth::drawWithDepth(const RenderTexture2D& picture, bool storedTopRowFirst, Vector2 corner,
                               const std::vector<PixelBox>& boxes) const {
    rlDrawRenderBatchActive();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    // Replace instead of blend, as the picture's colours are exactly what drawing there would make.
    rlSetBlendFactors(RL_ONE, RL_ZERO, RL_FUNC_ADD);
    BeginBlendMode(BLEND_CUSTOM);
    BeginShaderMode(presentShader_);
    rlActiveTextureSlot(1);
    glBindTexture(GL_TEXTURE_2D, picture.depth.id);
    rlActiveTextureSlot(0);
    const int unit = 1;
    SetShaderValue(presentShader_, depthTextureLocation_, &unit, SHADER_UNIFORM_INT);
    const float height = static_cast<float>(picture.texture.height);
    for (const PixelBox& box : boxes) {
        const float left = static_cast<float>(box.left), top = static_cast<float>(box.top);
        const float boxWidth = static_cast<float>(box.right - box.left), boxHeight = static_cast<float>(box.bottom - box.top);
        // Stored bottom row first, the box's rows lie upside down from the bottom.
        const Rectangle source = storedTopRowFirst
                                     ? Rectangle{left, top, boxWidth, boxHeight}
                                     : Rectangle{left, height - static_cast<float>(box.bottom), boxWidth, -boxHeight};
        DrawTextureRec(picture.texture, source, {corner.x + left, corner.y + top}, WHITE);
    }
    rlDrawRenderBatchActive();
    rlActiveTextureSlot(1);
    glBindTexture(GL_TEXTURE_2D, 0);
    rlActiveTextureSlot(0);
    EndShaderMode();
    EndBlendMode();
    restoreDefaults();
}

void SceneDepth::beginMoverPass() const {
    rlDrawRenderBatchActive();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_FALSE);
    rlSetBlendFactors(RL_ONE, RL_ZERO, RL_FUNC_ADD);
    BeginBlendMode(BLEND_CUSTOM);
    BeginShaderMode(moverShader_);
}

void SceneDepth::endMoverPass() const {
    EndShaderMode();
    EndBlendMode();
    restoreDefaults();
}

RenderTexture2D loadRenderTextureWithDepth(int width, int height) {
    RenderTexture2D target{};
    target.id = rlLoadFramebuffer();
    if (target.id == 0) return target;
    rlEnableFramebuffer(target.id);
    target.texture = {rlLoadTexture(nullptr, width, height, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, 1), width, height, 1,
                      PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    target.depth = {rlLoadTextureDepth(width, height, false), width, height, 1, 19};
    rlFramebufferAttach(target.id, target.texture.id, RL_ATTACHMENT_COLOR_CHANNEL0, RL_ATTACHMENT_TEXTURE2D, 0);
    rlFramebufferAttach(target.id, target.depth.id, RL_ATTACHMENT_DEPTH, RL_ATTACHMENT_TEXTURE2D, 0);
    const bool complete = rlFramebufferComplete(target.id);
    rlDisableFramebuffer();
    if (!complete || target.texture.id == 0 || target.depth.id == 0) {
        if (target.texture.id != 0) rlUnloadTexture(target.texture.id);
        rlUnloadFramebuffer(target.id);
        return RenderTexture2D{};
    }
    return target;
}

void copyBoxes(const RenderTexture2D& from, const RenderTexture2D& to, const std::vector<PixelBox>& boxes,
               bool withDepths) {
    if (boxes.empty()) return;
    rlDrawRenderBatchActive();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.id);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.id);
    // The renderer's rows count from the bottom, whichever way the textures are stored: both are
    // stored alike, so the same rows of each are the same pixels.
    const int height = from.texture.height;
    const GLbitfield buffers = GL_COLOR_BUFFER_BIT | (withDepths ? GL_DEPTH_BUFFER_BIT : 0);
    for (const PixelBox& box : boxes)
        glBlitFramebuffer(box.left, height - box.bottom, box.right, height - box.top, box.left, height - box.bottom,
                          box.right, height - box.top, buffers, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
