// What plug-ins and coordinate systems are told of a heightfield.
#pragma once

#include "foundation/geometry/int_rect.h"

struct MSF_HF_INFO;
struct MSF_HF_LIMITS;

namespace quorin {

class heightfield;

void get_raster_record(const heightfield& grid, MSF_HF_INFO& record);
void get_limits_record(const heightfield& grid, MSF_HF_LIMITS& record);  // all but the brush

int_size raster_size_callback(const heightfield& grid);  // at least 2 x 2, so that there is a spacing

}  // namespace quorin
