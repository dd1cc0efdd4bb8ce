#include "heightfield/float_range.h"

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
    for (std::size_t lane = 0; lane < lane_count; ++lane) include(float_range{lowest[lane], highest[lane]});
    for (const float value : values.subspan(done)) include(value);
}

}  // namespace quorin
