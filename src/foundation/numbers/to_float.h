// The one conversion from double to float that is defined for every value.
#pragma once

#include <algorithm>
#include <limits>

namespace quorin {

// A value beyond the range of a float gives the nearer end of it; NaN stays NaN.
constexpr float to_float(double value) {
    constexpr double largest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -largest, largest));
}

}  // namespace quorin
