/*
 * Widens a range by a run of floats, eight at a time in two vectors, then folds the lanes and the
 * leftover values in one by one. This order differs from a plain scan only in which of two equal
 * zeros wins, so keep_first_zeros settles the sign last.
 */
#include "heightfield/float_range.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace quorin {

// The compiler may not reorder a running minimum of floats by itself, so the lanes are spelled out.
void float_range::include(std::span<const float> values) {
    using lanes = float __attribute__((vector_size(16)));
    constexpr std::size_t lane_count = sizeof(lanes) / sizeof(float);

    lanes lowest = {min, min, min, min};
    lanes highest = {max, max, max, max};
    std::size_t done = 0;
    for (; done + 2 * lane_count <= values.size(); done += 2 * lane_count) {
        lanes first, second;
        std::memcpy(&first, &values[done], sizeof first);
        std::memcpy(&second, &values[done + lane_count], sizeof second);
        lowest = first < lowest ? first : lowest;
        highest = first > highest ? first : highest;
        lowest = second < lowest ? second : lowest;
        highest = second > highest ? second : highest;
    }
    // Taken before the folding below changes min and max.
    const float_range before = *this;
    for (std::size_t lane = 0; lane < lane_count; ++lane) include(float_range{lowest[lane], highest[lane]});
    for (const float value : values.subspan(done)) include(value);
    keep_first_zeros(before, values);
}

void float_range::keep_first_zeros(float_range before, std::span<const float> values) {
    // The search cannot fail: an end reaches zero from beyond it only through a zero among the
    // values. It matches -0.0 too.
    const auto first_zero = [&] { return *std::ranges::find(values, 0.0f); };
    if (min == 0 && before.min > 0) min = first_zero();
    if (max == 0 && before.max < 0) max = first_zero();
}

}  // namespace quorin
