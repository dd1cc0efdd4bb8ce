/*
 * Draws, maps and hit-tests a box that is stored as a centre, an orientation and a scale. Drawing
 * and mapping both start from a cube with edges of length 1 around the origin, which the scale,
 * the orientation and the position carry into the scene, in that order. Whether a face set exists
 * decides between a plain box and one with images on some faces. Hit-testing uses only the
 * position and the scale.
 */
#include "scene/shapes/box_scene_object.h"

#include <algorithm>

#include "platform/opengl/gl_helpers.h"
#include "scene/shapes/shape_gl.h"

namespace quorin {
namespace {

constexpr fbox unit_cube{{-.5f, -.5f, -.5f}, {.5f, .5f, .5f}};

struct cube_face {
    int image;  // its place in the face set
    FVector normal;
    float shade;                 // tells the faces of a plain box apart where there is no light
    std::array<int, 4> corners;  // of fbox::corners, clockwise from the image's top left
};

// Corners 0 to 3 go round the bottom and 4 to 7 round the top, with corner n + 4 above corner n.
constexpr cube_face cube_faces[] = {
    {0, {0, 0, -1}, 1, {4, 5, 1, 0}},   {3, {0, 0, 1}, 1, {6, 7, 3, 2}},     {1, {-1, 0, 0}, 0.9f, {7, 4, 0, 3}},
    {2, {1, 0, 0}, 0.9f, {5, 6, 2, 1}}, {4, {0, 1, 0}, 0.81f, {5, 4, 7, 6}}, {5, {0, -1, 0}, 0.81f, {0, 1, 2, 3}},
};

constexpr std::array<FPoint, 4> texture_coords{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};

// An image that can't be uploaded costs its face the texture, and the scene nothing.
bool try_to_bind(texdrape& image) {
    try {
        if (!image.is_texture_ready()) return false;
        image.bind_texture();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

void box_scene_object::draw_GL(bool outline) {
    glPushMatrix();
    // OpenGL applies the last of these calls to a vertex first, so the cube is scaled along its
    // own axes, then turned, then moved. Scaling after the turn would skew it.
    glTranslatef(position.x, position.y, position.z);
    glMultMatrixd(orientation.get_matrix4d().data());
    glScalef(scale.x, scale.y, scale.z);
    if (outline) {
        gl_draw_box(unit_cube.min, unit_cube.max, color);
    } else {
        draw_faces();
    }
    glPopMatrix();
}

void box_scene_object::draw_faces() {
    const two_sided_scope two_sided;
    const auto cube = unit_cube.corners();
    for (const cube_face& face : cube_faces) {
        texdrape* image = faces ? &(*faces)[face.image] : nullptr;
        // A face without an image is left out only when there is a face set. If an image is there
        // but can't be bound, the face is still drawn, in the plain colour.
        if (image && !image->image()) continue;

        if (image && try_to_bind(*image)) {
            glEnable(GL_TEXTURE_2D);
            // White leaves the image's colours unchanged where the texture is multiplied by the
            // current colour, which is OpenGL's default.
            glColor3f(1, 1, 1);
        } else {
            gl_color(color * face.shade);
        }
        std::array<FVector, 4> corners;
        std::ranges::transform(face.corners, corners.begin(), [&](int corner) { return cube[corner]; });
        gl_normal(face.normal);
        gl_primitive(GL_QUADS, corners, texture_coords);
        glDisable(GL_TEXTURE_2D);
    }
}

void box_scene_object::draw_on_map(CDrawer& drawer) const {
    auto at = unit_cube.corners();
    for (FVector& corner : at) corner = to_scene(corner);

    drawer.draw_chain(std::array{at[0], at[1], at[2], at[3], at[0]});
    if (orientation.up == FVector::unit_y()) return;  // the top hides behind the bottom
    // This chain goes up the edge from corner 0 to corner 4 and then round the top, so only three
    // upright edges are left for the loop.
    drawer.draw_chain(std::array{at[0], at[4], at[5], at[6], at[7], at[4]});
    for (const int corner : {1, 2, 3}) drawer.draw_chain(std::array{at[corner], at[corner + 4]});
}

std::optional<FVector> box_scene_object::intersect_ray(const fray& ray) const {
    // The scale is the full edge length: position (10, 2, 5) with scale (4, 4, 6) gives a box from
    // (8, 0, 2) to (12, 4, 8).
    const auto inside = fbox{position - scale / 2, position + scale / 2}.intersect_ray(ray);
    if (!inside) return std::nullopt;
    return ray.point_at(static_cast<float>(inside->t_near));
}

void box_scene_object::replace_bitmap(const bitmap* old, bitmap* replacement) {
    if (!faces) return;
    for (texdrape& face : *faces) face.replace_bitmap(old, replacement);
}

}  // namespace quorin
