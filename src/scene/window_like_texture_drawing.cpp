/*
 * Asks the GL driver to store a render texture top row first, as the window's buffer is.
 */
#include "scene/window_like_texture_drawing.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include "rlgl.h"

bool flipLikeTheWindow(const RenderTexture2D& target) {
    // Drain older errors so only this request's error counts.
    while (glGetError() != GL_NO_ERROR) {
    }
    rlEnableFramebuffer(target.id);
    glFramebufferParameteri(GL_FRAMEBUFFER, GL_FRAMEBUFFER_FLIP_Y_MESA, GL_TRUE);
    const bool flipped = glGetError() == GL_NO_ERROR;
    rlDisableFramebuffer();
    return flipped;
}
