/*
 * Copies, compares and stores what makes up a view, and hands its axes to the drawing code in the
 * form needed there.
 */
#include "scene/camera/camera.h"

#include "platform/opengl/gl_helpers.h"

namespace quorin {

camera::camera() {
    mass = 2;
    damping = 0.07f;
}

void camera::assign(const camera& other) {
    object_3D::assign(other);
    fov = other.fov;
}

bool camera::equals(const camera& other) const {
    return object_3D::equals(other) && fov == other.fov;
}

void camera::archive(const archiver& ar) {
    ar.exchange<FVector>("pos", position);
    ar.exchange<FVector>("o_r", orientation.right);
    ar.exchange<FVector>("o_u", orientation.up);
    ar.exchange<FVector>("o_f", orientation.forward);
    ar.exchange("fov", fov);
}

void camera::apply_to_OpenGL() const {
    gl_look_along(position, orientation.up, orientation.forward);
}

double_frame camera::get_double_frame() const {
    double_frame frame{.position = position.as<double>()};
    frame.orientation.assign(orientation);
    // Axes held as floats are only roughly at right angles, so they are widened first and
    // corrected in double precision.
    frame.orientation.orthogonalize();
    return frame;
}

view_vectors camera::get_view_vectors(CFMatrix axes, double right_factor) {
    // Comes before the scaling, which it would otherwise undo; `axes` is a copy, so the caller's
    // matrix stays as it was.
    axes.orthonormalize();
    return {(axes.right.as<double>() * right_factor).as<float>(), axes.up, axes.forward};
}

}  // namespace quorin
