// A gradient of elevations along a dragged line, or around its start.
#pragma once

#include "foundation/geometry/int_rect.h"
#include "heightfield/merge_function.h"

namespace quorin {

enum class ramp_profile { sharp = 0, smooth = 1, convex = 2, concave = 3 };

struct ramp_params {
    int_point start;
    int_point end;
    float start_value = 0;
    float end_value = 0;  // reached at the distance of the end point
    bool radial = false;
    ramp_profile profile = ramp_profile::sharp;
    merge_mode merge = merge_mode::replace;
};

}  // namespace quorin
