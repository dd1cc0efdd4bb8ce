/*
 * Turns pixels into rays and scene points into pixels through GLU, with matrices and a viewport
 * read from OpenGL once, in the constructor. Later changes to OpenGL's state do not reach it.
 */
#include "views/scene/geometry/pixel_projection.h"

#include "platform/opengl/gl_helpers.h"
#include "views/scene/geometry/shaped_surface.h"

// After Qt's OpenGL header.
#include <GL/glu.h>

namespace mesaform {

using namespace quorin;

pixel_projection::pixel_projection(const FVector& eye) : eye_(eye) {
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview_.data());
    glGetDoublev(GL_PROJECTION_MATRIX, projection_.data());
    glGetIntegerv(GL_VIEWPORT, viewport_.data());
}

fray pixel_projection::pixel_ray(double x, double y) const {
    DVector far_point;
    // Window depth 1 lies on the far plane. OpenGL counts rows from the bottom, so y = 0 in a
    // viewport 600 high is passed as 599.
    gluUnProject(x, viewport_[3] - 1 - y, 1, modelview_.data(), projection_.data(), viewport_.data(), &far_point.x,
                 &far_point.y, &far_point.z);
    fray ray{.origin = eye_};
    ray.aim_at(mirror_z(far_point.as<float>()));
    return ray;
}

std::optional<DPoint> pixel_projection::pixel_of(const FVector& scene_point) const {
    DVector window;
    // The matrices take the shape's z, which is the scene's negated.
    if (!gluProject(scene_point.x, scene_point.y, -scene_point.z, modelview_.data(), projection_.data(),
                    viewport_.data(), &window.x, &window.y, &window.z)) {
        return std::nullopt;
    }
    return DPoint{window.x, viewport_[3] - window.y};
}

}  // namespace mesaform
