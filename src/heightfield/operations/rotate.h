// Turning a heightfield.
#pragma once

#include <memory>

#include "heightfield/heightfield.h"

namespace quorin {

// Clockwise on the map; see `rotation`. New corners get the uniform_border_level, or else the lowest elevation.
// The copy's range is not updated; rotate ends with update_range.
std::unique_ptr<heightfield> rotated_copy(const heightfield& grid, const optional_rect& area, double degrees,
                                          int oversampling = 1, progress_reporter* progress = nullptr);
void rotate(heightfield& grid, double degrees, int oversampling = 1, progress_reporter* progress = nullptr);

}  // namespace quorin
