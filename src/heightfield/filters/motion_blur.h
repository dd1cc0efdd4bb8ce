// The motion blur, which averages along a line at an angle.
#pragma once

#include "heightfield/heightfield.h"

namespace quorin {

// Averages over `distance` posts to either side, on the work_rect and weighted by the selection. False when there is
// nothing to work on, or on a grid that is one post wide or deep. An angle that is not finite, or a distance far beyond
// any grid, throws range_error; a lack of memory throws before anything changes; a cancel leaves it undone.
bool motion_blur(heightfield& grid, float degrees, unsigned distance, progress_reporter* progress = nullptr);

}  // namespace quorin
