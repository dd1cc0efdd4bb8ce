#include "ui/drag_constraint.h"

#include <cmath>

#include "foundation/geometry/affine2d.h"
#include "foundation/numbers/angles.h"
#include "foundation/numbers/to_int.h"

namespace quorin {

int_point constrain_to_45_degrees(bool constrain, int_point start, int_point end) {
    if (!constrain) return end;
    const int_point drag = end - start;
    const long degrees = 45 * std::lround(static_cast<float>(to_degrees(std::atan2(drag.y, drag.x)) / 45));

    affine2d turn;
    turn.rotate(static_cast<double>(degrees));
    FPoint direction = turn.transform({1, 0});
    if (std::abs(degrees) == 90) direction.x = 0;
    if (degrees % 180 == 0) direction.y = 0;

    const double length = std::hypot(drag.x, drag.y);
    return start + int_point{to_int(std::round(direction.x * length)), to_int(std::round(direction.y * length))};
}

}  // namespace quorin
