// Rescaling a heightfield through a filter.
#pragma once

#include "heightfield/heightfield.h"
#include "heightfield/merge_function.h"

namespace quorin {

// What paste does in the filtered mode.
void resample_into(heightfield& destination, const heightfield& source, const int_rect& source_area,
                   const int_rect& destination_area, merge_mode merge, progress_reporter* progress = nullptr);

}  // namespace quorin
