// Filling a heightfield with a ramp.
#pragma once

#include "heightfield/heightfield.h"
#include "heightfield/operations/ramp_params.h"

namespace quorin {

// On the work_rect, weighted by the selection, keeping to the work area and the editing limits. False when there is
// nothing to work on.
bool ramp_fill(heightfield& grid, const ramp_params& params, progress_reporter* progress = nullptr);

}  // namespace quorin
