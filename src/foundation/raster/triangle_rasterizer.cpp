#include "foundation/raster/triangle_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "foundation/numbers/to_int.h"

namespace quorin {

namespace {

constexpr double midway = 0.5;
constexpr std::array<std::pair<int, int>, 3> edges{{{0, 1}, {0, 2}, {1, 2}}};

}  // namespace

triangle_rasterizer::triangle_rasterizer(const int_rect& clip)
    : clip_(clip), spans_(static_cast<std::size_t>(std::max(clip.height(), 0))) {}

bool triangle_rasterizer::accept_point(int, int, double) {
    return true;
}

void triangle_rasterizer::rasterize(const std::array<int_point, 3>& vertices) {
    if (vertices[0] == vertices[1] && vertices[0] == vertices[2]) return draw_micropolygon(vertices[0]);

    if (misses_every_row(vertices)) return;
    const int leftmost = std::min({vertices[0].x, vertices[1].x, vertices[2].x});
    const bool counted = owns_column(std::min(std::max(leftmost, clip_.left), clip_.right));
    // Wholly beside the columns drawn here, it sets no pixel, but is counted as any other.
    const int rightmost = std::max({vertices[0].x, vertices[1].x, vertices[2].x});
    if (rightmost < std::max(clip_.left, first_column_) || leftmost > std::min(clip_.right, last_column_)) {
        if (counted) ++counters_.triangles_drawn;
        return;
    }
    const auto [top, bottom] = std::ranges::minmax(vertices, {}, &int_point::y);
    const int first_row = clip_.clamp_point(top).y;
    const int last_row = clip_.clamp_point(bottom).y;

    for (int y = first_row; y <= last_row; ++y) span_of(y) = {};
    for (const auto& [from, to] : edges) {
        begin_edge(from, to);
        if (vertices[from].y != vertices[to].y) walk_edge(vertices[from], vertices[to]);
    }
    for (int y = first_row; y <= last_row; ++y) fill_row(y);
    if (counted) ++counters_.triangles_drawn;
}

void triangle_rasterizer::set_columns(int first, int last) {
    first_column_ = first;
    last_column_ = last;
}

bool triangle_rasterizer::misses_every_row(const std::array<int_point, 3>& vertices) const {
    return lies_on_one_row(vertices, clip_.top, clip_.bottom);
}

bool triangle_rasterizer::lies_on_one_row(const std::array<int_point, 3>& vertices, int top, int bottom) {
    if (vertices[0] == vertices[1] && vertices[0] == vertices[2]) return false;
    const int highest = std::min({vertices[0].y, vertices[1].y, vertices[2].y});
    const int lowest = std::max({vertices[0].y, vertices[1].y, vertices[2].y});
    const auto row_in_clip = [&](int y) { return std::min(std::max(y, top), bottom); };
    return row_in_clip(highest) == row_in_clip(lowest);
}

void triangle_rasterizer::draw_micropolygon(int_point point) {
    if (!owns_column(std::min(std::max(point.x, clip_.left), clip_.right))) return;
    ++counters_.micropolygons_generated;
    if (!clip_.contains(point)) return;
    begin_edge(0, 1);
    if (!accept_point(point.x, point.y, midway)) return;

    ++counters_.triangles_drawn;
    ++counters_.micropolygons_accepted;
    right_moved(point.y, midway);
    left_moved(point.y, midway);
    begin_row(point.y, 0);
    pixel(point.x, midway);
}

// The points of the edge are those that walk_line visits, but the walk goes row by row and only over the clip
// rectangle's rows, finding where each row's run of points begins and ends. So an edge whose far end lies billions of
// pixels away costs no more than its visible rows.
void triangle_rasterizer::walk_edge(int_point from, int_point to) {
    using wide = __int128;  // 2 x major x rows can pass 64 bits when a corner lies near the limits of int
    const std::int64_t width = std::abs(std::int64_t{to.x} - from.x);
    const std::int64_t height = std::abs(std::int64_t{to.y} - from.y);
    const int step_x = to.x < from.x ? -1 : 1;
    const int step_y = to.y < from.y ? -1 : 1;
    const bool x_major = height < width;
    const std::int64_t major = std::max(width, height);
    const std::int64_t minor = std::min(width, height);
    const double dx = static_cast<double>(to.x) - from.x;
    const double dy = static_cast<double>(to.y) - from.y;

    // Bresenham's minor offset after k major steps, and the first k that reaches a minor offset j.
    const auto minor_offset = [&](std::int64_t k) {
        return static_cast<std::int64_t>((wide{2} * minor * k + major) / (wide{2} * major));
    };
    const auto ceil_div = [](wide a, wide b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); };
    const auto first_step_of = [&](std::int64_t j) {
        return static_cast<std::int64_t>(ceil_div(wide{2} * major * j - major, wide{2} * minor));
    };

    // The rows of the edge that the clip rectangle holds, as offsets from the first vertex.
    const std::int64_t near_row = step_y > 0 ? std::int64_t{clip_.top} - from.y : std::int64_t{from.y} - clip_.bottom;
    const std::int64_t far_row = step_y > 0 ? std::int64_t{clip_.bottom} - from.y : std::int64_t{from.y} - clip_.top;
    const std::int64_t first = std::max<std::int64_t>(0, near_row);
    const std::int64_t last = std::min(height, far_row);

    for (std::int64_t j = first; j <= last; ++j) {
        const int y = static_cast<int>(from.y + step_y * j);
        std::int64_t begin = 0;
        std::int64_t end = 0;
        if (x_major) {
            begin = std::clamp<std::int64_t>(first_step_of(j), 0, major);
            end = std::clamp<std::int64_t>(first_step_of(j + 1) - 1, 0, major);
        } else {
            begin = end = minor_offset(j);
        }
        const int x_begin = static_cast<int>(from.x + step_x * begin);
        const int x_end = static_cast<int>(from.x + step_x * end);
        const auto t_at = [&](int x) {
            return x_major ? (static_cast<double>(x) - from.x) / dx : (static_cast<double>(y) - from.y) / dy;
        };
        row_span& span = span_of(y);
        const int low = std::min(x_begin, x_end);
        const int high = std::max(x_begin, x_end);
        if (low < span.left) {
            span.left = low;
            left_moved(y, t_at(low));
        }
        if (high > span.right) {
            span.right = high;
            right_moved(y, t_at(high));
        }
    }
}

void triangle_rasterizer::fill_row(int y) {
    const auto [left, right] = span_of(y);
    const double width = static_cast<double>(right) - left;
    begin_row(y, to_int(width));
    const int first = std::max({left, clip_.left, first_column_});
    const int last = std::min({right, clip_.right, last_column_});
    for (int x = first; x <= last; ++x) {
        pixel(x, width > 0 ? (static_cast<double>(x) - left) / width : midway);
    }
}

}  // namespace quorin
