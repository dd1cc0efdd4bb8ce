// Punching a crater into a heightfield.
#pragma once

#include "heightfield/heightfield.h"

namespace quorin {

// A bowl half the radius deep, below the post nearest to the centre, in a rim a fifth of the radius high. Weighted by
// the selection, inside the work area and the limits. The range is widened.
void crater(heightfield& grid, int column, int row, int radius);

}  // namespace quorin
