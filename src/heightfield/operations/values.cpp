// The operations that change elevations without moving them.
#include "heightfield/operations/values.h"

#include <algorithm>
#include <cmath>

#include "foundation/errors/exceptions.h"
#include "foundation/system/strips.h"
#include "heightfield/grid/paste.h"
#include "heightfield/grid/row_writer.h"
#include "heightfield/heightfield.h"
#include "heightfield/masks/mask_map16.h"

namespace quorin {
namespace {

// For stretches that must reach all posts of the target alike, selected or not; a partial weight
// would bend the straight line that they draw from old to new elevations.
constexpr write_rules unweighted{.selection = weighting::ignored};

double length_of(float_range range) {
    return double{range.max} - range.min;
}

// What stretches one span to the other. A flat range is only moved.
double stretch_between(double from_span, double to_span) {
    return from_span == 0 ? 1 : to_span / from_span;
}

// Sends `from` exactly to `to` and works in double, rounding to float once at the end. With from
// 10, factor 4 and to 100, a post at 20 becomes 140.
auto linear_map(double from, double factor, double to) {
    return [=](float old) { return static_cast<float>((old - from) * factor + to); };
}

// The absolute value makes the result rise from `low` even when `high` lies below it: a present
// range of 0 to 50 with low 100 and high 40 has factor 1.2 and ends up as 100 to 160.
auto stretch_map(float_range present, float low, float high) {
    const double factor = stretch_between(length_of(present), std::abs(double{high} - low));
    return linear_map(present.min, factor, low);
}

void stretch_posts(heightfield& grid, const int_rect& area, float_range present, float low, float high) {
    row_writer(grid, unweighted).transform(area, nullptr, stretch_map(present, low, high));
}

// With no work_rect it returns before the sizes are compared, so mismatched grids throw only when
// there is something to write.
void write_from_two(heightfield& grid, const heightfield& a, const heightfield& b, auto mix_row) {
    const std::optional<int_rect> area = grid.work_rect();
    if (!area) return;
    if (!grid.same_size(a) || !grid.same_size(b) || !a.has_elevations() || !b.has_elevations()) throw range_error();
    const auto mixed_row = [&](int z, std::span<float> values) {
        // `values` starts as the row of `a` and is then mixed in place, so `mix_row` must take `a`
        // from its first argument and leave the result there.
        std::ranges::copy(a.row(z, *area), values.begin());
        mix_row(values, b.row(z, *area));
    };
    row_writer(grid, {.selection = weighting::selected_posts}).write_rows(*area, nullptr, mixed_row);
    grid.extend_range_over(*area);
}

}  // namespace

void scale_elevations(heightfield& grid, const optional_rect& area, double factor) {
    scale_and_offset(grid, area, factor, 0);
}

void scale_and_offset(heightfield& grid, const optional_rect& area, double factor, float offset) {
    if (!grid.has_elevations()) throw invalid_hf();
    // Multiplying would turn infinities into NaN, since 0 times infinity is NaN.
    if (factor == 0) return fill(grid, area, offset);
    if (const auto target = grid.work_rect(area)) {
        row_writer(grid, unweighted).transform(*target, nullptr, linear_map(0, factor, offset));
    }
}

void remap_range(heightfield& grid, float_range from, float_range to, progress_reporter* progress) {
    const std::optional<int_rect> target = grid.work_rect();
    if (!target) return;
    // Both lengths are signed, so a `to` whose max is below its min turns the relief over. Posts
    // outside `from` are extrapolated, not cut off at `to`: mapping 0 to 100 onto 0 to 50 takes
    // 120 to 60, before the editing limits apply.
    const double factor = stretch_between(length_of(from), length_of(to));
    row_writer(grid, {.clamp = clamping::edit_limits, .inside_work_area = true})
        .transform(*target, progress, linear_map(from.min, factor, to.min));
    grid.extend_range_over(*target);
}

void rescale_to_range(heightfield& grid, const optional_rect& area, float low, float high) {
    if (low == high) return fill(grid, area, low);
    if (const auto target = grid.work_rect(area)) {
        stretch_posts(grid, *target, area ? *grid.elevation_range(target) : grid.range(), low, high);
    }
}

void heightfield::resample(int width, int breadth, scaling_mode mode, bool scale_elevations,
                           progress_reporter* progress) {
    if (!has_elevations()) return;
    const float_range old = range();
    // The mean of the two side ratios, read before resize replaces the old size. Going from 100 x
    // 100 to 200 x 300 gives 2.5, so a range of 10 to 50 becomes 10 to 110; the lowest elevation
    // stays put.
    const double growth = (static_cast<double>(width) / width_ + static_cast<double>(breadth) / breadth_) / 2;
    const float high = scale_elevations ? static_cast<float>(old.min + length_of(old) * growth) : old.max;

    const bool resized = !has_size(width, breadth);
    resize(width, breadth, true, mode, progress);  // ends with update_range
    // The new slab ranges below are computed from the present ones, which therefore have to match
    // the posts before the stretch.
    if (!resized) update_slabs();
    // Even unscaled elevations are stretched, as filtering rounds off the peaks. The selection plays no part: it
    // belongs to the old size.
    const float_range present = range();
    stretch_posts(*this, extents(), present, old.min, high);

    // The stretch, clamp included, never puts two finite posts out of order, so each slab's new range is its old one
    // stretched and no post needs reading again. Infinities and zeros, whose results need not keep that order or
    // their sign, are left to a scan.
    const auto new_value = [&, stretched = stretch_map(present, old.min, high)](float elevation) {
        return limits().clamp(stretched(elevation));
    };
    slab_ranges moved;
    moved.resize(slabs_.size());
    for (std::size_t index = 0; index < slabs_.size(); ++index) {
        const float_range before = slabs_.get(index);
        // The stretch leaves NaN as NaN, so such a slab keeps its inverted range and must not be
        // judged by the order test below.
        if (before.min > before.max) {  // nothing but NaN
            moved.set(index, before);
            continue;
        }
        const float_range after{new_value(before.min), new_value(before.max)};
        const bool kept_in_order = std::isfinite(before.min) && std::isfinite(before.max) && std::isfinite(after.min) &&
                                   std::isfinite(after.max) && after.min != 0 && after.max != 0;
        // One doubtful slab is enough to give up the shortcut. `slabs_` is assigned only after the
        // loop, so no half-moved ranges are left behind.
        if (!kept_in_order) return update_slabs();
        moved.set(index, after);
    }
    slabs_.assign(moved);
    range_ = slab_ranges::nothing_seen;
    for (std::size_t index = 0; index < slabs_.size(); ++index) range_.include(slabs_.get(index));
    notify(heightfield_event::area_changed, nullptr);
}

void elevate(heightfield& grid, const optional_rect& area, float delta, progress_reporter* progress) {
    const std::optional<int_rect> target = grid.work_rect(area);
    if (!target) return;
    row_writer(grid).transform(*target, progress, [=](float old) { return old + delta; });
    grid.extend_range_over(*target);
}

void invert(heightfield& grid, const optional_rect& area, float level) {
    if (const auto target = grid.work_rect(area)) {
        // Mirrors the post about `level`: with level 50, 30 becomes 70 and 50 stays.
        row_writer(grid).transform(*target, nullptr, [=](float old) { return 2 * level - old; });
    }
}

void terrace(heightfield& grid, const optional_rect& area, int levels) {
    const std::optional<int_rect> target = grid.work_rect(area);
    // A flat grid would make the step 0 and the division below 0 / 0.
    if (!target || levels <= 0 || grid.is_flat()) return;
    const float_range whole = grid.range();
    // The steps span the whole grid's range even when only an area is terraced. For 0 to 100 in 4
    // levels the step is 25, so 60 drops to 50 and 99 to 75.
    const double step = length_of(whole) / levels;
    row_writer(grid).transform(*target, nullptr, [=](float old) {
        // Rounding in the division must not drop the summit by a whole step.
        if (old == whole.max) return old;
        return static_cast<float>(whole.min + std::trunc((double{old} - whole.min) / step) * step);
    });
}

void clip_elevations(heightfield& grid, const optional_rect& area, float a, float b, clip_mode mode,
                     progress_reporter* progress) {
    const std::optional<int_rect> target = grid.work_rect(area);
    if (!target) return;
    const auto apply = [&](auto clipped) { row_writer(grid).transform(*target, progress, clipped); };
    switch (mode) {
        // A NaN post fails this comparison and is given `a`; the other two modes pass NaN through,
        // because of the argument order of std::max and std::min.
        case clip_mode::ceiling: return apply([=](float old) { return a >= old ? old : a; });
        case clip_mode::floor: return apply([=](float old) { return std::max(old, a); });
        // The floor is applied last, so it wins if `a` is above `b`.
        case clip_mode::between: return apply([=](float old) { return std::max(std::min(old, b), a); });
    }
    throw enum_error(static_cast<int>(mode));
}

// No row_writer here: the posts that do not match must not even be clamped.
void replace_value(heightfield& grid, const optional_rect& area, float from, float to) {
    const std::optional<int_rect> target = grid.work_rect(area);
    if (!target) return;
    const mask_map16* selection = std::isnan(from) ? nullptr : grid.active_selection();
    for_each_row(*target, nullptr, [&](int z) {
        for (int x = target->left; x <= target->right; ++x) {
            const float old = grid.elevation(x, z);
            // With a NaN `from` the first test is true for every post, which leaves only the NaN
            // ones to be replaced.
            if (old != from && !std::isnan(old)) continue;
            const float weight = selection ? selection->get(x, z) : 1;
            // The blend starts at `from`, not `old`, as `old` may be NaN: from 10 to 20 at weight
            // 0.25 writes 12.5. Full weight stores `to` itself, free of rounding and of a NaN
            // `from`.
            grid.set_elevation(x, z, weight == 1 ? to : from + (to - from) * weight);
        }
    });
}

void combine(heightfield& grid, const heightfield& a, const heightfield& b, merge_mode merge) {
    const mesaform::elevation_merge_function& merger = mesaform::get_elevation_merge_function(merge);
    write_from_two(grid, a, b,
                   [&](std::span<float> of_a, std::span<const float> of_b) { merger.merge_row(of_a, of_b); });
}

void interpolate_between(heightfield& grid, const heightfield& a, const heightfield& b, float t) {
    write_from_two(grid, a, b, [t](std::span<float> of_a, std::span<const float> of_b) {
        // `t` is not limited: 0.25 between 10 and 30 gives 15, while values outside 0 to 1
        // extrapolate.
        for (std::size_t i = 0; i < of_a.size(); ++i) of_a[i] += (of_b[i] - of_a[i]) * t;
    });
}

}  // namespace quorin
