// A closed range of elevations or intensities.
#pragma once

#include <limits>
#include <span>

namespace quorin {

struct float_range {
    float min = 0;
    float max = 0;

    static constexpr float_range unlimited() {
        return {-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    }

    constexpr float span() const { return max - min; }

    // NaN passes unchanged.
    [[nodiscard]] constexpr float clamp(float value) const { return value < min ? min : value > max ? max : value; }

    // These widen the range. NaN widens nothing.
    constexpr void include(float value) { include(float_range{value, value}); }
    constexpr void include(float_range other) {
        min = other.min < min ? other.min : min;
        max = other.max > max ? other.max : max;
    }
    void include(std::span<const float> values);

    friend constexpr bool operator==(float_range, float_range) = default;
};

}  // namespace quorin
