// The two blurs about a centre: along arcs (radial) and along rays (zoom).
#include "heightfield/filters/radial_blurs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/errors/exceptions.h"
#include "foundation/numbers/to_int.h"
#include "foundation/system/strips.h"
#include "heightfield/grid/paste.h"
#include "heightfield/heightfield.h"
#include "heightfield/masks/mask_map16.h"

namespace quorin {
namespace {

class sample_mean {
public:
    void add(std::optional<float> sample) {
        if (!sample) return;
        sum_ += *sample;
        ++count_;
    }
    std::optional<float> value() const {
        if (count_ == 0) return std::nullopt;
        return static_cast<float>(sum_ / static_cast<double>(count_));
    }

private:
    double sum_ = 0;
    std::int64_t count_ = 0;
};

// box_average for a side of 1. Nearly always that overlaps four posts, and the overlaps add up to one.
inline std::optional<float> unit_box_average(const heightfield& grid, double x, double z) {
    if (x > 0 && z > 0 && x < grid.width() - 1 && z < grid.breadth() - 1) {
        const int column = static_cast<int>(x);
        const int row = static_cast<int>(z);
        const double right = x - column;
        const double below = z - row;
        if (right > 0 && below > 0) {
            const cell_elevations cell = grid.cell_corners(column, row);
            return static_cast<float>((cell.top_left * (1 - right) + cell.top_right * right) * (1 - below) +
                                      (cell.bottom_left * (1 - right) + cell.bottom_right * right) * below);
        }
    }
    return box_average(grid, x, z, 1);
}

int_rect area_to_blur(const heightfield& grid) {
    if (!grid.has_elevations()) throw code_error{0};
    const std::optional<int_rect> area = grid.work_rect();
    if (!area || !grid.extents().is_non_empty()) throw range_error();
    return *area;
}

// `blurred_at` gets a post's offset from the centre. Where it has no answer, the post keeps its elevation.
void blur_about(heightfield& grid, const int_rect& area, DPoint centre, progress_reporter* progress, auto blurred_at) {
    heightfield blurred(area.width(), area.height());
    blurred.copy_limits(grid);
    const mask_map16* selection = grid.active_selection();

    constexpr int cell_cost = 500;
    const auto blur_row = [&](int z) {
        for (int x = area.left; x <= area.right; ++x) {
            if (selection && selection->get_value(x, z) == 0) continue;
            const std::optional<float> value = blurred_at(DPoint{x - centre.x, z - centre.y});
            blurred.set_elevation(x - area.left, z - area.top, value.value_or(grid.elevation(x, z)));
        }
    };
    for_each_row(area, progress, blur_row, cell_cost);
    copy_rect_from(grid, blurred, blurred.extents(), area.top_left(), true);
}

// Cosine and sine of angles that are spread evenly over the arc, enough of them for the farthest post.
tracked_array<FPoint> turns_along_arc(float radians, double reach) {
    constexpr int turns_per_unit = 16;
    const int units = std::max(0, to_int(4 * radians * std::sqrt(reach) + 2));
    tracked_array<FPoint> turns(std::size_t{turns_per_unit} * units, "radial blur angles");
    const double gaps = static_cast<double>(turns.size()) - 1;
    const double step = radians / gaps;
    for (double i = 0; FPoint & turn : turns) {
        const double angle = i++ * step - gaps * step / 2;
        turn = {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
    }
    return turns;
}

}  // namespace

std::optional<float> box_average(const heightfield& grid, double x, double z, double side) {
    const double left = std::max(x, 0.0);
    const double top = std::max(z, 0.0);
    const double right = std::min<double>(x + side, grid.width());
    const double bottom = std::min<double>(z + side, grid.breadth());
    if (!(left < right && top < bottom) || !grid.has_elevations()) return std::nullopt;

    const auto overlap = [](int cell, double from, double to) {
        return std::min<double>(cell + 1, to) - std::max<double>(cell, from);
    };
    double sum = 0;
    for (int row = static_cast<int>(top); row < bottom; ++row) {
        double row_sum = 0;
        for (int column = static_cast<int>(left); column < right; ++column) {
            row_sum += grid.elevation(column, row) * overlap(column, left, right);
        }
        sum += row_sum * overlap(row, top, bottom);
    }
    return static_cast<float>(sum / ((right - left) * (bottom - top)));
}

void radial_blur(heightfield& grid, int centre_column, int centre_row, float degrees, progress_reporter* progress) {
    const int_rect area = area_to_blur(grid);
    const DPoint centre{static_cast<double>(centre_column), static_cast<double>(centre_row)};
    const DPoint farthest{std::max(grid.width() - centre.x, centre.x), std::max(grid.breadth() - centre.y, centre.y)};
    const double reach = std::trunc(farthest.length());
    const tracked_array<FPoint> turns = turns_along_arc(to_radians(degrees), reach);

    blur_about(grid, area, centre, progress, [&](DPoint offset) {
        // Near the centre the arcs are short, and need fewer samples.
        const double distance = offset.length();
        const std::size_t wanted = distance == 0 ? 1 : to_int<std::size_t>(reach / distance);
        const std::size_t stride = std::min(std::max<std::size_t>(wanted, 1), turns.size() - 1);
        sample_mean mean;
        for (std::size_t i = 0; i < turns.size(); i += stride) {
            const auto [cosine, sine] = turns[i];
            mean.add(unit_box_average(grid, centre.x + cosine * offset.x - sine * offset.y,
                                      centre.y + sine * offset.x + cosine * offset.y));
        }
        return mean.value();
    });
}

void zoom_blur(heightfield& grid, int centre_column, int centre_row, float low_scale, float high_scale, float density,
               progress_reporter* progress) {
    const int_rect area = area_to_blur(grid);
    const DPoint centre{static_cast<double>(centre_column), static_cast<double>(centre_row)};
    const double first = 1.0 / low_scale;
    const double last = 1.0 / high_scale;
    if (!std::isfinite((last - first) * density)) throw range_error();  // the streaks would never end

    blur_about(grid, area, centre, progress, [&](DPoint offset) -> std::optional<float> {
        const int gaps = to_int(density * (offset * (first - last)).length() + 0.5);
        if (gaps < 1) return std::nullopt;
        sample_mean mean;
        for (double i = 0; i <= gaps; ++i) {
            const double scale = first + (last - first) * i / gaps;
            const DPoint corner = centre + offset * scale;
            mean.add(box_average(grid, corner.x, corner.y, scale));
        }
        return mean.value();
    });
}

}  // namespace quorin
