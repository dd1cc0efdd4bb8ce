// Measurement texts ("12 m", "3.5 ft") read and written through the current document's coordinate system.
#pragma once

#include <string_view>

#include "foundation/plugin/plugin_api.h"

namespace mesaform::sdk {

// In the heightfield's own units: heixels along a ground axis, raw elevation units along MSF_AXIS_ELEVATION.
double measure_text_to_value(std::string_view text, int32_t axis);
// In the coordinate system's real units.
double measure_text_to_value_alt(std::string_view text, int32_t axis);
// The mean of the real values along both ground axes.
double measure_text_to_ground_value(std::string_view text);
// A value in the heightfield's own units, in the units that its measurement text shows.
double value_in_measure_units(double value, int32_t axis);

}  // namespace mesaform::sdk
