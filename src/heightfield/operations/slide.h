// Sliding the contents of a heightfield past a rectangle.
#pragma once

#include "heightfield/heightfield.h"
#include "heightfield/operations/options.h"

namespace quorin {

// On the work_rect. Posts also move in from outside the area. `value` is for slide_mode::fill. False when there is
// nothing to work on.
bool slide(heightfield& grid, const optional_rect& area, int dx, int dz, slide_mode mode, float value = 0,
           progress_reporter* progress = nullptr);

}  // namespace quorin
