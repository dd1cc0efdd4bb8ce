/*
 * Draws, hit-tests and grounds a flat rectangle from corners worked out in advance.
 * update_geometry() derives those corners and the inverse orientation from position, scale and
 * orientation, and the other methods rely on them, so it has to run after each change. The shift
 * onto the ground is kept apart and added only while drawing, so rays and surface coordinates use
 * the corners without it.
 */
#include "scene/shapes/rect_scene_object.h"

#include <algorithm>

#include "heightfield/heightfield.h"
#include "heightfield/surface/sampling.h"
#include "images/bitmaps/bitmap.h"
#include "scene/shapes/shape_gl.h"

namespace quorin {
namespace {

// The fifth point repeats the first, so that a line strip closes. The four texture coordinates
// follow the same order, with the image's v running downwards.
constexpr std::array<FVector, 5> unit_square{
    {{-.5f, -.5f, 0}, {-.5f, .5f, 0}, {.5f, .5f, 0}, {.5f, -.5f, 0}, {-.5f, -.5f, 0}}};
constexpr std::array<FPoint, 4> texture_coords{{{0, 1}, {0, 0}, {1, 0}, {1, 1}}};

}  // namespace

void rect_scene_object::update_geometry() {
    inverse_orientation_ = orientation;
    inverse_orientation_.invert();
    std::ranges::transform(unit_square, loop_.begin(), [this](const FVector& corner) { return to_scene(corner); });
}

void rect_scene_object::face_point(const FVector& eye) {
    const FVector front = -FVector::unit_z();
    // Leaving out the height keeps the rectangle upright. With the eye straight above or below, no
    // direction is left and the angle is 0.
    const FVector towards{eye.x - position.x, 0, eye.z - position.z};
    const float angle = towards.length() > 0 ? towards.angle_to(front, true) : 0;
    orientation.set_identity();
    // The angle has no sign, so the side on which the eye lies decides which way to turn.
    orientation.rotate_about_axis(FVector::unit_y(), towards.x > 0 ? -angle : angle);
    update_geometry();
}

bool rect_scene_object::is_transparent() const {
    return image.image() && image.image()->has_alpha();
}

void rect_scene_object::draw_GL(bool outline) {
    auto lifted = loop_;
    for (FVector& corner : lifted) corner.y += ground_shift_;
    gl_color(color);
    if (outline) return gl_primitive(GL_LINE_STRIP, lifted);

    const two_sided_scope two_sided;
    const auto corners = std::span(lifted).first(4);
    gl_normal(normal());
    if (!image.is_texture_ready()) return gl_primitive(GL_QUADS, corners);

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    image.bind_texture();
    gl_primitive(GL_QUADS, corners, texture_coords);
}

std::optional<FVector> rect_scene_object::intersect_ray(const fray& ray) const {
    constexpr float nearest = 0.00001f;
    constexpr float farthest = 1e10f;
    const FVector facing = normal();
    const float approach = dot(facing, ray.direction);
    if (std::abs(approach) < nearest) return std::nullopt;
    // For the plane z = 5 with normal (0, 0, 1), a ray from the origin along +z gives t = 5 / 1 =
    // 5.
    const float t = dot(facing, loop_[0] - ray.origin) / approach;
    // Written as a negation so that a NaN is rejected as well.
    if (!(t >= nearest && t <= farthest)) return std::nullopt;

    // Inside, or on an edge, is behind none of the four edges. A rectangle without an area has no inside.
    const FVector hit = ray.point_at(t);
    for (int edge = 0; edge < 4; ++edge) {
        // The cross product of an edge and the normal points into the rectangle, so a negative dot
        // product means that the hit lies beyond that edge.
        const FVector inwards = cross(loop_[edge + 1] - loop_[edge], facing);
        if (dot(inwards, hit - loop_[edge]) < 0 || inwards.length() == 0) return std::nullopt;
    }
    return hit;
}

std::optional<FPoint> rect_scene_object::surface_coords(const FVector& point) const {
    // Turned back into the rectangle's own axes, z is the distance from its plane. On an 8 by 12
    // rectangle, a point 2 across and 9 up from the first corner gives (0.25, 0.75).
    const FVector from_corner = inverse_orientation_.transform(point - loop_[0]);
    const FVector diagonal = inverse_orientation_.transform(loop_[2] - loop_[0]);
    if (std::abs(from_corner.z) > 0.01f) return std::nullopt;
    return FPoint{from_corner.x / diagonal.x, from_corner.y / diagonal.y};
}

void rect_scene_object::replace_bitmap(const bitmap* old, bitmap* replacement) {
    image.replace_bitmap(old, replacement);
}

void rect_scene_object::adapt_to_heightfield(const heightfield& hf) {
    const FVector centre = (loop_[0] + loop_[2]) / 2;
    // The scene's origin is the middle of the heightfield, and rows run against z. On a 101 by 101
    // field, a centre at x = 10, z = 10 is column 60, row 40.
    const double column = centre.x + (hf.width() - 1) * 0.5;
    const double row = -centre.z + (hf.breadth() - 1) * 0.5;
    if (!hf.contains(column, row)) return;
    const float lowest = std::ranges::min(loop_, {}, &FVector::y).y;
    // Brings the lowest corner to ground_height above the ground: with that corner at -4, an
    // elevation of 100 and a ground_height of 0, the shift is 104.
    ground_shift_ = static_cast<float>(interpolated_elevation(hf, column, row)) + ground_height - lowest;
}

}  // namespace quorin
