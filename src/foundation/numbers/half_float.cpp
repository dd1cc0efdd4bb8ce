#include "foundation/numbers/half_float.h"

#include <algorithm>
#include <bit>

namespace quorin {

namespace {

constexpr int dropped_bits = 13;
constexpr int bias_difference = 127 - 15;
constexpr int special_exponent = 0xff - bias_difference;
constexpr int least_exponent = -10;
constexpr std::uint32_t implied_one = 0x800000;
constexpr std::uint32_t half_infinity = 0x7c00;

constexpr std::uint32_t shortened(std::uint32_t fraction) {
    return (fraction + (1u << (dropped_bits - 1))) >> dropped_bits;
}

constexpr std::uint32_t half_magnitude(int exponent, std::uint32_t fraction) {
    if (exponent <= 0) return shortened((fraction | implied_one) >> (1 - exponent));
    if (exponent == special_exponent) {
        // A NaN must keep a bit of its fraction, or it would turn into an infinity.
        return fraction == 0 ? half_infinity : half_infinity | std::max(fraction >> dropped_bits, 1u);
    }
    // A fraction that rounds up to one carries into the exponent.
    return std::min((static_cast<std::uint32_t>(exponent) << 10) + shortened(fraction), half_infinity);
}

}  // namespace

std::uint16_t float_to_half(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const int exponent = static_cast<int>(bits >> 23 & 0xff) - bias_difference;
    if (exponent < least_exponent) return 0;
    const std::uint32_t sign = bits >> 16 & 0x8000;
    return static_cast<std::uint16_t>(sign | half_magnitude(exponent, bits & (implied_one - 1)));
}

}  // namespace quorin
