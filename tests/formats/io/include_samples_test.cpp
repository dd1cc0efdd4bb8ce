// The extremes of a row of samples, found in lanes, are those that a loop taking them one by one finds, to the bit.
#include <gmock/gmock.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "formats/io/dataset_transfer.h"

namespace quorin {
namespace {

// Feeds include_samples rows chosen for their edge cases and compares the range it leaves with
// that of plainly, a scalar reference. Both start from the same range, since the function widens
// what it is given and does not begin afresh. The comparison is on bit patterns, so a zero of the
// wrong sign counts as a difference.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

float_range plainly(float_range seen, const std::vector<float>& samples, const void_test& is_void) {
    for (const float sample : samples) {
        // A NaN that is_void lets through still changes nothing: std::min and std::max return
        // their first argument when the comparison is false. For the same reason the earlier of
        // two zeros keeps its sign.
        if (is_void(sample) || std::isinf(sample)) continue;
        seen.min = std::min(seen.min, sample);
        seen.max = std::max(seen.max, sample);
    }
    return seen;
}

TEST(include_samples, finds_the_extremes_of_a_plain_loop_to_the_bit) {
    std::minstd_rand random(7);
    std::vector<float> rough(1001);
    // Gives tenths from -1000 to 1000, the same in each run because the seed is fixed.
    for (float& sample : rough) sample = static_cast<float>(random() % 20001) / 10 - 1000;
    const void_test none;
    const void_test minus_9999{true, -9999};
    struct row_case {
        const char* what;
        std::vector<float> samples;
        void_test is_void;
    };
    const row_case cases[] = {
        {"rough, of an odd length", rough, none},
        {"zeros of both signs, +0 first", {3, 0.0f, 5, -0.0f, 7, 9, 0.0f, 2, 4}, none},
        {"zeros of both signs, -0 first", {3, 4, -0.0f, 5, 0.0f, 7, 9, 0.0f, 6}, none},
        {"zeros as the highest", {-3, -4, 0.0f, -5, -0.0f, -7, -9, -1, -6}, none},
        {"NaN beside the extremes", {nan, 1, 2, nan, -8, 3, nan, 8, 4, 5}, none},
        {"voids and NaN where there are voids", {-9999, 12, nan, 11, -9999, 13, 10, -9999, 14}, minus_9999},
        {"only voids", {-9999, -9999, -9999, -9999, -9999}, minus_9999},
        {"infinities", {1, infinity, 2, 3, -infinity, 4, 5}, none},
        {"shorter than the lanes", {-0.0f, 0.0f, 1}, none},
    };
    for (const auto& [what, samples, is_void] : cases) {
        // The first start is inverted, so an ordinary sample replaces both ends; the zero starts
        // make a tie with the range itself.
        for (const float_range start : {float_range{1e30f, -1e30f}, float_range{0.0f, 0.0f}, float_range{-0.0f, 1}}) {
            float_range seen = start;
            include_samples(seen, samples, is_void);
            const float_range expected = plainly(start, samples, is_void);
            // As floats, -0 and +0 would compare equal.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(seen.min), std::bit_cast<std::uint32_t>(expected.min)) << what;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(seen.max), std::bit_cast<std::uint32_t>(expected.max)) << what;
        }
    }
}

}  // namespace
}  // namespace quorin
