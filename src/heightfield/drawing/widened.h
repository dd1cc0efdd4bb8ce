// Margins around shapes whose numbers come from macros and plug-ins, and so may be anything.
#pragma once

#include <algorithm>
#include <cstdint>

#include "foundation/geometry/int_rect.h"

namespace quorin {

// As int_rect::inflated, but the edges stop far outside any grid, before they or the size could overflow.
constexpr int_rect widened(const int_rect& area, std::int64_t margin) {
    constexpr std::int64_t farthest = 1'000'000'000;
    const auto held = [&](std::int64_t edge) { return static_cast<int>(std::clamp(edge, -farthest, +farthest)); };
    return {held(area.left - margin), held(area.top - margin), held(area.right + margin), held(area.bottom + margin)};
}

}  // namespace quorin
