// Sliding moves the contents of the whole grid past a rectangle, and keeps what the rectangle then shows.
#include "heightfield/operations/slide.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "heightfield/grid/row_writer.h"
#include "heightfield/heightfield.h"

namespace quorin {
namespace {

int modulo(int value, int size) {
    // The remainder takes the sign of `value`, hence the second step: -3 in 10 gives -3, then 7.
    return (value % size + size) % size;
}

void report_rows(progress_reporter* progress, int done, const int_rect& area) {
    report_progress(progress, static_cast<float>(done) / static_cast<float>(area.height()));
}

// Works against the direction of the move, so that no row is overwritten before it has been read.
void slide_off(heightfield& grid, const int_rect& area, int_point offset, std::optional<float> uncovered,
               progress_reporter* progress) {
    // Moving by a full width or breadth already pushes everything out, so larger offsets are cut
    // to that.
    const int dx = std::clamp(offset.x, -grid.width(), grid.width());
    const int dz = std::clamp(offset.y, -grid.breadth(), grid.breadth());
    // The part of the area that the moved grid still covers, in target coordinates.
    const int_rect covered = area.intersected(grid.extents().translated(dx, dz));
    const row_writer writer(grid);
    std::vector<float> values(area.width());
    for (int done = 0; done < area.height(); ++done) {
        // Row z reads row z - dz. Moving down, that row lies above, so the work starts at the
        // bottom.
        const int z = dz > 0 ? area.bottom - done : area.top + done;
        if (uncovered) {
            std::ranges::fill(values, *uncovered);
        } else {
            // Without a fill value the row starts from its own elevations, which stay wherever
            // nothing moves in.
            std::ranges::copy(grid.row(z, area), values.begin());
        }
        if (covered.contains(covered.left, z)) {
            std::ranges::copy(grid.row(z - dz, covered.translated(-dx, 0)),
                              values.begin() + (covered.left - area.left));
        }
        writer.write(z, area.left, values);
        report_rows(progress, done + 1, area);
    }
}

// The rows take each other's places in closed chains, so two rows of scratch are enough.
void slide_around(heightfield& grid, const int_rect& area, int_point offset, progress_reporter* progress) {
    const int dz = modulo(offset.y, grid.breadth());
    // The source column for the area's left edge. In a grid 10 wide, left 2 and a move of 5 give
    // column 7; an area 6 wide then takes columns 7 to 9, followed by 0 to 2.
    const int first_column = modulo(area.left - modulo(offset.x, grid.width()), grid.width());
    const int before_the_edge = std::min(area.width(), grid.width() - first_column);
    const auto next_row = [&](int z) { return (z + dz) % grid.breadth(); };
    const auto pick_up = [&](int z, std::vector<float>& values) {
        // Row z is needed only by next_row(z), so it is skipped when that row lies outside the
        // area.
        if (!area.contains(area.left, next_row(z))) return;
        const auto rest = std::copy_n(grid.row(z).begin() + first_column, before_the_edge, values.begin());
        std::copy_n(grid.row(z).begin(), area.width() - before_the_edge, rest);
    };

    const row_writer writer(grid);
    std::vector<float> carried(area.width());
    std::vector<float> displaced(area.width());
    int done = 0;
    // One start for each chain: 6 rows moved by 4 form gcd 2 chains, 0-4-2 and 1-5-3. With dz 0
    // each row is a chain of its own, which handles a purely sideways move.
    for (int start = 0; start < std::gcd(dz, grid.breadth()); ++start) {
        pick_up(start, carried);
        int z = start;
        do {
            z = next_row(z);
            // Must come before the write, which destroys the elevations that the next row of the
            // chain needs.
            pick_up(z, displaced);
            if (area.contains(area.left, z)) {
                writer.write(z, area.left, carried);
                report_rows(progress, ++done, area);
            }
            // The saved row becomes the one to write next, and the old buffer is free for reuse.
            carried.swap(displaced);
        } while (z != start);
    }
}

}  // namespace

bool slide(heightfield& grid, const optional_rect& area, int dx, int dz, slide_mode mode, float value,
           progress_reporter* progress) {
    const std::optional<int_rect> target = grid.work_rect(area);
    if (!target) return false;
    if (mode == slide_mode::wrap) {
        slide_around(grid, *target, {dx, dz}, progress);
    } else {
        // Modes other than wrap and fill pass no value, so the uncovered posts keep their
        // elevations.
        slide_off(grid, *target, {dx, dz}, mode == slide_mode::fill ? std::optional(value) : std::nullopt, progress);
    }
    return true;
}

}  // namespace quorin
