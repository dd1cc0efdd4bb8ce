/*
 * Draws lines, polylines and triangles directly from their stored points, without any matrix.
 */
#include "scene/shapes/point_shapes.h"

#include "scene/shapes/shape_gl.h"

namespace quorin {

void line_scene_object::draw_GL(bool) {
    gl_color(color);
    gl_primitive(GL_LINES, ends());
}

void polyline_scene_object::draw_GL(bool) {
    if (points.empty()) return;
    gl_color(color);
    gl_primitive(GL_LINE_STRIP, points.span());
}

void triangle_scene_object::draw_GL(bool outline) {
    gl_color(color);
    const auto corners = loop();
    if (outline) return gl_primitive(GL_LINE_STRIP, corners);
    // With p2 along +x and p3 along +y from the position, the normal points to -z.
    gl_normal(-cross(p2 - position, p3 - position).normalized_or_up());
    gl_primitive(GL_TRIANGLES, std::span(corners).first(3));
}

}  // namespace quorin
