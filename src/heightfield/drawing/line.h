// Drawing lines into a heightfield.
#pragma once

#include "heightfield/drawing/shape_params.h"
#include "heightfield/heightfield.h"

namespace quorin {

// Weighted by the selection, inside the work area and the limits. The range is widened.
void draw_line(heightfield& grid, const hf_line_params& line);

}  // namespace quorin
