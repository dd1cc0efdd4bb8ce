/*
 * Converts the percentages that the user sets into a pressure mapping, applies that mapping to a
 * device state, and works out the smallest dab diameter.
 */
#include "tools/brushes/brush_data.h"

#include <algorithm>
#include <cmath>

#include "foundation/numbers/to_int.h"

namespace mesaform {
namespace {

float fraction_of(std::int32_t percent) {
    return static_cast<float>(percent * 0.01);
}

}  // namespace

void pressure_mapping::apply(MSF_DEVICE_STATE& device) const {
    device.shaped_pressure = static_cast<float>(std::pow(double{device.pressure}, double{gamma}));
    const float scaled = device.shaped_pressure * scale;
    // With clamplo 0.8 and clamphi 0.3, a scaled 0.5 gives 0.8 and 0.9 gives 0.3, where std::clamp
    // would be undefined.
    device.pressure = scaled < clamplo ? clamplo : std::min(scaled, clamphi);  // the two may be the wrong way round
}

pressure_mapping integer_brush_data::pressure() const {
    return {gamma, fraction_of(scale), fraction_of(clamplo), fraction_of(clamphi)};
}

int integer_brush_data::min_size_px(int size_px) const {
    // A minimum in pixels cannot exceed the brush: 50 on a 25 pixel brush gives 25.
    if (sizeu != size_in_percent) return std::min(sizemin, size_px);
    return quorin::to_int(static_cast<float>(size_px) * fraction_of(sizemin) + 0.5f);
}

void integer_brush_data::archive(const quorin::archiver& ar) {
    ar.exchange("gamma", gamma);
    ar.exchange("scale", scale);
    ar.exchange("clamplo", clamplo);
    ar.exchange("clamphi", clamphi);
    ar.exchange("sizemin", sizemin);
    ar.exchange("sizeu", sizeu);
}

}  // namespace mesaform
