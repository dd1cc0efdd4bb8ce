// Selecting rectangles, ellipses and polygons.
#include <algorithm>
#include <cstdint>

#include "foundation/drawing/shape_runs.h"
#include "foundation/errors/exceptions.h"
#include "foundation/numbers/to_int.h"
#include "heightfield/masks/mask_map16.h"
#include "heightfield/masks/round_footprint.h"

namespace quorin {
namespace {

// One axis of an ellipse, laid over the round footprint that it is stretched from.
struct ellipse_axis {
    // Both ends belong to the axis. They are 64 bits wide so that adding two large coordinates
    // cannot overflow.
    std::int64_t first;
    std::int64_t last;

    float length() const { return static_cast<float>(last - first + 1); }
    int middle() const { return static_cast<int>((first + last) / 2); }
    int mirrored(int position) const { return static_cast<int>(first + last - position); }
    int footprint_cell(int position, int side) const {
        // On the longer axis the factor is 1. An axis of 5 cells under a side of 10 doubles its
        // offsets, so offset 2 becomes 4 before the 0.5 is added.
        return to_int(static_cast<float>(position - first) * (static_cast<float>(side) / length()) + 0.5);
    }
};

// The first column of the left half that lies in this row of the footprint.
std::optional<int> leftmost_column(const ellipse_axis& across, int side, int footprint_row) {
    const auto inside = [&](std::int64_t x) {
        return in_round_footprint(side, across.footprint_cell(static_cast<int>(x), side), footprint_row);
    };
    // Bisects, relying on the disc having no gaps between its edge and the middle: `high` is
    // inside throughout, and the columns before `low` are outside. With 0 to 7 and an edge at 3,
    // the tries are 3, 1 and 2.
    std::int64_t low = across.first;
    std::int64_t high = across.middle();
    if (!inside(high)) return std::nullopt;
    while (low < high) {
        const std::int64_t half_way = low + (high - low) / 2;
        if (inside(half_way)) {
            high = half_way;
        } else {
            low = half_way + 1;
        }
    }
    return static_cast<int>(low);
}

}  // namespace

// Has to run before anything is painted, since replace mode clears the mask here. Subtracting
// paints zeros, the other modes full_value.
std::uint16_t mask_map16::begin_shape() {
    if (mode_ == selection_mode::replace) fill_value(0);
    return mode_ == selection_mode::subtract ? 0 : full_value;
}

void mask_map16::fill_run(int y, int left, int right, std::uint16_t value) {
    const int_rect run = readable_part(int_rect{left, y, right, y});
    if (run.has_cells()) std::ranges::fill(row(y, run), value);
}

// The upper left quarter is looked up in the footprint; the other three mirror it.
void mask_map16::fill_ellipse(const int_rect& area, std::uint16_t value) {
    const ellipse_axis across{area.left, area.right};
    const ellipse_axis down{area.top, area.bottom};
    const int side = to_int(std::max(across.length(), down.length()));
    // Only visible rows are painted, but both axes span the whole area, so an ellipse that is
    // partly outside keeps its shape.
    const int_rect visible = readable_part(area);
    for (int y = visible.top; y <= visible.bottom; ++y) {
        for (const int upper_row : {y, down.mirrored(y)}) {
            // Of a row and its mirror, the one in the upper half is looked up: in rows 0 to 9, row
            // 7 uses row 2.
            if (upper_row > down.middle()) continue;
            if (const std::optional<int> left = leftmost_column(across, side, down.footprint_cell(upper_row, side))) {
                const int right = across.mirrored(*left);
                // Halving rounds towards zero, so the middle of -4 and -1 is -2, to the right of
                // its mirror -3. The ends are therefore put in order.
                fill_run(y, std::min(*left, right), std::max(*left, right), value);
            }
        }
    }
}

void mask_map16::select_shape(const int_rect& area, bool elliptical) {
    const std::uint16_t value = begin_shape();
    const int_rect visible = readable_part(area);
    // Comes after begin_shape, so a shape wholly outside still clears the mask in replace mode.
    if (!visible.has_cells()) return;
    if (elliptical) return fill_ellipse(area, value);
    for (int y = visible.top; y <= visible.bottom; ++y) fill_run(y, visible.left, visible.right, value);
}

void mask_map16::select_polygon(std::span<const int_point> points) {
    const std::uint16_t value = begin_shape();
    if (points.size() < 2) throw gdi_error();
    for (const pixel_run& run : interior_runs(drawing_path::polygon(points), pixel_rect::covering(extents()))) {
        // A run's `right` is one past its last cell, while fill_run includes both ends.
        fill_run(run.y, run.left, run.right - 1, value);
    }
}

void mask_map16::rectify() {
    // Copied because select_shape takes a reference and clears the mask before it reads the area.
    const int_rect area = selection_bounds_;
    mode_ = selection_mode::replace;
    select_shape(area);
}

}  // namespace quorin
