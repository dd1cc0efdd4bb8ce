// Smoothing and sharpening, which both start from the weighted average around a post.
#pragma once

#include <optional>

#include "heightfield/heightfield.h"
#include "heightfield/operations/options.h"

namespace quorin {

// These work on the work_rect, weighted by the selection, and give false when they have nothing to work on. A lack of
// memory throws before anything changes; a cancel leaves them partly done. When done, they leave the slabs and the
// range as update_range_quietly of the work_rect would, without a pass of its own; the listeners hear nothing.
bool smooth(heightfield& grid, const optional_rect& area, smooth_kind kind, progress_reporter* progress = nullptr);
bool sharpen(heightfield& grid, const optional_rect& area = whole_grid, progress_reporter* progress = nullptr);

// Smooths one post, whatever the selection.
void smooth_post(heightfield& grid, int column, int row);

}  // namespace quorin
