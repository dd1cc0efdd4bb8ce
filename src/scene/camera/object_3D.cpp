/*
 * Turns an object by rebuilding its axes. look_at and the level methods go through face, which
 * derives a horizontal right axis and the up axis from a direction, and so drops any bank. Turning
 * right and up about the forward axis gives a bank back in level_pitch, and is all that roll does.
 */
#include "scene/camera/object_3D.h"

#include <cmath>

#include "foundation/numbers/angles.h"

namespace quorin {
namespace {

// Horizontal, also for someone who looks straight up or down.
DVector right_of(const DVector& direction) {
    if (direction.x == 0 && direction.z == 0) return DVector::unit_x();
    return DVector{direction.z, 0, -direction.x}.normalized();
}

}  // namespace

generic_object* base_3D_object::find_child(std::string_view name) {
    if (name == "pos") return &position;
    if (name == "orientation") return &orientation;
    return generic_object::find_child(name);
}

void object_3D::look_at(const FVector& target) {
    face(target.as<double>() - position.as<double>());
}

void object_3D::roll(double degrees) {
    turn_about_forward_axis(-degrees);
}

void object_3D::level() {
    face(orientation.forward.as<double>());
}

void object_3D::level_pitch() {
    const DVector right = orientation.right.as<double>();
    // Measured before face drops it. A right axis of (0.8, 0.6, 0) gives about 36.9 degrees, and
    // the horizontal forward axis a quarter turn from it is (0, 0, 1).
    const double bank = to_degrees(std::atan2(right.y, std::hypot(right.x, right.z)));
    face(-right_of(right));
    turn_about_forward_axis(bank);
}

void object_3D::level_pitch_and_roll() {
    // Goes first so that the heading comes from the forward axis; it leaves the right axis
    // horizontal, so level_pitch finds no bank to restore.
    level();
    level_pitch();
}

void object_3D::assign(const object_3D& other) {
    position = other.position;
    orientation = other.orientation;
}

bool object_3D::equals(const object_3D& other) const {
    return position == other.position && orientation == other.orientation;
}

void object_3D::face(const DVector& direction) {
    const double length = direction.length();
    // A target at the object's own position gives no direction, and the orientation stays.
    if (!std::isnormal(length)) return;

    const DVector forward = direction / length;
    const DVector right = right_of(direction);
    orientation = {right.as<float>(), cross(forward, right).as<float>(), forward.as<float>()};
}

// The forward axis is left out of the product, so that not even rounding moves it.
void object_3D::turn_about_forward_axis(double degrees) {
    if (!std::isnormal(orientation.forward.length())) return;

    CFMatrix turn;
    turn.set_axis_rotation(orientation.forward, static_cast<float>(degrees));
    orientation.right = turn.transform(orientation.right);
    orientation.up = turn.transform(orientation.up);
}

}  // namespace quorin
