// Drawing rectangles and ellipses into a heightfield.
#pragma once

#include "heightfield/drawing/shape_params.h"
#include "heightfield/heightfield.h"

namespace quorin {

// Weighted by the selection, inside the work area and the limits. The range is widened.
void draw_rect(heightfield& grid, const hf_shape_params& shape);  // without a stroke it is filled, whatever `fill` says
void draw_ellipse(heightfield& grid, const hf_shape_params& shape);

}  // namespace quorin
