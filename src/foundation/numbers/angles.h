// Our pi and the conversions between degrees and radians.
#pragma once

#include <concepts>

namespace quorin {

// One step below the float nearest to pi. Exported numbers and replayed edits depend on this very value.
inline constexpr float pi = 3.1415925f;
inline constexpr float two_pi = pi + pi;
inline constexpr float half_pi = pi / 2;

template <std::floating_point Real>
constexpr Real to_radians(Real degrees) {
    return static_cast<Real>(double{pi} * (degrees / 180.0));
}

template <std::floating_point Real>
constexpr Real to_degrees(Real radians) {
    return static_cast<Real>(radians / double{pi} * 180.0);
}

}  // namespace quorin
