// A double as a float, for a value that must stay finite: a plain conversion makes a finite double beyond a float's
// range infinite.
#pragma once

#include <algorithm>
#include <limits>

namespace quorin {

// A value beyond the range of a float, an infinity included, gives the nearer end of it; NaN stays NaN.
constexpr float to_float(double value) {
    constexpr double largest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -largest, largest));
}

}  // namespace quorin
