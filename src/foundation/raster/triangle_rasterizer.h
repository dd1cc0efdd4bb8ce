// Triangles with whole-number corners, scanned so that a subclass can interpolate along edges and across rows.
#pragma once

#include <array>
#include <cstdint>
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

    // Whether rasterize would drop the triangle without a call or a count: it is no micropolygon, and the clip
    // rectangle holds no more than one of its rows.
    bool misses_every_row(const std::array<int_point, 3>& vertices) const;
    // The same for a clip rectangle from row `top` to row `bottom`, for those who make triangles before they are
    // handed to a rasterizer.
    static bool lies_on_one_row(const std::array<int_point, 3>& vertices, int top, int bottom);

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

private:
    void draw_micropolygon(int_point point);
    void walk_edge(int_point from, int_point to);
    void fill_row(int y);
    row_span& span_of(int y) { return spans_[static_cast<std::size_t>(y - clip_.top)]; }

    int_rect clip_;
    int first_column_ = std::numeric_limits<int>::min();
    int last_column_ = std::numeric_limits<int>::max();
    std::vector<row_span> spans_;
    triangle_counters counters_;
};

}  // namespace quorin
