// Moving blocks of elevations into a heightfield.
#include "heightfield/grid/paste.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/system/strips.h"
#include "heightfield/grid/resample.h"
#include "heightfield/grid/row_writer.h"
#include "heightfield/heightfield.h"
#include "heightfield/surface/sampling.h"

namespace quorin {
namespace {

// Shared by paste and copy_within, so scaled and same-size pastes obey the same rules.
// copy_rect_from makes its own.
constexpr write_rules paste_rules{.selection = weighting::ignored, .inside_work_area = true};

// Where the posts along one side of the destination lie in the source.
struct axis_mapping {
    int source_start;
    double step;

    // With source_start 2 and step 1.5, index 3 lies at 6.5. Positions are fractional; each reader
    // decides what to do with the fraction.
    double position(std::size_t index) const { return static_cast<double>(index) * step + source_start; }
};

// Calls `visit` with each source post that a box of the axis reaches, and the length of the box that it covers.
template <typename Visit>
void for_each_covered(const axis_mapping& axis, std::size_t index, int post_count, Visit visit) {
    // A box runs from its own position to the next one's. With start 0 and step 2.5, box 1 spans
    // 2.5 to 5 and visits post 2 with length 0.5, then posts 3 and 4 with length 1. The cast
    // rounds down because positions are never negative in a clipped source, and post_count stops a
    // box whose end was rounded past the grid.
    const double from = axis.position(index);
    const double to = from + axis.step;
    for (int post = static_cast<int>(from); post < to && post < post_count; ++post) {
        visit(post, std::min<double>(post + 1, to) - std::max<double>(post, from));
    }
}

// Reads a rectangle of a heightfield at another size, row by row.
class scaled_source {
public:
    // The steps are source posts per destination post: 100 columns read as 50 give 2, read as 200
    // give 0.5. The area must already be clipped to the grid, since the readers index its rows
    // without checking. The grid is held by reference and must outlive this object.
    scaled_source(const heightfield& grid, const int_rect& area, int_size new_size, scaling_mode mode)
        : grid_(grid),
          across_{area.left, static_cast<double>(area.width()) / new_size.width},
          down_{area.top, static_cast<double>(area.height()) / new_size.height},
          mode_(mode) {}

    // Shrinking in either direction is enough for averaging, even if the other direction grows:
    // 100 by 50 read as 50 by 100 has steps 2 and 0.5 and is averaged. Interpolation is left for
    // sizes that shrink in neither.
    void read_row(int index, std::span<float> out) const {
        if (mode_ == scaling_mode::nearest) return read_nearest(index, out);
        if (across_.step > 1 || down_.step > 1) return read_averaged(index, out);
        read_interpolated(index, out);
    }

    // Averaging visits about step by step posts for a result, so the cost grows with the box: a
    // tenfold reduction both ways gives 16 + 4 * 100 = 416. The cap keeps the cast within int.
    int cell_cost() const {
        return mode_ == scaling_mode::nearest ? 2 : static_cast<int>(std::min(16 + 4 * across_.step * down_.step, 1e6));
    }

private:
    // Takes the post at or before the position, without rounding to the closer one: with start 0
    // and step 2.5, index 3 lies at 7.5 and reads post 7.
    void read_nearest(int index, std::span<float> out) const {
        const std::span<const float> posts = grid_.row(static_cast<int>(down_.position(index)));
        if (across_.step == 1) {
            std::copy_n(&posts[across_.source_start], out.size(), out.begin());
            return;
        }
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = posts[static_cast<int>(across_.position(i))];
    }

    // Each source post stands for the unit square to its right and below it.
    void read_averaged(int index, std::span<float> out) const {
        std::vector<double> sums(out.size());
        for_each_covered(down_, index, grid_.breadth(), [&](int z, double height) {
            const std::span<const float> posts = grid_.row(z);
            for (std::size_t i = 0; i < sums.size(); ++i) {
                for_each_covered(across_, i, grid_.width(),
                                 [&](int x, double width) { sums[i] += posts[x] * (width * height); });
            }
        });
        // The weights of one box add up to this area, 6 for steps of 2 and 3, so the division
        // turns the sum into an average.
        const double box_area = across_.step * down_.step;
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(sums[i] / box_area);
    }

    // Index 0 falls exactly on the first source post. When growing, the last position can lie
    // beyond the last source post: two posts read as four are sampled at 0, 0.5, 1 and 1.5.
    void read_interpolated(int index, std::span<float> out) const {
        const double z = down_.position(index);
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = static_cast<float>(interpolated_elevation(grid_, across_.position(i), z));
        }
    }

    const heightfield& grid_;
    axis_mapping across_;
    axis_mapping down_;
    scaling_mode mode_;
};

// The posts of a same-size copy that exist in both grids.
struct block_move {
    int_rect from;
    int_rect to;

    // The shift is taken from the area before clipping, so cutting off a side does not slide the
    // rest. Columns -2 to 3 sent to column 5 shift by 7: columns 0 to 3 are readable and land on 7
    // to 10. In a destination ten wide, 7 to 9 remain, and shifting back gives 0 to 2, so both
    // rectangles keep the same size.
    static std::optional<block_move> between(const heightfield& source, const int_rect& area,
                                             const heightfield& destination, int_point corner) {
        const std::optional<int_rect> readable = source.clip_to_extents(area);
        if (!readable) return std::nullopt;
        const int_point shift = corner - area.top_left();
        const std::optional<int_rect> to = destination.clip_to_extents(readable->translated(shift.x, shift.y));
        if (!to) return std::nullopt;
        return block_move{to->translated(-shift.x, -shift.y), *to};
    }
};

// Takes the rows in the order in which none is overwritten before it has been read.
void move_within(heightfield& grid, const block_move& move, merge_mode merge, write_rules rules) {
    const mesaform::elevation_merge_function& merger = mesaform::get_elevation_merge_function(merge);
    const row_writer writer(grid, rules);
    const int rows = move.from.height();
    std::vector<float> values(move.from.width());
    for (int done = 0; done < rows; ++done) {
        // Moving rows 0 to 4 onto 2 to 6 starts with row 4, since going down from row 0 would
        // overwrite row 2 before its turn. The order matters, so the rows are not shared out among
        // threads. Within one row, the copy in `values` takes care of overlapping columns.
        const int offset = move.to.top >= move.from.top ? rows - 1 - done : done;
        std::ranges::copy(grid.row(move.from.top + offset, move.from), values.begin());
        merger.merge_row(values, grid.row(move.to.top + offset, move.to));
        writer.write(move.to.top + offset, move.to.left, values);
    }
}

}  // namespace

void paste(heightfield& grid, const heightfield& source, const optional_rect& source_area,
           const optional_rect& destination_area, merge_mode merge, scaling_mode mode, progress_reporter* progress) {
    const mesaform::elevation_merge_function& merger = mesaform::get_elevation_merge_function(merge);
    const std::optional<int_rect> from = source.clip_to_extents(source_area.value_or(source.extents()));
    const std::optional<int_rect> to = grid.clip_to_extents(destination_area.value_or(grid.extents()));
    if (!from || !to) return;
    // At equal sizes every step is 1, so each post maps onto one post and a plain copy will do.
    if (from->size() == to->size()) mode = scaling_mode::nearest;

    // Overlapping rectangles go to paste_within, which either moves rows in order or copies the
    // source out and calls back with that copy. The copy is another grid, so the recursion ends
    // there.
    if (&source == &grid) {
        if (from->intersects(*to)) return paste_within(grid, *from, *to, merge, mode);

        // Averaging and interpolating read one post past the source, which another thread may be writing.
        const int_rect reach = from->inflated(1).intersected(grid.extents());
        if (mode == scaling_mode::area_average && reach.intersects(*to)) {
            heightfield copy(reach.width(), reach.height());
            copy_rect_from(copy, grid, reach, {});
            // `from` is restated in the copy's coordinates: a source starting at column 10 has its
            // reach start at 9 and so begins at column 1 of the copy, but one at the grid's edge
            // begins at 0.
            return paste(grid, copy, from->translated(-reach.left, -reach.top), to, merge, mode, progress);
        }
    }
    if (mode == scaling_mode::filtered) return resample_into(grid, source, *from, *to, merge, progress);

    const scaled_source scaled(source, *from, to->size(), mode);
    // Merging needs the destination's present values, so they are read here, before the row is
    // stored.
    const auto merged_row = [&](int z, std::span<float> values) {
        scaled.read_row(z - to->top, values);
        merger.merge_row(values, grid.row(z, *to));
    };
    row_writer(grid, paste_rules).write_rows(*to, progress, merged_row, scaled.cell_cost());
}

void paste_within(heightfield& grid, const int_rect& source_area, const int_rect& destination_area, merge_mode merge,
                  scaling_mode mode) {
    // The sizes are compared before clipping, so an equal-sized pair stays a pure shift even where
    // it hangs over the edge. With unequal sizes, what is left of the source after clipping is
    // stretched over the whole destination.
    if (source_area.size() == destination_area.size()) {
        return copy_within(grid, source_area, destination_area.top_left(), merge);
    }
    const std::optional<int_rect> from = grid.clip_to_extents(source_area);
    if (!from) return;
    heightfield copy(from->width(), from->height());
    copy_rect_from(copy, grid, *from, {});
    paste(grid, copy, whole_grid, destination_area, merge, mode);
}

void copy_within(heightfield& grid, const int_rect& source_area, int_point destination, merge_mode merge) {
    if (const auto move = block_move::between(grid, source_area, grid, destination)) {
        move_within(grid, *move, merge, paste_rules);
    }
}

void copy_rect_from(heightfield& grid, const heightfield& source, const int_rect& source_area, int_point destination,
                    bool through_mask) {
    const std::optional<block_move> move = block_move::between(source, source_area, grid, destination);
    if (!move) return;

    // Without an active selection there is nothing to weight by, and the rows are copied straight
    // into the grid.
    const bool weighted = through_mask && grid.active_selection();
    const write_rules rules{weighted ? weighting::selected_posts : weighting::ignored, clamping::none};
    // Within one grid the blocks may overlap, so the ordered move replaces the loop below.
    if (&source == &grid) return move_within(grid, *move, merge_mode::replace, rules);

    const row_writer writer(grid, rules);
    for_each_row(move->to, nullptr, [&](int z) {
        const std::span<const float> values = source.row(z - move->to.top + move->from.top, move->from);
        if (weighted) return writer.write(z, move->to.left, values);
        std::ranges::copy(values, grid.row(z, move->to).begin());
    });
}

void fill(heightfield& grid, const optional_rect& area, float value) {
    const std::optional<int_rect> target = grid.work_rect(area);
    if (!target) return;
    // One clamped row serves every row of the target; it is const, so sharing it is harmless.
    const std::vector<float> values(target->width(), grid.limits().clamp(value));
    const row_writer writer(grid, {.selection = weighting::selected_posts});
    for_each_row(*target, nullptr, [&](int z) { writer.write(z, target->left, values); });
}

}  // namespace quorin
