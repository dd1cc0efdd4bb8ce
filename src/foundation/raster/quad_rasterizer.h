// Thick line segments with exact coverage. Pixel (x, y) is the unit square from (x, y) to (x + 1, y + 1).
#pragma once

#include <array>
#include <vector>

#include "foundation/geometry/int_rect.h"
#include "foundation/geometry/polygon.h"
#include "foundation/geometry/vector.h"
#include "foundation/raster/row_span.h"

namespace quorin {

// A subclass says in `plot` what happens to a covered pixel.
class quad_rasterizer {
public:
    explicit quad_rasterizer(const int_rect& clip = int_rect::none()) { set_clip(clip); }
    virtual ~quad_rasterizer() = default;

    // `width` is the full width. A segment without length draws nothing.
    virtual void rasterize(double x0, double y0, double x1, double y1, double width);

protected:
    const int_rect& clip() const { return clip_; }
    void set_clip(const int_rect& clip);

    // The stages of `rasterize`, for subclasses that scan other outlines. Rows outside the clip rectangle are ignored.
    void clear_rows(int first, int last);
    void walk_edge(int_point from, int_point to);
    void fill_rows(int first, int last);

    virtual void fill_row(int y);

    // Plots the pixel if the segment covers any of it.
    virtual void pixel_coverage(int x, int y);

    // `coverage` is above 0 and at most 1.
    virtual void plot(int x, int y, float coverage) = 0;

private:
    void scan_quad(const std::array<DPoint, 4>& corners);
    row_span& span_of(int y) { return spans_[static_cast<std::size_t>(y - clip_.top)]; }

    int_rect clip_;
    std::vector<row_span> spans_;
    std::array<DPoint, 4> outline_;
    polygon_clipper clipper_;
};

}  // namespace quorin
