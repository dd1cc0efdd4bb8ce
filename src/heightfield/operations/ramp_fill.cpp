/*
 * Computes a gradient value for each post of the work_rect, merges it with the elevation already
 * there and writes the result through a row_writer. The ramp works out its curve, direction and
 * length once, after which `at` depends on the post alone, so rows do not depend on each other.
 */
#include "heightfield/operations/ramp_fill.h"

#include <cmath>

#include "foundation/errors/exceptions.h"
#include "foundation/numbers/easing.h"
#include "heightfield/grid/row_writer.h"
#include "heightfield/heightfield.h"
#include "heightfield/operations/ramp_params.h"

namespace quorin {
namespace {

using easing = double (*)(double);

// Convex and concave describe the ground, so they trade curves when the ramp falls.
easing curve_of(const ramp_params& params) {
    // Equal ends count as falling, which has no effect, since the curve is then multiplied by a
    // rise of 0.
    const bool rises = params.end_value > params.start_value;
    switch (params.profile) {
        case ramp_profile::sharp: return ease_linear;
        case ramp_profile::smooth: return ease_smooth;
        case ramp_profile::convex: return rises ? ease_sine : ease_one_minus_cosine;
        case ramp_profile::concave: return rises ? ease_one_minus_cosine : ease_sine;
    }
    throw enum_error(static_cast<int>(params.profile));
}

class ramp {
public:
    explicit ramp(const ramp_params& params) : params_(params), curve_(curve_of(params)) {
        const DPoint line = offset_of(params.end);
        // The angle is negated because the line is to be turned back onto the x axis. A line to
        // (3, 4) gives a turn_ of (0.6, -0.8), and its end then measures 0.6 * 3 + 0.8 * 4 = 5.
        const double degrees = -to_degrees(std::atan2(line.y, line.x));
        turn_ = rotate_point_2d({1, 0}, degrees < 0 ? degrees + 360 : degrees);
        length_ = static_cast<float>(line.length());
    }

    float at(int_point post) const {
        const DPoint offset = offset_of(post);
        // A radial ramp measures from the start in all directions. Otherwise it is the signed
        // distance along the line, negative behind the start.
        const double distance = params_.radial ? offset.length() : turn_.x * offset.x - turn_.y * offset.y;
        if (distance <= 0) return params_.start_value;
        // When start and end coincide, length_ is 0 and one of these two returns is taken, so the
        // division below is not reached.
        if (distance >= length_) return params_.end_value;
        const double rise = double{params_.end_value} - params_.start_value;
        return static_cast<float>(params_.start_value + rise * curve_(distance / length_));
    }

private:
    DPoint offset_of(int_point post) const {
        return {static_cast<double>(post.x) - params_.start.x, static_cast<double>(post.y) - params_.start.y};
    }

    ramp_params params_;
    easing curve_;
    DPoint turn_;  // cosine and sine of the rotation that lays the line along x
    float length_;
};

}  // namespace

bool ramp_fill(heightfield& grid, const ramp_params& params, progress_reporter* progress) {
    const std::optional<int_rect> area = grid.work_rect();
    if (!area) return false;
    const ramp gradient(params);
    const mesaform::elevation_merge_function& merger = mesaform::get_elevation_merge_function(params.merge);

    constexpr int cell_cost = 20;
    const auto merged_row = [&](int z, std::span<float> values) {
        // Coordinates are those of the grid, not of the area, and x starts afresh in each row.
        for (int x = area->left; float& value : values) value = gradient.at({x++, z});
        // The row of the grid still holds the old elevations here; `values` takes the merged ones.
        merger.merge_row(values, grid.row(z, *area));
    };
    row_writer(grid, {.clamp = clamping::edit_limits, .inside_work_area = true})
        .write_rows(*area, progress, merged_row, cell_cost);
    grid.extend_range_over(*area);
    return true;
}

}  // namespace quorin
