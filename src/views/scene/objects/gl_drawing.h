// Short forms of the OpenGL calls that the scene's objects make.
#pragma once

#include <cmath>

#include "foundation/color/color.h"
#include "foundation/geometry/vector.h"
#include "platform/opengl/gl_helpers.h"

namespace mesaform {

inline void gl_vertex(const quorin::FVector& point) {
    glVertex3f(point.x, point.y, point.z);
}

inline void gl_normal(const quorin::FVector& normal) {
    glNormal3f(normal.x, normal.y, normal.z);
}

inline void gl_translate(const quorin::FVector& offset) {
    glTranslatef(offset.x, offset.y, offset.z);
}

inline void gl_paint(const quorin::_RGBcolor& color, float opacity = 1) {
    glColor4f(color.r, color.g, color.b, opacity);
}

// OpenGL squares the way from each vertex to the light, which overflows in floats for a light farther than some
// 1e19. From beyond 1e18 the light comes in along one direction everywhere, to the last bit, so it is given as that.
inline void gl_place_light(const quorin::FVector& position) {
    const double x = position.x, y = position.y, z = position.z;
    const double distance = std::sqrt(x * x + y * y + z * z);
    if (distance > 1e18) {
        const GLfloat direction[] = {static_cast<GLfloat>(x / distance), static_cast<GLfloat>(y / distance),
                                     static_cast<GLfloat>(z / distance), 0};
        glLightfv(GL_LIGHT0, GL_POSITION, direction);
        return;
    }
    const GLfloat place[] = {position.x, position.y, position.z, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, place);
}

inline void gl_blend_by_alpha() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Puts back the modelview matrix, what is enabled, and the groups of state in `also`.
class gl_drawing_scope {
public:
    explicit gl_drawing_scope(GLbitfield also = 0) {
        glPushAttrib(GL_ENABLE_BIT | also);
        glPushMatrix();
    }
    ~gl_drawing_scope() {
        glPopMatrix();
        glPopAttrib();
    }
    gl_drawing_scope(const gl_drawing_scope&) = delete;
    gl_drawing_scope& operator=(const gl_drawing_scope&) = delete;
};

// For lines, which have no normal to be lit by.
class gl_line_scope : gl_drawing_scope {
public:
    gl_line_scope(const quorin::_RGBcolor& color, float width) : gl_drawing_scope(GL_LINE_BIT | GL_POINT_BIT) {
        glDisable(GL_LIGHTING);
        gl_paint(color);
        glLineWidth(width > 0 ? width : 1);
        glPointSize(width > 0 ? width : 1);
    }
};

}  // namespace mesaform
