// Keeps a dragged line level, upright or diagonal.
#pragma once

#include "foundation/geometry/int_rect.h"

namespace quorin {

// `end`, turned about `start` to the nearest multiple of 45 degrees. The distance stays.
int_point constrain_to_45_degrees(bool constrain, int_point start, int_point end);

}  // namespace quorin
