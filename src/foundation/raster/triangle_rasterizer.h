// Triangles with whole-number corners, scanned so that a subclass can interpolate along edges and across rows.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "foundation/geometry/int_rect.h"
#include "foundation/raster/row_span.h"

namespace quorin {

// A micropolygon is a triangle whose three corners fall on one pixel.
struct triangle_counters {
    std::uint64_t triangles_drawn = 0;
    std::uint64_t micropolygons_generated = 0;
    std::uint64_t micropolygons_accepted = 0;
};

class triangle_rasterizer {
public:
    // For a whole image the clip rectangle is int_rect::of_size(width, height).
    explicit triangle_rasterizer(const int_rect& clip);
    virtual ~triangle_rasterizer() = default;

    // Any other triangle than a micropolygon is dropped when it lies on a single row.
    void rasterize(const std::array<int_point, 3>& vertices);

    // Whether rasterize would drop the triangle without a call or a count: it is no micropolygon, and its highest and
    // lowest rows, each moved to the nearest of the clip rectangle's rows or the row just below them, are one.
    bool misses_every_row(const std::array<int_point, 3>& vertices) const {
        return lies_on_one_row(vertices, clip_.top, clip_.bottom + 1);
    }
    // The same for a clip rectangle from row `top` down to the row before `end`, for those who make triangles before
    // they are handed to a rasterizer. Here, since the loops over every cell of a picture ask it.
    static bool lies_on_one_row(const std::array<int_point, 3>& vertices, int top, int end) {
        if (vertices[0] == vertices[1] && vertices[0] == vertices[2]) return false;
        const int highest = std::min({vertices[0].y, vertices[1].y, vertices[2].y});
        const int lowest = std::max({vertices[0].y, vertices[1].y, vertices[2].y});
        // The rows are clamped to the clip rectangle with its bottom taken as the row after it, so that a triangle from
        // the last row down beyond the picture keeps that row.
        const auto row_in_clip = [&](int y) { return std::min(std::max(y, top), end); };
        return row_in_clip(highest) == row_in_clip(lowest);
    }

    const int_rect& clip() const { return clip_; }
    const triangle_counters& counters() const { return counters_; }

    // Draws only the pixels of these columns, and counts only the triangles whose leftmost corner, moved into the
    // clip rectangle, lies in them; so rasterizers that share the columns of a picture between them draw and count
    // each triangle as one would. All columns by default.
    void set_columns(int first, int last);
    bool owns_column(int x) const { return x >= first_column_ && x <= last_column_; }

protected:
    // The edge between these two vertices is next.
    virtual void begin_edge(int from, int to) = 0;

    // The row now ends on the current edge, at `t`: 0 at its first vertex and 1 at its second.
    virtual void left_moved(int y, double t) = 0;
    virtual void right_moved(int y, double t) = 0;

    // After the edges come the rows, from the top. `width` is right minus left, and `t` runs from 0 to 1 across it.
    virtual void begin_row(int y, int width) = 0;
    virtual void pixel(int x, double t) = 0;

    // A chance to drop a micropolygon before anything is interpolated for it.
    virtual bool accept_point(int x, int y, double t);

    // For a subclass that draws micropolygons itself.
    triangle_counters& counts() { return counters_; }

    // For a subclass that walks small triangles itself.
    int first_column() const { return first_column_; }
    int last_column() const { return last_column_; }

    // The points of the edge are those that walk_line visits, but the walk goes row by row and only over the clip
    // rectangle's rows, finding where each row's run of points begins and ends, and calls `row` (y, low, high, t_at)
    // with them; t_at(x) is the parameter of the edge at column x of that row. So an edge whose far end lies billions
    // of pixels away costs no more than its visible rows.
    template <class Row>
    void walk_edge_rows(int_point from, int_point to, const Row& row) const {
        // 2 x major x rows can pass 64 bits when a corner lies near the limits of int; nearly every edge is far
        // shorter, and 64-bit divisions give those the same quotients much sooner.
        constexpr std::int64_t short_edge = std::int64_t{1} << 30;
        const std::int64_t longest =
            std::max(std::abs(std::int64_t{to.x} - from.x), std::abs(std::int64_t{to.y} - from.y));
        if (longest < short_edge) return walk_edge_rows_with<std::int64_t>(from, to, row);
        walk_edge_rows_with<__int128>(from, to, row);
    }

private:
    void draw_micropolygon(int_point point);
    void walk_edge(int_point from, int_point to);
    template <class wide, class Row>
    void walk_edge_rows_with(int_point from, int_point to, const Row& row) const;
    void fill_row(int y);
    row_span& span_of(int y) { return spans_[static_cast<std::size_t>(y - clip_.top)]; }

    int_rect clip_;
    int first_column_ = std::numeric_limits<int>::min();
    int last_column_ = std::numeric_limits<int>::max();
    std::vector<row_span> spans_;
    triangle_counters counters_;
};

template <class wide, class Row>
void triangle_rasterizer::walk_edge_rows_with(int_point from, int_point to, const Row& row) const {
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

    const auto t_at_row = [&](int y) {
        return [&, y](int x) {
            return x_major ? (static_cast<double>(x) - from.x) / dx : (static_cast<double>(y) - from.y) / dy;
        };
    };
    const auto row_of_steps = [&](std::int64_t j, std::int64_t begin, std::int64_t end) {
        const int y = static_cast<int>(from.y + step_y * j);
        const int x_begin = static_cast<int>(from.x + step_x * begin);
        const int x_end = static_cast<int>(from.x + step_x * end);
        row(y, std::min(x_begin, x_end), std::max(x_begin, x_end), t_at_row(y));
    };

    // Nearly every edge is short and starts within the rows: its steps are taken one by one, as walk_line takes them,
    // which is much quicker than dividing for each row. The minor offset after k steps is then the quotient q of
    // (2 minor k + major) by 2 major, with `rest` its remainder; each step adds 2 minor, at most 2 major, to it.
    constexpr std::int64_t short_edge_steps = 32;
    if (major <= short_edge_steps && first == 0 && major > 0) {
        if (last < 0) return;
        std::int64_t q = 0;
        std::int64_t rest = major;
        if (!x_major) {
            for (std::int64_t j = 0; j <= last; ++j) {
                row_of_steps(j, q, q);
                rest += 2 * minor;
                if (rest >= 2 * major) {
                    rest -= 2 * major;
                    ++q;
                }
            }
            return;
        }
        // A row's steps are those whose minor offset is its own.
        std::int64_t begin = 0;
        for (std::int64_t k = 1; k <= major; ++k) {
            rest += 2 * minor;
            if (rest < 2 * major) continue;
            rest -= 2 * major;
            row_of_steps(q, begin, k - 1);
            if (++q > last) return;
            begin = k;
        }
        row_of_steps(q, begin, major);
        return;
    }

    for (std::int64_t j = first; j <= last; ++j) {
        if (x_major) {
            row_of_steps(j, std::clamp<std::int64_t>(first_step_of(j), 0, major),
                         std::clamp<std::int64_t>(first_step_of(j + 1) - 1, 0, major));
        } else {
            row_of_steps(j, minor_offset(j), minor_offset(j));
        }
    }
}

}  // namespace quorin
