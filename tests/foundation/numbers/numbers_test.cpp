// Numbers: pi, bits, easing curves, half floats and the test of stored samples for NaN and infinity.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <span>
#include <utility>
#include <vector>

#include "foundation/numbers/bits.h"
#include "foundation/numbers/easing.h"
#include "foundation/numbers/finite_samples.h"
#include "foundation/numbers/half_float.h"

namespace quorin {
namespace {

TEST(angles, pi_is_one_step_below_the_nearest_float) {
    EXPECT_EQ(pi, std::nextafter(std::numbers::pi_v<float>, 0.0f));
}

TEST(bits, the_top_bit_and_no_bit_are_handled) {
    EXPECT_EQ(lowest_set_bit(0), -1);
    EXPECT_EQ(lowest_set_bit(12), 2);
    EXPECT_EQ(lowest_set_bit(0x80000000), 31);
    EXPECT_EQ(count_set_bits(0xffffffff), 32);
    EXPECT_TRUE(has_single_bit(64));
    EXPECT_FALSE(has_single_bit(65));
    EXPECT_FALSE(has_single_bit(0));
}

TEST(easing, curves_have_their_shapes) {
    const double third = 1.0 / 3;
    EXPECT_NEAR(ease_smooth(third), 0.25, 1e-6);
    EXPECT_NEAR(ease_smooth(1), 1, 1e-6);
    EXPECT_NEAR(ease_sine(third), 0.5, 1e-6);
    EXPECT_NEAR(ease_cosine(third), std::sqrt(0.75), 1e-6);
    EXPECT_NEAR(ease_one_minus_cosine(2 * third), 0.5, 1e-6);
}

TEST(half_float, converts_rounds_and_overflows) {
    const std::pair<float, int> cases[] = {
        {1, 0x3c00},
        {-2, 0xc000},
        {0.1f, 0x2e66},
        {65504, 0x7bff},
        {65520, 0x7c00},
        {-1e30f, 0xfc00},
        {1e-8f, 0},
        {-1e-8f, 0},
        {5.96e-8f, 0x0001},
        {0x1p-15f, 0x0200},
        {0x1.fffp-15f, 0x0400},  // up into the normal numbers
        {0x1.002p0f, 0x3c01},    // a tie goes away from zero, not to even
        {0x1.002p15f, 0x7801},   // also in the top octave, as the writers of half floats expect
        {0x1.fffp0f, 0x4000},
        {-std::numeric_limits<float>::infinity(), 0xfc00},
        {std::bit_cast<float>(0x7fc00000), 0x7e00},
        {std::bit_cast<float>(0x7f800001), 0x7c01},
    };
    for (const auto& [value, half] : cases) EXPECT_EQ(float_to_half(value), half) << value;
}

// A row long enough for many samples at a time and an odd remainder: one bad sample anywhere in it is found, any
// finite one is not, and the bytes need not be aligned.
template <class Number>
void expect_found_anywhere_in_a_row() {
    constexpr Number bad[] = {std::numeric_limits<Number>::quiet_NaN(), -std::numeric_limits<Number>::quiet_NaN(),
                              std::numeric_limits<Number>::signaling_NaN(), std::numeric_limits<Number>::infinity(),
                              -std::numeric_limits<Number>::infinity()};
    constexpr Number finite[] = {std::numeric_limits<Number>::max(), std::numeric_limits<Number>::lowest(),
                                 std::numeric_limits<Number>::denorm_min(), -0.0};
    constexpr std::size_t count = 37;
    for (const std::size_t at : {0UL, 8UL, 17UL, count - 1}) {
        for (const bool is_bad : {true, false}) {
            for (const Number value : is_bad ? std::span<const Number>(bad) : std::span<const Number>(finite)) {
                std::vector<Number> row(count, Number{1});
                row[at] = value;
                std::vector<std::byte> stored(1 + sizeof(Number) * count);
                std::memcpy(stored.data() + 1, row.data(), sizeof(Number) * count);
                EXPECT_EQ(holds_non_finite(std::span(stored).subspan(1), sizeof(Number)), is_bad)
                    << value << " at " << at;
            }
        }
    }
}

TEST(finite_samples, a_nan_or_an_infinity_is_found_wherever_it_lies) {
    expect_found_anywhere_in_a_row<float>();
    expect_found_anywhere_in_a_row<double>();
}

}  // namespace
}  // namespace quorin
