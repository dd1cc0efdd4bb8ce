// A path in the plane, of straight and cubic segments from anchor to anchor.
//
// Coordinates are in posts with y pointing north: x is the column, and y is (breadth - 1) - row.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "foundation/geometry/vector.h"

namespace quorin {

class drawing_context;
class drawing_path;

enum class segment_kind : std::int32_t { straight = 2, cubic = 3 };

// An anchor with its two control points.
struct path_item {
    FPoint in;
    FPoint anchor;
    FPoint out;
    bool show_in_handle = false;
    bool selected = false;
    bool show_out_handle = false;
    bool smooth = false;                         // rather than a corner
    segment_kind kind = segment_kind::straight;  // of the segment that ends here

    bool operator==(const path_item&) const = default;
};

// Where a path lies on a pane that shows the heightfield from above.
struct path_view {
    float scale = 1;  // pixels per post
    int pan_x = 0;
    int pan_z = 0;
    int last_row = 0;  // the heightfield's breadth - 1
};

enum class path_marks { selected = 1, handles = 2, both = 3 };

// `t` runs from 0 at `from` to 1 at `to`.
FPoint point_on_segment(const path_item& from, const path_item& to, float t);

class bezier_path {
public:
    // Building

    void clear();
    void move_to(FPoint point);  // begins anew: a path is one figure
    void line_to(FPoint point, bool smooth = false);
    void curve_to(FPoint first_control, FPoint second_control, FPoint point, bool smooth = false);
    void close() { closed_ = true; }

    // Its items

    bool is_closed() const { return closed_; }
    bool empty() const { return items_.empty(); }
    int count() const { return static_cast<int>(items_.size()); }
    std::span<const path_item> items() const { return items_; }
    const path_item& item(int index) const { return items_.at(index); }
    path_item& item(int index) { return items_.at(index); }

    int count_marked(path_marks which) const;
    bool has_marked() const { return count_marked(path_marks::both) > 0; }

    // Geometry. Segment i leads from item i to the next one, which after the last is the first.

    int segment_count() const { return empty() || closed_ ? count() : count() - 1; }
    const path_item& segment_end(int segment) const { return item((segment + 1) % count()); }
    FPoint point_at(int segment, float t) const { return point_on_segment(item(segment), segment_end(segment), t); }
    float segment_length(int segment) const;

    // Both give `n` points, or none of an empty path. Each segment gets the same share, or one that follows its length.
    std::vector<FPoint> sample_evenly(int n) const;
    std::vector<FPoint> sample_by_length(int n) const;

    // Drawing, in path_drawing.cpp

    // The outline in pixels. A path of one anchor has none, unless it is to be marked with a cross.
    drawing_path build_gdi_path(const path_view& view, bool mark_single_point) const;
    void draw_handles(drawing_context& dc, const path_view& view) const;

private:
    std::vector<int> share_by_length(int n) const;

    std::vector<path_item> items_;
    bool closed_ = false;
};

}  // namespace quorin
