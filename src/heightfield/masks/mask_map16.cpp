/*
 * Keeps a mask's samples in step with a cached has_selection and bounds, while filling, comparing,
 * copying and cropping them. update_selection_quietly derives the cache from the samples,
 * fill_value from the value it writes, and assign_mask and swap_mask carry it along with the
 * samples. bounds() answers from this cache, so after set_opacity or set_from_words it can be
 * stale until update_selection runs. Rectangles include their right and bottom cells.
 */
#include "heightfield/masks/mask_map16.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "foundation/errors/exceptions.h"
#include "foundation/system/strips.h"
#include "heightfield/masks/flag_rows.h"

namespace quorin {

std::string_view selection_mode_name(selection_mode mode) {
    switch (mode) {
        case selection_mode::replace: return "replace";
        case selection_mode::add: return "add";
        case selection_mode::subtract: return "subtract";
    }
    throw enum_error(static_cast<int>(mode));
}

void mask_map16::update_selection() {
    update_selection_quietly();
    notify(mask_event::selection_changed, this);
}

void mask_map16::update_selection_quietly() {
    // nonzero_bounds reads the samples; bounds() would only hand back the cached rectangle that is
    // being replaced here.
    const std::optional<int_rect> selected = nonzero_bounds();
    has_selection_ = selected.has_value();
    selection_bounds_ = selected.value_or(extents());
}

void mask_map16::fill_value(std::uint16_t value) {
    // A document's mask is cleared whole when its grid is made or read, often on fresh pages, which the system clears
    // one at a time for each thread that touches them: bands on every core, as the grid's own posts are.
    const std::span<std::uint16_t> samples = values();
    // Widened before multiplying: 50000 rows of 50000 values are 2.5 billion, more than a 32-bit
    // int holds.
    const auto row_length = static_cast<std::size_t>(width());
    for_each_row_strip(readable_part(extents()), [&](const work_strip& strip) {
        const std::size_t first = static_cast<std::size_t>(strip.rect.top) * row_length;
        std::ranges::fill(samples.subspan(first, static_cast<std::size_t>(strip.rect.height()) * row_length), value);
    });
    has_selection_ = value != 0;
    selection_bounds_ = extents();
}

std::optional<int_rect> mask_map16::differing_bounds(std::uint16_t key) const {
    return bounds_of_flags(readable_part(extents()), [this, key](int y, int left, std::span<std::uint8_t> flags) {
        const std::span<const std::uint16_t> samples = row(y).subspan(left, flags.size());
        std::ranges::transform(samples, flags.begin(), [key](std::uint16_t sample) { return sample != key; });
    });
}

bool mask_map16::equals(const mask_map16& other) const {
    // Two masks without a buffer are equal whatever their mode or cached state. Below, the size
    // and the other's buffer are checked before memcmp, which takes its length from this mask
    // alone.
    if (!is_valid()) return !other.is_valid();
    return has_selection_ == other.has_selection_ && selection_bounds_ == other.selection_bounds_ &&
           size() == other.size() && other.is_valid() &&
           std::memcmp(values().data(), other.values().data(), values().size_bytes()) == 0;
}

void mask_map16::set_opacity(float percent) {
    // 25 percent gives 0.75 * 65535 + 0.5 = 49151.75, stored as 49151. At 100 percent the strength
    // is 0, which empties the mask.
    const std::uint16_t strength = sample_of(1 - percent / 100);
    for (std::uint16_t& value : values()) value = value != 0 ? strength : 0;
}

void mask_map16::assign_mask(const mask_map16& other, progress_reporter* progress) {
    if (&other == this) return;
    // Comes first because it can be cancelled or run out of memory; the mode and cached state must
    // then still describe the old samples.
    copy_samples(other, progress);
    mode_ = other.mode_;
    has_selection_ = other.has_selection_;
    selection_bounds_ = other.selection_bounds_;
}

void mask_map16::set_from_words(std::span<const std::uint16_t> words) {
    const std::span<std::uint16_t> own = values();
    // copy_n returns the place after the last copied word, where the zeros begin. Surplus words
    // are ignored.
    std::fill(std::copy_n(words.begin(), std::min(words.size(), own.size()), own.begin()), own.end(), 0);
}

void mask_map16::copy_rect_from(const mask_map16& source, const int_rect& source_area, int_point destination) {
    const int_point shift = destination - source_area.top_left();
    // Clipped in the source first, then here. Columns 5 to 9 sent to column -2 shift by -7 to -2
    // to 2, are cut to 0 to 2, and so read from 7 to 9.
    const int_rect to = readable_part(source.readable_part(source_area).translated(shift.x, shift.y));
    if (!to.has_cells()) return;
    const int_rect from = to.translated(-shift.x, -shift.y);
    for (int y = to.top; y <= to.bottom; ++y) {
        std::memmove(row(y, to).data(), source.row(y - shift.y, from).data(), row(y, to).size_bytes());
    }
}

void mask_map16::swap_mask(mask_map16& other) noexcept {
    swap_samples(other);
    std::swap(has_selection_, other.has_selection_);
    std::swap(selection_bounds_, other.selection_bounds_);
}

// Cells of `area` outside this mask stay 0 from allocate. Only samples are swapped, so the cached
// state is left to the caller.
void mask_map16::keep_values_of(const int_rect& area) {
    mask_map16 part;
    part.allocate(area.width(), area.height());
    part.copy_rect_from(*this, area, {});
    swap_samples(part);
}

void mask_map16::crop_to_rect(const int_rect& area) {
    keep_values_of(area);
    mode_ = selection_mode::replace;
    has_selection_ = false;
    selection_bounds_ = {};
}

void mask_map16::crop_to_selection() {
    const std::optional<int_rect> selected = nonzero_bounds();
    if (selected && *selected != extents()) keep_values_of(*selected);
}

}  // namespace quorin
