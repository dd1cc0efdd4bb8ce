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
    // As the values would one by one, in their order.
    void include(std::span<const float> values);

    // After `values` have widened the range from `before` in some other order: an end that has become a zero takes
    // the sign of the first zero among them, as it would have from a scan in their order. Other equal extremes have
    // the same bits.
    void keep_first_zeros(float_range before, std::span<const float> values);

    friend constexpr bool operator==(float_range, float_range) = default;
};

}  // namespace quorin
