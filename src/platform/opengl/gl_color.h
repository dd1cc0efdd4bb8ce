// Hands our colours to OpenGL.
#pragma once

#include <GL/gl.h>

#include "foundation/color/color.h"

namespace quorin {

inline void gl_color(const _RGBcolor& color) {
    glColor3f(color.r, color.g, color.b);
}

}  // namespace quorin
