// Moving, resizing, mirroring and turning a selection mask.
#include <algorithm>
#include <vector>

#include "foundation/system/strips.h"
#include "heightfield/masks/mask_map16.h"
#include "heightfield/operations/rotation.h"

namespace quorin {
namespace {

// For each of `count` cells, the nearest of those from `first` to `last`.
std::vector<int> nearest_sources(int count, int first, int last) {
    const double step = static_cast<double>(last - first + 1) / count;
    std::vector<int> sources(count);
    // Stretching 10 to 11 over four cells gives a step of 0.5 and the sources 10, 11, 11 and 11.
    // The last would be 12 without the min.
    for (int i = 0; i < count; ++i) sources[i] = std::min(static_cast<int>(i * step + 0.5) + first, last);
    return sources;
}

}  // namespace

void mask_map16::shift(int dx, int dy) {
    if (is_valid()) resize_keeping_values(size(), {dx, dy});
}

void mask_map16::move_to(int x, int y) {
    shift(x - selection_bounds_.left, y - selection_bounds_.top);
}

void mask_map16::resize_with_offset(int width, int height, int dx, int dy) {
    // With an offset past the new right or bottom edge no old value stays in view, so the mask is
    // simply allocated and zeroed.
    if (dx < width && dy < height) return resize_keeping_values({width, height}, {dx, dy});
    allocate(width, height);
    fill_value(0);
}

void mask_map16::resize_keeping_values(int_size new_size, int_point offset) {
    if (new_size == size() && offset == int_point{}) return;
    // At either limit the old values lie just outside the new mask, so a larger offset would show
    // nothing different. A mask 100 wide turns an offset of -5000 into -100.
    const int dx = std::max(-width(), std::min(offset.x, new_size.width));
    const int dy = std::max(-height(), std::min(offset.y, new_size.height));
    // The rectangle is the new mask seen in old coordinates, hence the minus signs: moving values
    // 10 to the right makes it start at column -10.
    keep_values_of(int_rect::of_size(new_size).translated(-dx, -dy));
}

void mask_map16::resize_resampled(int width, int height) {
    if (size() == int_size{width, height}) return;
    // Filled apart from this mask, whose samples are still being read, and swapped in at the end.
    mask_map16 resized;
    resized.allocate(width, height);
    resized.resample_from(*this);
    swap_samples(resized);
}

void mask_map16::resample_from(const mask_map16& source, const std::optional<int_rect>& source_area) {
    // Rows written early would be read again as source later, so a mask resampled from itself
    // reads from a copy. The second call sees two different masks and goes on.
    if (&source == this) {
        mask_map16 copy;
        copy.assign_mask(source);
        return resample_from(copy, source_area);
    }
    const int_rect from = source.readable_part(source_area.value_or(source.extents()));
    if (!from.has_cells() || !is_valid()) return (void)std::ranges::fill(values(), 0);

    const std::vector<int> columns = nearest_sources(width(), from.left, from.right);
    const std::vector<int> rows = nearest_sources(height(), from.top, from.bottom);
    for_each_row(extents(), nullptr, [&](int y) {
        const std::span<const std::uint16_t> samples = source.row(rows[y]);
        // The result holds only 0 and full_value: a partly selected source cell becomes fully
        // selected.
        std::ranges::transform(columns, row(y).begin(), [=](int x) { return samples[x] != 0 ? full_value : 0; });
    });
}

void mask_map16::flip(bool horizontal, const std::optional<int_rect>& area, progress_reporter* progress) {
    const int_rect inside = readable_part(area.value_or(extents()));
    if (horizontal) return for_each_row(inside, progress, [&](int y) { std::ranges::reverse(row(y, inside)); });

    // Five rows from 0 give an upper half of 0 to 1, swapped with 4 and 3, and row 2 stays. A
    // single row gives an empty half.
    const int_rect upper_half{inside.left, inside.top, inside.right, inside.top + inside.height() / 2 - 1};
    for_each_row(upper_half, progress, [&](int y) {
        std::ranges::swap_ranges(row(y, inside), row(inside.bottom - (y - inside.top), inside));
    });
}

std::unique_ptr<mask_map16> mask_map16::rotated_copy(const int_rect& area, double degrees, int samples,
                                                     progress_reporter* progress) const {
    auto copy = std::make_unique<mask_map16>();
    if (const int_rect inside = readable_part(area); inside.has_cells()) {
        const rotation turn(inside, degrees, samples);
        copy->allocate(turn.result_size().width, turn.result_size().height);
        // The samples are written directly into the values, so the bounds are set to the whole
        // result, which holds whatever ends up selected.
        copy->selection_bounds_ = copy->extents();
        // The background of 0 leaves corners that the turned area does not reach unselected.
        turn.apply<std::uint16_t>({copy->values().data(), copy->size()}, {values().data(), size()}, 0, progress);
    }
    return copy;
}

}  // namespace quorin
