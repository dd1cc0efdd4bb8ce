/*
 * Implements the operations that maps of every depth share. Most read a row as floats, test or
 * change it, and write it back through the depth's own row functions; filling with 0 or 1,
 * inverting and vertical mirroring work on the raw bytes instead. Queries first clip their area to
 * the map, so a map without samples has no cells to visit. Rows begin on whole bytes, and the
 * buffer is padded to a multiple of four.
 */
#include "heightfield/masks/intensity_map.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/plugin/raster_records.h"
#include "foundation/system/strips.h"
#include "heightfield/masks/flag_rows.h"

namespace quorin {
namespace {

// Hands the rows of `area` to `test` as floats, until it returns false.
template <typename Test>
bool all_rows(const intensity_map& map, const int_rect& area, Test test) {
    if (!area.has_cells()) return true;
    std::vector<float> values(area.width());
    for (int y = area.top; y <= area.bottom; ++y) {
        map.get_row(y, area.left, values);
        // The same buffer serves every row, so a test must not keep the span.
        if (!test(std::span<const float>(values))) return false;
    }
    return true;
}

// An area without cells passes, as all_rows then has nothing to refuse.
bool holds_only(const intensity_map& map, const int_rect& area, float value) {
    return all_rows(map, area,
                    [=](std::span<const float> row) { return std::ranges::count(row, value) == std::ssize(row); });
}

// Results are stored through set_row, so a coarse depth keeps them only in its own steps.
template <typename Change>
void change_rows(intensity_map& map, Change change) {
    if (!map.is_valid()) return;
    std::vector<float> values(map.width());
    for (int y = 0; y < map.height(); ++y) {
        map.get_row(y, 0, values);
        change(std::span<float>(values));
        map.set_row(y, 0, values);
    }
}

// The three rows of flags have a 0 added at either end. Gives the sum over the row.
std::size_t count_open_sides(const std::uint8_t* above, const std::uint8_t* here, const std::uint8_t* below,
                             std::span<std::uint8_t> sides) {
    unsigned total = 0;
    for (std::size_t x = 0; x < sides.size(); ++x) {
        // The cell itself is at x + 1 because of the added zero, with its neighbours at x and x +
        // 2. A set cell with one set neighbour has 4 - 1 = 3 open sides; an unset cell is
        // multiplied to 0.
        const std::uint8_t closed = here[x] + here[x + 2] + above[x + 1] + below[x + 1];
        sides[x] = here[x + 1] * (4 - closed);
        total += sides[x];
    }
    return total;
}

}  // namespace

// The depth is not exchanged, so both maps must have the same one.
void intensity_map::swap_samples(intensity_map& other) noexcept {
    buffer_.swap(other.buffer_);
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    std::swap(row_stride_, other.row_stride_);
}

void intensity_map::copy_samples(const intensity_map& other, progress_reporter* progress) {
    // Rows are copied on every core, and the padding after the last row too, so that a copy is the other's every byte
    // whichever way it goes. A map of the other's size takes them in place and in one go. Otherwise they go into new
    // storage, which the copy is the first to touch, and a cancelled copy is dropped with it.
    const bool in_place = is_valid() && other.is_valid() && size() == other.size();
    tracked_array<std::uint8_t> fresh;
    if (!in_place) fresh = tracked_array<std::uint8_t>(other.buffer_.size(), "intensity map", uninitialised);
    std::uint8_t* const to = in_place ? buffer_.data() : fresh.data();
    const std::size_t stride = other.row_stride_;
    if (other.is_valid()) {
        // A copy in place is given no progress to be cancelled through, as stopping half way would
        // mix the rows of two maps.
        for_each_row(other.extents(), in_place ? nullptr : progress, [&](int y) {
            std::copy_n(other.row_bytes(y), stride, to + static_cast<std::size_t>(y) * stride);
        });
        // Three rows of 3 bytes fill 9 of a 12-byte buffer; the other 3 are copied here.
        const std::size_t padded_from = stride * static_cast<std::size_t>(other.height_);
        std::copy(other.buffer_.begin() + padded_from, other.buffer_.end(), to + padded_from);
    }
    if (in_place) return;
    // The members change only after all rows have arrived, so a failed copy into new storage
    // leaves this map as it was.
    buffer_ = std::move(fresh);
    width_ = other.width_;
    height_ = other.height_;
    row_stride_ = stride;
}

void intensity_map::allocate(int width, int height) {
    if (width < 0 || height < 0) throw range_error();
    // Both sizes are rounded up: 10 cells of 1 bit take 2 bytes a row, and 3 such rows take 6
    // bytes, padded to 8.
    const std::size_t stride = (static_cast<std::size_t>(width) * bits() + 7) / 8;
    const std::size_t bytes = (stride * height + 3) / 4 * 4;
    // Storage of the same byte count is reused even if the shape differs, and is cleared by hand.
    if (bytes == buffer_.size()) {
        buffer_.fill(0);
    } else {
        buffer_ = tracked_array<std::uint8_t>(bytes, "intensity map");
    }
    // Set after the storage, so a failed allocation leaves the old size in force.
    width_ = width;
    height_ = height;
    row_stride_ = stride;
}

void intensity_map::release() {
    buffer_.clear();
    // Below 16 bits the width and height outlive the buffer.
    if (bits() >= 16) allocate(0, 0);
}

std::size_t intensity_map::memory_used() const {
    constexpr std::size_t own_bytes = 24;
    return buffer_.size() + own_bytes;
}

// The description points into this map's buffer, so it is valid only until the storage is replaced
// or released.
void intensity_map::describe(MSF_RASTER_DESCRIPTION& description) const {
    description = {.data = buffer_.data(),
                   .row_stride = static_cast<std::int32_t>(row_stride_),
                   .width = width_,
                   .height = height_,
                   .bits = bits()};
}

int_rect intensity_map::readable_part(const std::optional<int_rect>& area) const {
    if (!is_valid()) return int_rect::none();
    // A missing area means bounds(), which is why functions that want the whole map pass extents()
    // themselves.
    return (area ? *area : bounds()).intersected(extents());
}

bool intensity_map::is_full() const {
    return holds_only(*this, readable_part(extents()), 1);
}

std::optional<int_rect> intensity_map::nonzero_bounds() const {
    return bounds_of_flags(readable_part(extents()), [this](int y, int left, std::span<std::uint8_t> flags) {
        get_nonzero_flags(y, left, flags);
    });
}

std::size_t intensity_map::count_nonzero(const std::optional<int_rect>& area) const {
    const int_rect inside = readable_part(area);
    if (!inside.has_cells()) return 0;
    std::vector<std::uint8_t> flags(inside.width());
    std::size_t count = 0;
    for (int y = inside.top; y <= inside.bottom; ++y) {
        get_nonzero_flags(y, inside.left, flags);
        // Each flag is 0 or 1, so their sum is the number of non-zero cells.
        count += std::accumulate(flags.begin(), flags.end(), 0u);
    }
    return count;
}

bool intensity_map::is_uniform(const std::optional<int_rect>& area) const {
    const int_rect inside = readable_part(area);
    // Every cell is compared with the top left one; an area without cells counts as uniform.
    return !inside.has_cells() || holds_only(*this, inside, get(inside.left, inside.top));
}

float_range intensity_map::value_range(float_range seed) const {
    all_rows(*this, readable_part(extents()), [&](std::span<const float> row) {
        seed.include(row);
        return true;
    });
    return seed;
}

float intensity_map::smallest_step() const {
    // Starting at 2, outside the range 0 to 1, makes the first difference at least 1, so it cannot
    // pass for a step.
    float previous = 2;
    float smallest = 1;
    all_rows(*this, readable_part(extents()), [&](std::span<const float> row) {
        for (const float value : row) {
            // Compares neighbours in reading order, and the last cell of a row with the first of
            // the next. Cells 0, 0.25, 0.75 give 0.25; a uniform map gives 1.
            const float step = std::fabs(value - std::exchange(previous, value));
            if (step != 0 && step < smallest) smallest = step;
        }
        return true;
    });
    return smallest;
}

// Marks in `target` each non-zero cell with an open side, and counts the open sides, not the
// cells. A lone cell adds 4. `target` must be another map, because it is emptied before this one
// is read.
outline_summary intensity_map::outline(intensity_map& target) const {
    target.allocate(width_, height_);
    outline_summary summary;
    const std::optional<int_rect> area = nonzero_bounds();
    if (!area) return summary;
    summary.bounds = *area;

    std::vector<std::uint8_t> above(area->width() + 2), here(above), below(above), sides(area->width());
    const auto read = [&](int y, std::vector<std::uint8_t>& flags) {
        // Nothing below the bounds is set, so that row can be zero without reading it.
        if (y > area->bottom) return (void)std::ranges::fill(flags, 0);
        get_nonzero_flags(y, area->left, std::span(flags).subspan(1, sides.size()));
    };
    read(area->top, below);
    for (int y = area->top; y <= area->bottom; ++y) {
        // The three buffers rotate, so each row is read once. The oldest ends up in `below` and is
        // overwritten, while the zeros at its ends stay.
        above.swap(here);
        here.swap(below);
        read(y + 1, below);
        summary.count += count_open_sides(above.data(), here.data(), below.data(), sides);
        for (int i = 0; i < area->width(); ++i) {
            if (sides[i]) target.set(area->left + i, y, 1);
        }
    }
    return summary;
}

void intensity_map::fill(float value) {
    // All bits clear or all bits set is 0 or full strength in every integer depth, whatever the
    // number of cells in a byte.
    if (value == 0 || value == 1) return buffer_.fill(value == 0 ? 0 : 0xFF);
    change_rows(*this, [=](std::span<float> row) { std::ranges::fill(row, value); });
}

void intensity_map::assign(const intensity_map& other) {
    // Size and validity are compared separately, because a released map may still have its size.
    if (size() != other.size() || is_valid() != other.is_valid()) throw invalid_argument();
    if (&other == this) return;
    // Maps of different depths are converted by way of floats; equal depths share one layout and
    // are copied byte for byte.
    if (bits() != other.bits()) return copy_rect(other, extents(), {});
    std::ranges::copy(other.buffer_, buffer_.begin());
}

void intensity_map::copy_rect(const intensity_map& source, const int_rect& area, int_point destination) {
    const int_point shift = destination - area.top_left();
    // Clipped to the source first, then moved, then clipped to this map. Moving an area from (2,
    // 3) to (0, 0) gives a shift of (-2, -3), so row 0 here reads row 3 there.
    const int_rect to = readable_part(source.readable_part(area).translated(shift.x, shift.y));
    if (!to.has_cells()) return;
    std::vector<float> values(to.width());
    for (int y = to.top; y <= to.bottom; ++y) {
        source.get_row(y - shift.y, to.left - shift.x, values);
        set_row(y, to.left, values);
    }
}

void intensity_map::invert() {
    // Flipping all bits of an integer sample gives the full value less the sample: 200 in 8 bits
    // becomes 55.
    for (std::uint8_t& byte : buffer_) byte = ~byte;
}

void intensity_map::mirror(bool horizontal) {
    if (horizontal) return change_rows(*this, [](std::span<float> row) { std::ranges::reverse(row); });
    if (!is_valid()) return;
    // Only the upper half is visited, since each swap settles two rows; the middle row of an odd
    // height stays.
    for (int y = 0; y < height_ / 2; ++y) {
        std::swap_ranges(row_bytes(y), row_bytes(y) + row_stride_, row_bytes(height_ - 1 - y));
    }
}

void intensity_map::normalize(float_range target) {
    // The range starts from 0, so 0 counts as present: samples from 0.2 to 0.8 are treated as 0 to
    // 0.8, and for a target of 0 to 1 a 0.4 becomes 0.5.
    const float_range present = value_range({0, 0});
    // A map of zeros has no span to divide by and is left unchanged.
    if (present.span() == 0) return;
    change_rows(*this, [=](std::span<float> row) {
        for (float& value : row) value = target.min + target.span() * (value - present.min) / present.span();
    });
}

}  // namespace quorin
