// The pixels of a line, by Bresenham's method.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <cstdlib>

#include "foundation/geometry/int_rect.h"

namespace quorin {

// How many points walk_line visits.
inline int line_step_count(int_point from, int_point to) {
    return std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) + 1;
}

// Calls visit(x, y) for every point in turn, both ends included.
void walk_line(int_point from, int_point to, std::invocable<int, int> auto&& visit) {
    const std::int64_t width = std::abs(std::int64_t{to.x} - from.x);
    const std::int64_t height = std::abs(std::int64_t{to.y} - from.y);
    const int_point x_step{to.x < from.x ? -1 : to.x > from.x, 0};
    const int_point y_step{0, to.y < from.y ? -1 : to.y > from.y};

    const int_point major_step = width > height ? x_step : y_step;
    const int_point minor_step = width > height ? y_step : x_step;
    const std::int64_t major = std::max(width, height);
    const std::int64_t minor = std::min(width, height);

    int_point point = from;
    std::int64_t decision = 2 * minor - major;
    for (std::int64_t step = 0; step < major; ++step) {
        visit(point.x, point.y);
        if (decision >= 0) {
            point = point + minor_step;
            decision -= 2 * major;
        }
        point = point + major_step;
        decision += 2 * minor;
    }
    visit(point.x, point.y);
}

}  // namespace quorin
