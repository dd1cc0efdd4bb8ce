#include "foundation/geometry/quaternion.h"

#include <algorithm>
#include <cmath>

namespace quorin {

void quaternion::set(float scalar, const FVector& vector) {
    w = scalar;
    x = vector.x;
    y = vector.y;
    z = vector.z;
}

void quaternion::set_axis_angle(const FVector& unit_axis, float radians) {
    const double half_angle = radians / 2.0;
    set(static_cast<float>(std::cos(half_angle)), unit_axis * static_cast<float>(std::sin(half_angle)));
}

axis_angle quaternion::get_axis_angle() const {
    // Rounding can leave a product's w just beyond 1, or just short of it with nothing to take an axis from.
    const double half_angle = std::acos(std::clamp<double>(w, -1, 1));
    const auto sine = static_cast<float>(std::sin(half_angle));
    const bool has_axis = sine != 0 && vector_part().length() > 0;
    return {has_axis ? (vector_part() / sine).normalized() : FVector::unit_x(), static_cast<float>(2 * half_angle)};
}

void quaternion::multiply(const quaternion& other) {
    const FVector u = vector_part();
    const FVector v = other.vector_part();
    set(w * other.w - dot(u, v), cross(u, v) + other.w * u + w * v);
}

}  // namespace quorin
