// Maps the elevations that lie in one span onto another, and leaves all others alone.
#pragma once

#include "foundation/progress_reporter.h"
#include "heightfield/float_range.h"

namespace quorin {

class heightfield;

// Over the work_rect, inside the work area and the limits, weighted by the selection. A span of one elevation puts
// `to.min` in place of exactly that elevation.
void replace_span(heightfield& grid, float_range from, float_range to, progress_reporter* progress = nullptr);

}  // namespace quorin
