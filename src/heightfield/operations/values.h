// The operations that change elevations without moving them.
//
// These work on the work_rect. Unless they say otherwise, they are weighted by the selection, clamp to the limits and
// ignore the work area.
#pragma once

#include "heightfield/heightfield.h"
#include "heightfield/merge_function.h"
#include "heightfield/operations/options.h"

namespace quorin {

// Not weighted, except for a factor of 0, which is a fill. They throw invalid_hf without elevations.
void scale_elevations(heightfield& grid, const optional_rect& area, double factor);
void scale_and_offset(heightfield& grid, const optional_rect& area, double factor, float offset);

// Stretches the area's range, or range() for whole_grid, from `low` upwards by |high - low|. Not weighted, except when
// the two are equal, which is a fill.
void rescale_to_range(heightfield& grid, const optional_rect& area, float low, float high);

// Keeps to the work area and the editing limits.
void remap_range(heightfield& grid, float_range from, float_range to, progress_reporter* progress = nullptr);

void elevate(heightfield& grid, const optional_rect& area, float delta, progress_reporter* progress = nullptr);
void invert(heightfield& grid, const optional_rect& area, float level);

// Lowers each post onto one of `levels` equal steps of range(). The highest posts stay where they are.
void terrace(heightfield& grid, const optional_rect& area, int levels);

// `a` is the ceiling or the floor; only clip_mode::between uses `b`, as its ceiling.
void clip_elevations(heightfield& grid, const optional_rect& area, float a, float b, clip_mode mode,
                     progress_reporter* progress = nullptr);

// NaN posts match any `from`. A NaN `from` matches only them, and is not weighted.
void replace_value(heightfield& grid, const optional_rect& area, float from, float to);

// Both throw range_error unless `a` and `b` have the grid's size. `a` is the merge's incoming side.
void combine(heightfield& grid, const heightfield& a, const heightfield& b, merge_mode merge);
void interpolate_between(heightfield& grid, const heightfield& a, const heightfield& b, float t);

}  // namespace quorin
