// The two user elevations as a stroke keeps them: raw, and as they were at the press.
#pragma once

#include "edits/bound_measures.h"
#include "settings/user_elevs.h"

namespace mesaform {

inline float primary_level(const doc_state& state) {
    return static_cast<float>(bound_to(state, user_elevations().primary).to_raw());
}

inline float secondary_level(const doc_state& state) {
    return static_cast<float>(bound_to(state, user_elevations().secondary).to_raw());
}

}  // namespace mesaform
