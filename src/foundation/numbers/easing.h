// Transition curves over 0..1, which shape ramps and profiles.
#pragma once

#include <cmath>

#include "foundation/numbers/angles.h"

namespace quorin {

inline double ease_linear(double x) {
    return x;
}

// Slow at both ends.
inline double ease_smooth(double x) {
    return 0.5 + 0.5 * std::sin(pi * x - half_pi);
}

// A fast start and a slow end.
inline double ease_sine(double x) {
    return std::sin(half_pi * x);
}

// Falls from 1 to 0.
inline double ease_cosine(double x) {
    return std::cos(half_pi * x);
}

// A slow start and a fast end.
inline double ease_one_minus_cosine(double x) {
    return 1 - ease_cosine(x);
}

}  // namespace quorin
