#include "foundation/raster/triangle_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/numbers/to_int.h"
#include "foundation/raster/linewalker.h"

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

    const auto [top, bottom] = std::ranges::minmax(vertices, {}, &int_point::y);
    const int first_row = clip_.clamp_point(top).y;
    const int last_row = clip_.clamp_point(bottom).y;
    if (first_row == last_row) return;

    for (int y = first_row; y <= last_row; ++y) span_of(y) = {};
    for (const auto& [from, to] : edges) {
        begin_edge(from, to);
        if (vertices[from].y != vertices[to].y) walk_edge(vertices[from], vertices[to]);
    }
    for (int y = first_row; y <= last_row; ++y) fill_row(y);
    ++counters_.triangles_drawn;
}

void triangle_rasterizer::draw_micropolygon(int_point point) {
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
    const double dx = static_cast<double>(to.x) - from.x;
    const double dy = static_cast<double>(to.y) - from.y;
    const bool x_major = std::abs(dy) < std::abs(dx);
    walk_line(from, to, [&](int x, int y) {
        if (y < clip_.top || y > clip_.bottom) return;
        const double t = x_major ? (static_cast<double>(x) - from.x) / dx : (static_cast<double>(y) - from.y) / dy;
        row_span& span = span_of(y);
        if (x < span.left) {
            span.left = x;
            left_moved(y, t);
        }
        if (x > span.right) {
            span.right = x;
            right_moved(y, t);
        }
    });
}

void triangle_rasterizer::fill_row(int y) {
    const auto [left, right] = span_of(y);
    const double width = static_cast<double>(right) - left;
    begin_row(y, to_int(width));
    for (int x = std::max(left, clip_.left); x <= std::min(right, clip_.right); ++x) {
        pixel(x, width > 0 ? (static_cast<double>(x) - left) / width : midway);
    }
}

}  // namespace quorin
