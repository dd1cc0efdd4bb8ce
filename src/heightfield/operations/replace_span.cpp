/*
 * Rescales the elevations inside one span linearly onto another: with 10 to 20 mapped onto 100 to
 * 200, the factor is 10 and 12 becomes 120.
 */
#include "heightfield/operations/replace_span.h"

#include "heightfield/grid/row_writer.h"
#include "heightfield/heightfield.h"

namespace quorin {

void replace_span(heightfield& grid, float_range from, float_range to, progress_reporter* progress) {
    const std::optional<int_rect> area = grid.work_rect();
    if (!area) return;
    const double width = double{from.max} - from.min;
    const double factor = width == 0 ? 0 : (double{to.max} - to.min) / width;
    row_writer(grid, {.selection = weighting::selected_posts, .inside_work_area = true})
        .transform(*area, progress, [=](float old) {
            // Written as a negated test so that a NaN is also returned unchanged.
            if (!(old >= from.min && old <= from.max)) return old;
            return static_cast<float>(to.min + (old - from.min) * factor);
        });
    grid.extend_range_over(*area);
}

}  // namespace quorin
