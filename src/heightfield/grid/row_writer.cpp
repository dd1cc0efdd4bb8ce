/*
 * Settles at construction which posts may be written and under which rules, then stores rows of
 * results accordingly. The constructor picks the selection and the limits and narrows the writable
 * rectangle; write cuts a run of values to it and hands them to a plain or a weighted loop.
 * write_rows has each row computed into a buffer of its own before passing it to write. A writer
 * does not notice when the grid's limits or work area change later.
 */
#include "heightfield/grid/row_writer.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "foundation/system/strips.h"
#include "heightfield/masks/mask_map16.h"

namespace quorin {
namespace {

float_range limits_for(const heightfield& grid, clamping clamp) {
    switch (clamp) {
        case clamping::limits: return grid.limits();
        case clamping::edit_limits: return grid.edit_limits();
        default: return float_range::unlimited();
    }
}

// Without limits a clamp changes no value, NaN and the infinities included, so the values are copied.
void write_clamped(std::span<float> posts, const float* values, float_range limits) {
    if (limits == float_range::unlimited()) {
        std::copy_n(values, posts.size(), posts.begin());
        return;
    }
    for (std::size_t i = 0; i < posts.size(); ++i) posts[i] = limits.clamp(values[i]);
}

// Every case is computed and one is chosen, which is what lets the loop vectorise.
template <bool SkipsUnselected>
void write_weighted(std::span<float> posts, const float* values, const std::uint16_t* weights, float_range limits) {
    for (std::size_t i = 0; i < posts.size(); ++i) {
        const float old = posts[i];
        const float value = values[i];
        const float weight = mask_map16::fraction_of(weights[i]);
        const float blended = old + (value - old) * weight;
        // Full weight takes the value itself because the blend can round: from 1e8 to 1 the float
        // difference is -1e8, and the blend would give 0. At a weight of 0.25, going from 10 to 20
        // gives 12.5.
        const float selected = limits.clamp(weight == 1 ? value : blended);
        const float unselected = SkipsUnselected ? old : limits.clamp(old);
        // At weight 0 the blend must not be used: an infinite value times 0 is NaN, which would
        // replace a post that is not selected.
        posts[i] = weight == 0 ? unselected : selected;
    }
}

}  // namespace

row_writer::row_writer(heightfield& grid, write_rules rules)
    : grid_(grid),
      selection_(rules.selection == weighting::ignored ? nullptr : grid.active_selection()),
      skips_unselected_(rules.selection == weighting::selected_posts),
      limits_(limits_for(grid, rules.clamp)),
      writable_(grid.clip_rect().value_or(int_rect::none())) {
    // A grid without posts starts from an empty rectangle, and these cuts can only shrink it. The
    // cut to the selection's extents keeps write from asking for weights that the mask does not
    // have.
    if (rules.inside_work_area && grid.has_work_area()) writable_ = writable_.intersected(grid.work_area());
    if (selection_) writable_ = writable_.intersected(selection_->extents());
}

void row_writer::write(int row, int left, std::span<const float> values) const {
    // Ten values from column -3 on cover columns -3 to 6; the run starts at 0, so the first value
    // used is values[3]. An empty span gives a right edge left of its left one and ends at the
    // next test.
    const int_rect run = writable_.intersected({left, row, left + static_cast<int>(values.size()) - 1, row});
    if (!run.has_cells()) return;

    const std::span<float> posts = grid_.row(row, run);
    const float* first = &values[run.left - left];
    if (!selection_) return write_clamped(posts, first, limits_);

    const std::uint16_t* weights = selection_->row(row, run).data();
    if (skips_unselected_) return write_weighted<true>(posts, first, weights, limits_);
    write_weighted<false>(posts, first, weights, limits_);
}

void row_writer::write_rows(const int_rect& area, progress_reporter* progress, const row_function& compute,
                            int cell_cost) const {
    if (!area.intersects(writable_)) return;
    const auto write_row = [&](int row) {
        if (row < writable_.top || row > writable_.bottom) return;
        // Not cleared, so compute must fill every element, even for columns that write will drop.
        const auto buffer = std::make_unique_for_overwrite<float[]>(area.width());
        const std::span<float> results(buffer.get(), area.width());
        compute(row, results);
        write(row, area.left, results);
    };
    for_each_row(area, progress, write_row, cell_cost);
}

}  // namespace quorin
