/*
 * Converts a position and three axes to whole numbers of 1/65536 and back, so that 1.5 is held as
 * 98304.
 */
#include "scene/camera/fixed_frame.h"

#include "foundation/numbers/to_int.h"
#include "scene/camera/object_3D.h"

namespace quorin {
namespace {

constexpr double fixed_one = 65536;

fixed_frame::fixed_vector to_fixed(const FVector& v) {
    return {to_int(v.x * fixed_one), to_int(v.y * fixed_one), to_int(v.z * fixed_one)};
}

FVector from_fixed(const fixed_frame::fixed_vector& v) {
    // Divided as doubles, since a float cannot hold every 32-bit number; only the result is
    // rounded to float.
    return DVector{v[0] / fixed_one, v[1] / fixed_one, v[2] / fixed_one}.as<float>();
}

}  // namespace

void fixed_frame::set_from(const object_3D& object) {
    const CFMatrix& axes = object.orientation;
    *this = {to_fixed(object.position), to_fixed(axes.right), to_fixed(axes.up), to_fixed(axes.forward)};
}

void fixed_frame::apply_to(object_3D& object) const {
    object.position = from_fixed(position);
    object.orientation = {from_fixed(right), from_fixed(up), from_fixed(forward)};
    // Rounding to 1/65536 leaves the axes slightly off unit length and right angles.
    object.orientation.orthonormalize();
}

}  // namespace quorin
