// Writing elevations through the selection, and the rectangles that the selection covers.
#pragma once

#include <cstdint>

#include "foundation/plugin/plugin_api.h"

namespace mesaform::sdk {

// Moves the heixel from `old_elevation` towards `new_elevation` by its selection weight. Answers the host's refusal.
MSF_ERRCODE blend_by_selection(int32_t slot, float old_elevation, float new_elevation, int32_t column, int32_t row);

// The selection's bounds within the slot's extent; false when the host refuses either or they do not overlap.
bool selection_bounds(int32_t slot, MSF_RECT* bounds);

// Whether the two overlap. `out` (if any) gets the overlap, or `a` when there is none.
bool intersect_rects(MSF_RECT* out, const MSF_RECT* a, const MSF_RECT* b);

// Gives every heixel of the rectangle (null: the whole heightfield) the weight. False for a weight outside 0 to 1, an
// upside-down rectangle, or a refusal of the host other than for a heixel outside the heightfield.
bool set_selection_in_rect(int32_t slot, const MSF_RECT* rect, float weight);

}  // namespace mesaform::sdk
