// Smoothing and sharpening: both start from the weighted average around a post.
#include "heightfield/filters/smooth.h"

#include <algorithm>

#include "heightfield/filters/neighbourhood.h"
#include "heightfield/grid/row_writer.h"
#include "heightfield/grid/written_ranges.h"
#include "heightfield/heightfield.h"

namespace quorin {
namespace {

// The new value is clamped before the selection weights it, not after. The range is found as the rows are stored.
void filter_by_average(heightfield& grid, const int_rect& area, const neighbourhood& around,
                       progress_reporter* progress, auto new_value) {
    // Clamping is off here because `write` has clamped by the time it calls the writer.
    const row_writer writer(grid, {weighting::selected_posts, clamping::none});
    written_ranges found(grid, area);
    const auto read = [&](const int_rect& run, std::span<float> values) {
        std::ranges::copy(grid.row(run.top, run), values.begin());
    };
    // `values` arrives holding the averages and is overwritten with the results; `old` has the row
    // as it was before filtering.
    const auto write = [&](int z, std::span<const float> old, std::span<float> values) {
        const float_range limits = grid.limits();
        for (std::size_t i = 0; i < values.size(); ++i) values[i] = limits.clamp(new_value(old[i], values[i]));
        writer.write(z, area.left, values);
        // This reads the row back from the grid, so it must follow the store, or the range would
        // be that of the old elevations.
        found.row_written(z);
    };
    average_in_place({grid.extents(), read, write}, area, around, progress);
    found.finish();
}

}  // namespace

bool smooth(heightfield& grid, const optional_rect& area, smooth_kind kind, progress_reporter* progress) {
    const std::optional<int_rect> target = grid.work_rect(area);
    if (!target) return false;
    const auto average_itself = [](float, float average) { return average; };
    if (kind == smooth_kind::smooth) filter_by_average(grid, *target, three_by_three, progress, average_itself);
    if (kind == smooth_kind::smooth_more) filter_by_average(grid, *target, five_by_five, progress, average_itself);
    return true;
}

bool sharpen(heightfield& grid, const optional_rect& area, progress_reporter* progress) {
    const std::optional<int_rect> target = grid.work_rect(area);
    if (!target) return false;
    // Pushes a post away from its average by as much as it already differs: 10 with an average of
    // 8 becomes 12, and 6 becomes 4. The clamp in `write` catches what overshoots the limits.
    filter_by_average(grid, *target, three_by_three, progress,
                      [](float old, float average) { return old + (old - average); });
    return true;
}

void smooth_post(heightfield& grid, int column, int row) {
    // Near an edge the window loses the posts outside the grid. Dividing by the weights actually
    // added, not by a fixed total, keeps the result an average there: equal posts stay equal.
    const int_rect around =
        int_rect{column, row, column, row}.inflated(three_by_three.reach).intersected(grid.extents());
    float sum = 0;
    float weights = 0;
    for (int z = around.top; z <= around.bottom; ++z) {
        for (int x = around.left; x <= around.right; ++x) {
            const float weight = three_by_three.weight(x - column, z - row);
            sum += weight * grid.elevation(x, z);
            weights += weight;
        }
    }
    // Stored after the loops, so the post's own old value takes part.
    grid.set_elevation(column, row, sum / weights);
}

}  // namespace quorin
