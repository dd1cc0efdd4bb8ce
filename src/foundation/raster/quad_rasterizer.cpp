/*
 * Turns a thick segment into pixels with exact area coverage. A slightly larger quad is rounded to
 * whole pixels and its edges are walked to find the span of columns in each row. Every pixel in
 * those spans is then clipped against the exact outline, and those with some coverage go to plot.
 * The clip must be set first, because it sizes the row spans.
 */
#include "foundation/raster/quad_rasterizer.h"

#include <algorithm>
#include <cmath>

#include "foundation/numbers/to_int.h"
#include "foundation/raster/linewalker.h"

namespace quorin {

namespace {

// How far around the exact quad pixels are examined, so that rounding its corners loses none.
constexpr double margin = 2;

// Swaps the last two corners, since edge walking and clipping both take consecutive corners as
// joined by an edge.
std::array<DPoint, 4> outline_of_segment(DPoint p0, DPoint p1, double width) {
    const std::array<DPoint, 4> quad = segment_to_quad(p0, p1, width);
    return {quad[0], quad[1], quad[3], quad[2]};
}

int_point rounded(DPoint point) {
    return {to_int(std::round(point.x)), to_int(std::round(point.y))};
}

}  // namespace

void quad_rasterizer::set_clip(const int_rect& clip) {
    spans_.resize(clip.has_cells() ? static_cast<std::size_t>(clip.height()) : 0);
    clip_ = clip.has_cells() ? clip : int_rect::none();
}

void quad_rasterizer::rasterize(double x0, double y0, double x1, double y1, double width) {
    const DPoint p0{x0, y0};
    const DPoint p1{x1, y1};
    const double length = (p1 - p0).length();
    // A segment without length has no direction to divide out, and values that are not finite
    // could not be rounded to pixels.
    if (length == 0 || !std::isfinite(length + width)) return;
    outline_ = outline_of_segment(p0, p1, width);

    // Only the stretch that passes the clip rectangle is scanned, however long the segment is.
    const DPoint direction = (p1 - p0) / length;
    const DPoint half_diagonal{clip_.width() / 2.0, clip_.height() / 2.0};
    const DPoint centre{clip_.left + half_diagonal.x, clip_.top + half_diagonal.y};
    // The distance along the segment to the point nearest the clip's centre. With a 100 by 100
    // clip at the origin and a segment from (-450, 50) running 1000 to the right, it is 500, so
    // about 427 to 573 is scanned.
    const double nearest = dot(centre - p0, direction);
    const double start = std::max(0.0, nearest - half_diagonal.length()) - margin;
    const double end = std::min(length, nearest + half_diagonal.length()) + margin;
    if (start < end) scan_quad(outline_of_segment(p0 + direction * start, p0 + direction * end, width + 2 * margin));
}

void quad_rasterizer::scan_quad(const std::array<DPoint, 4>& corners) {
    std::array<int_point, 4> ring;
    std::ranges::transform(corners, ring.begin(), rounded);
    const auto [top, bottom] = std::ranges::minmax(ring, {}, &int_point::y);

    clear_rows(top.y, bottom.y);
    for (std::size_t i = 0; i < ring.size(); ++i) walk_edge(ring[i], ring[(i + 1) % ring.size()]);
    fill_rows(top.y, bottom.y);
}

void quad_rasterizer::clear_rows(int first, int last) {
    // Spans outlive a call, so the rows of the last quad must be reset before edges widen them.
    for (int y = std::max(first, clip_.top); y <= std::min(last, clip_.bottom); ++y) span_of(y) = {};
}

void quad_rasterizer::walk_edge(int_point from, int_point to) {
    walk_line(from, to, [this](int x, int y) {
        if (y < clip_.top || y > clip_.bottom) return;
        // Columns outside are clamped, not skipped: with the clip's left at 0, edges at -5 and 3
        // must still fill 0 to 3.
        const int column = std::clamp(x, clip_.left, clip_.right);
        row_span& span = span_of(y);
        span = {std::min(span.left, column), std::max(span.right, column)};
    });
}

void quad_rasterizer::fill_rows(int first, int last) {
    for (int y = std::max(first, clip_.top); y <= std::min(last, clip_.bottom); ++y) fill_row(y);
}

void quad_rasterizer::fill_row(int y) {
    const row_span span = span_of(y);
    for (int x = span.left; x <= span.right; ++x) pixel_coverage(x, y);
}

void quad_rasterizer::pixel_coverage(int x, int y) {
    const DPoint corner{static_cast<double>(x), static_cast<double>(y)};
    const double area = polygon_area(clipper_.clip_polygon_to_rect(outline_, corner, corner + DPoint{1, 1}));
    // The pixel is a unit square, so the area is its covered fraction; the cap absorbs rounding
    // above 1.
    const float coverage = std::min(static_cast<float>(area), 1.0f);
    if (coverage > 0) plot(x, y, coverage);
}

}  // namespace quorin
