// What the shapes share in drawing themselves with OpenGL.
#pragma once

#include <span>

#include "foundation/geometry/vector.h"
#include "platform/opengl/gl_color.h"

namespace quorin {

inline void gl_normal(const FVector& normal) {
    glNormal3f(normal.x, normal.y, normal.z);
}

// With `texture_coords`, one for each point.
inline void gl_primitive(GLenum mode, std::span<const FVector> points, std::span<const FPoint> texture_coords = {}) {
    glBegin(mode);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!texture_coords.empty()) glTexCoord2f(texture_coords[i].x, texture_coords[i].y);
        glVertex3f(points[i].x, points[i].y, points[i].z);
    }
    glEnd();
}

// Both sides of a face are drawn while it lives. Whatever is switched on or off meanwhile is put back too.
class two_sided_scope {
public:
    two_sided_scope() {
        glPushAttrib(GL_ENABLE_BIT);
        glDisable(GL_CULL_FACE);
    }
    ~two_sided_scope() { glPopAttrib(); }
    two_sided_scope(const two_sided_scope&) = delete;
    two_sided_scope& operator=(const two_sided_scope&) = delete;
};

}  // namespace quorin
