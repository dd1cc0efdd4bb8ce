// Moving blocks of elevations into a heightfield, and filling it.
#pragma once

#include "heightfield/heightfield.h"
#include "heightfield/merge_function.h"

namespace quorin {

// Scales one rectangle onto the other, inside the work area and the limits. `source` may be the grid itself.
void paste(heightfield& grid, const heightfield& source, const optional_rect& source_area = whole_grid,
           const optional_rect& destination_area = whole_grid, merge_mode merge = merge_mode::replace,
           scaling_mode mode = scaling_mode::nearest, progress_reporter* progress = nullptr);

// The same for rectangles of one heightfield that may overlap.
void paste_within(heightfield& grid, const int_rect& source_area, const int_rect& destination_area, merge_mode merge,
                  scaling_mode mode);
void copy_within(heightfield& grid, const int_rect& source_area, int_point destination,
                 merge_mode merge = merge_mode::replace);

// A raw copy, which knows no limits and no work area. What would fall outside either grid is left out.
void copy_rect_from(heightfield& grid, const heightfield& source, const int_rect& source_area, int_point destination,
                    bool through_mask = false);

// On the work_rect, weighted by the selection; ignores the work area.
void fill(heightfield& grid, const optional_rect& area, float value);

}  // namespace quorin
