// The one conversion from floating point to integer that is defined for every value.
#pragma once

#include <concepts>
#include <limits>

namespace quorin {

// Truncates towards zero. A value beyond the integer's range gives the nearer end of it, and NaN gives 0.
template <std::integral Integer = int, std::floating_point Real>
constexpr Integer to_int(Real value) {
    using limits = std::numeric_limits<Integer>;
    if (value >= static_cast<Real>(limits::max())) return limits::max();
    if (value <= static_cast<Real>(limits::min())) return limits::min();
    return value == value ? static_cast<Integer>(value) : Integer{0};
}

// The same, but to the nearest integer; halves go away from zero.
template <std::integral Integer = int, std::floating_point Real>
constexpr Integer round_to_int(Real value) {
    return to_int<Integer>(value < 0 ? value - Real{0.5} : value + Real{0.5});
}

}  // namespace quorin
