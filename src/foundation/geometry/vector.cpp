/*
 * Packs unit vectors into 16-bit integers, prints vectors and rotates points in the plane.
 */
#include "foundation/geometry/vector.h"

#include <utility>

#include "foundation/numbers/to_int.h"
#include "foundation/text/format_text.h"

namespace quorin {

namespace {

constexpr float packed_unit = 32767;

}  // namespace

// Components must lie within -1 to 1, which map to -32767 and 32767.
void packed_normal::pack(const FVector& unit) {
    x = to_int<std::int16_t>(unit.x * packed_unit);
    y = to_int<std::int16_t>(unit.y * packed_unit);
    z = to_int<std::int16_t>(unit.z * packed_unit);
}

FVector packed_normal::unpack() const {
    return FVector{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)} * (1 / packed_unit);
}

std::string format_precise(const DVector& vector, double scale) {
    return format_text("< %.11f, %.11f, %.11f >", vector.x * scale, vector.y * scale, vector.z * scale);
}

void rotate_point_2d(double& x, double& y, double degrees) {
    const double angle = std::fmod(degrees, 360.0);
    const int quarter_turns = to_int(angle) / 90;
    if (angle / 90 == quarter_turns) {
        // One turn takes (x, y) to (-y, x). Adding 4 makes negative turns count forwards: -90
        // degrees is -1, hence 3 turns.
        for (int turn = 0; turn < (quarter_turns + 4) % 4; ++turn) x = -std::exchange(y, x);
        return;
    }
    const double cosine = std::cos(to_radians(angle));
    const double sine = std::sin(to_radians(angle));
    // Kept because x is overwritten before y is worked out from it.
    const double old_x = x;
    x = cosine * old_x - sine * y;
    y = sine * old_x + cosine * y;
}

}  // namespace quorin
