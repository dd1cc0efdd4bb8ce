// The measures in the preferences are only texts. These give copies that convert as a document's do, for as long as it
// keeps its coordinate system.
#pragma once

#include "document/doc_state.h"
#include "georef/measures/elev_measure.h"
#include "georef/measures/ground_measure.h"
#include "heightfield/float_range.h"
#include "settings/user_elevs.h"

namespace mesaform {

inline elev_measure bound_to(const doc_state& state, const elev_measure& measure) {
    return elev_measure(measure.text, state.elevation_mapping());
}

inline ground_measure bound_to(const doc_state& state, const ground_measure& measure) {
    return ground_measure(measure.text, state.coordsys());
}

inline ground_point_measure bound_to(const doc_state& state, const ground_point_measure& point) {
    return {bound_to(state, point.x), bound_to(state, point.z)};
}

// The raw elevations of two measures, the lower first.
inline quorin::float_range ordered_raw(const elev_measure& a, const elev_measure& b) {
    const auto first = static_cast<float>(a.to_raw());
    const auto second = static_cast<float>(b.to_raw());
    return first > second ? quorin::float_range{second, first} : quorin::float_range{first, second};
}

// The Flatten tool's elevation, as a raw one.
inline float secondary_elevation_in(const doc_state& state) {
    return static_cast<float>(bound_to(state, user_elevations().secondary).to_raw());
}

}  // namespace mesaform
