/*
 * Mirrors posts in place, row by row, through a row_writer that applies the selection, the
 * clamping and the work area. flip clips the area, picks the limits and hands over to one of two
 * helpers. Both helpers copy posts before the first write, because grid.row gives a view of the
 * posts that are being overwritten.
 */
#include "heightfield/operations/flip.h"

#include <vector>

#include "foundation/system/strips.h"
#include "heightfield/grid/row_writer.h"
#include "heightfield/heightfield.h"

namespace quorin {
namespace {

// A middle column is left out, so that it is not clamped either.
void mirror_columns(heightfield& grid, const row_writer& writer, const int_rect& area, progress_reporter* progress) {
    // Five columns give a half of 2, so columns 0 to 1 and 3 to 4 are written from one reversed
    // copy.
    const int half = area.width() / 2;
    for_each_row(area, progress, [&](int z) {
        const std::span<const float> posts = grid.row(z, area);
        const std::vector<float> reversed(posts.rbegin(), posts.rend());
        writer.write(z, area.left, std::span(reversed).first(half));
        writer.write(z, area.right - half + 1, std::span(reversed).last(half));
    });
}

void mirror_rows(heightfield& grid, const row_writer& writer, const int_rect& area, progress_reporter* progress) {
    const int_rect upper_half{area.left, area.top, area.right, area.top + area.height() / 2 - 1};
    for_each_row(upper_half, progress, [&](int upper) {
        const int lower = area.bottom - (upper - area.top);
        const std::span<const float> posts = grid.row(upper, area);
        // Only the upper row needs a copy: the lower one is still untouched when it is written
        // over the upper.
        const std::vector<float> kept(posts.begin(), posts.end());
        writer.write(upper, area.left, grid.row(lower, area));
        writer.write(lower, area.left, kept);
    });
}

}  // namespace

bool flip(heightfield& grid, bool horizontal, const optional_rect& area, progress_reporter* progress) {
    if (!grid.has_elevations()) return false;
    // An area that clips to nothing changes no posts but still returns true; false means that
    // there are no elevations.
    if (const std::optional<int_rect> target = grid.clip_rect(area)) {
        const clamping clamp = grid.active_selection() ? clamping::edit_limits : clamping::limits;
        const row_writer writer(grid, {weighting::selected_posts, clamp, true});
        (horizontal ? mirror_columns : mirror_rows)(grid, writer, *target, progress);
        grid.extend_range_over(*target);
    }
    return true;
}

}  // namespace quorin
