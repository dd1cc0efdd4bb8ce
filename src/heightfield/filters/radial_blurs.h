// The two blurs about a centre: along arcs (radial) and along rays (zoom).
#pragma once

#include <optional>

#include "heightfield/heightfield.h"

namespace quorin {

// These work on the work_rect, weighted by the selection, and throw where motion_blur gives false. A lack of memory
// throws before anything changes; a cancel leaves them undone. `density` is in samples for each post of a streak's
// length.
void radial_blur(heightfield& grid, int centre_column, int centre_row, float degrees,
                 progress_reporter* progress = nullptr);
void zoom_blur(heightfield& grid, int centre_column, int centre_row, float low_scale, float high_scale, float density,
               progress_reporter* progress = nullptr);

// The mean over a square, in which a post stands for the unit cell to its right and below. Nothing off the grid.
std::optional<float> box_average(const heightfield& grid, double x, double z, double side);

}  // namespace quorin
