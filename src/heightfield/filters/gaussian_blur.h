// The Gaussian blur, and the unsharp mask that is made from it.
#pragma once

#include "heightfield/heightfield.h"

namespace quorin {

// Both work on the work_rect, weighted by the selection. A lack of memory throws before anything changes.

// False only without elevations. A cancel leaves it partly done.
bool gaussian_blur(heightfield& grid, int radius, progress_reporter* progress = nullptr);

// Adds `amount` times a post's difference from the blurred ground, where that reaches `threshold`. False when there is
// nothing to work on; a cancel leaves it undone.
bool unsharp_mask(heightfield& grid, float radius, float threshold, float amount,
                  progress_reporter* progress = nullptr);

}  // namespace quorin
