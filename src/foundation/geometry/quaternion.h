// A rotation as four numbers, for turning a chain of rotations into one axis and one angle.
#pragma once

#include "foundation/geometry/vector.h"

namespace quorin {

struct axis_angle {
    FVector axis;
    float radians = 0;
};

struct quaternion {
    float w = 1;
    float x = 0;
    float y = 0;
    float z = 0;

    quaternion() = default;
    quaternion(const FVector& unit_axis, float radians) { set_axis_angle(unit_axis, radians); }

    void set_axis_angle(const FVector& unit_axis, float radians);

    // Without any rotation the axis is +X.
    axis_angle get_axis_angle() const;

    // Afterwards this rotates by `other` first.
    void multiply(const quaternion& other);

private:
    void set(float scalar, const FVector& vector);
    FVector vector_part() const { return {x, y, z}; }
};

}  // namespace quorin
