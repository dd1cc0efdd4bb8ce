// Mirroring a heightfield.
#pragma once

#include "heightfield/heightfield.h"

namespace quorin {

// Mirrors the clip_rect, inside the work area; under a selection, weighted and within the editing limits. False
// without elevations.
bool flip(heightfield& grid, bool horizontal, const optional_rect& area = whole_grid,
          progress_reporter* progress = nullptr);

}  // namespace quorin
