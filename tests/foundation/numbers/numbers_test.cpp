// Numbers: pi, bits, easing curves and half floats.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "foundation/numbers/bits.h"
#include "foundation/numbers/easing.h"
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

}  // namespace
}  // namespace quorin
