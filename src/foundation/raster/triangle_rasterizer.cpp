/*
 * Draws a triangle by walking its edges into one column span per row, then filling those rows,
 * with subclass hooks called along the way. The spans outlive a triangle, so the rows in use are
 * emptied before the edges are walked. Three equal corners skip the spans and become at most one
 * pixel.
 */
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

// A negative height would wrap to a huge size, hence the floor of 0.
triangle_rasterizer::triangle_rasterizer(const int_rect& clip)
    : clip_(clip), spans_(static_cast<std::size_t>(std::max(clip.height(), 0))) {}

bool triangle_rasterizer::accept_point(int, int, double) {
    return true;
}

void triangle_rasterizer::rasterize(const std::array<int_point, 3>& vertices) {
    if (vertices[0] == vertices[1] && vertices[0] == vertices[2]) return draw_micropolygon(vertices[0]);

    if (misses_every_row(vertices)) return;
    const int leftmost = std::min({vertices[0].x, vertices[1].x, vertices[2].x});
    // With a clip rectangle starting at column 0, a leftmost corner at -20 counts for the owner of
    // column 0.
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
        // A level edge adds nothing: the other two end at its corners and so reach the same
        // columns.
        if (vertices[from].y != vertices[to].y) walk_edge(vertices[from], vertices[to]);
    }
    for (int y = first_row; y <= last_row; ++y) fill_row(y);
    if (counted) ++counters_.triangles_drawn;
}

void triangle_rasterizer::set_columns(int first, int last) {
    first_column_ = first;
    last_column_ = last;
}

void triangle_rasterizer::draw_micropolygon(int_point point) {
    if (!owns_column(std::min(std::max(point.x, clip_.left), clip_.right))) return;
    // Counted as generated even outside the clip rectangle, but drawn only inside it.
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

void triangle_rasterizer::walk_edge(int_point from, int_point to) {
    walk_edge_rows(from, to, [&](int y, int low, int high, const auto& t_at) {
        row_span& span = span_of(y);
        // The test is strict, so where two edges share an end column the first one walked keeps
        // its `t`.
        if (low < span.left) {
            span.left = low;
            left_moved(y, t_at(low));
        }
        if (high > span.right) {
            span.right = high;
            right_moved(y, t_at(high));
        }
    });
}

void triangle_rasterizer::fill_row(int y) {
    const auto [left, right] = span_of(y);
    // Subtracted as doubles, since right minus left can pass the range of int.
    const double width = static_cast<double>(right) - left;
    begin_row(y, to_int(width));
    const int first = std::max({left, clip_.left, first_column_});
    const int last = std::min({right, clip_.right, last_column_});
    for (int x = first; x <= last; ++x) {
        // `t` is measured from the unclipped left end: a span from -10 to 30 clipped at 0 starts
        // with 0.25. A span of one column has no width to divide by and gets the middle.
        pixel(x, width > 0 ? (static_cast<double>(x) - left) / width : midway);
    }
}

}  // namespace quorin
