// The elevation range of a heightfield and of its slabs.
#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <vector>

#include "foundation/system/processors.h"
#include "foundation/system/strips.h"
#include "heightfield/grid/written_ranges.h"
#include "heightfield/heightfield.h"

namespace quorin {
namespace {

constexpr int slab_side = slab_ranges::slab_side;

constexpr float_range nothing_seen = slab_ranges::nothing_seen;

int_rect slabs_touching(const int_rect& area) {
    return {area.left / slab_side, area.top / slab_side, area.right / slab_side, area.bottom / slab_side};
}

// `seed`, widened to hold every post of the area.
float_range scan_range(const heightfield& grid, const int_rect& area, float_range seed) {
    std::array<float_range, max_strips> found;
    found.fill(seed);
    for_each_row_strip(area, [&](const work_strip& strip) {
        float_range seen = seed;
        for (int z = strip.rect.top; z <= strip.rect.bottom; ++z) seen.include(grid.row(z, strip.rect));
        found[strip.index] = seen;
    });
    for (const float_range& part : found) seed.include(part);
    return seed;
}

using four_floats [[gnu::vector_size(4 * sizeof(float))]] = float;
using eight_floats [[gnu::vector_size(8 * sizeof(float))]] = float;

// The range of `values`, NaN skipped, from independent lanes that keep the processor busy: the bits that
// float_range::include finds from nothing_seen, as an end that is a zero is given the sign of the first zero.
template <typename Lane>
[[gnu::always_inline]] inline float_range range_of_run(std::span<const float> values) {
    constexpr std::size_t lane_length = sizeof(Lane) / sizeof(float);
    constexpr std::size_t lanes = 4;
    Lane lowest[lanes];
    Lane highest[lanes];
#pragma GCC unroll 4
    for (std::size_t i = 0; i < lanes; ++i) {
        lowest[i] = Lane{} + nothing_seen.min;
        highest[i] = Lane{} + nothing_seen.max;
    }
    std::size_t done = 0;
    for (; done + lanes * lane_length <= values.size(); done += lanes * lane_length) {
#pragma GCC unroll 4
        for (std::size_t i = 0; i < lanes; ++i) {
            Lane lane;
            std::memcpy(&lane, &values[done + i * lane_length], sizeof lane);
            lowest[i] = lane < lowest[i] ? lane : lowest[i];
            highest[i] = lane > highest[i] ? lane : highest[i];
        }
    }
    // In whatever order: only a zero could tell, and that is settled at the end.
#pragma GCC unroll 4
    for (std::size_t i = 1; i < lanes; ++i) {
        lowest[0] = lowest[i] < lowest[0] ? lowest[i] : lowest[0];
        highest[0] = highest[i] > highest[0] ? highest[i] : highest[0];
    }
    float_range seen = nothing_seen;
#pragma GCC unroll 8
    for (std::size_t k = 0; k < lane_length; ++k) seen.include(float_range{lowest[0][k], highest[0][k]});
    for (const float value : values.subspan(done)) seen.include(value);
    seen.keep_first_zeros(nothing_seen, values);
    return seen;
}

// The ranges of the runs of one row that lie in consecutive slabs, the first run starting at the row's start.
template <typename Lane>
[[gnu::always_inline]] inline void find_slab_ranges(std::span<const float> row, std::span<float_range> found) {
    for (float_range& slab : found) {
        const std::size_t length = std::min<std::size_t>(slab_side, row.size());
        slab = range_of_run<Lane>(row.first(length));
        row = row.subspan(length);
    }
}

#if defined(__x86_64__)
[[gnu::target("avx2")]] void find_slab_ranges_wide(std::span<const float> row, std::span<float_range> found) {
    find_slab_ranges<eight_floats>(row, found);
}
#endif

}  // namespace

int_rect heightfield::slab_rect(int across, int down) const {
    return int_rect::of_size(slab_side, slab_side)
        .translated(across * slab_side, down * slab_side)
        .intersected(extents());
}

void heightfield::update_range(const optional_rect& area) {
    if (!has_elevations()) return;
    update_slabs(area, true);
    announce_range(area);
}

void heightfield::announce_range(const optional_rect& area) {
    if (!has_elevations()) return;
    normals_.invalidate();
    optional_rect changed = area;
    notify(heightfield_event::area_changed, changed ? &*changed : nullptr);
    notify(heightfield_event::changed, this);
}

void heightfield::update_range_quietly(const optional_rect& area) {
    if (!has_elevations()) return;
    normals_.invalidate();
    update_slabs(area, true);
}

void heightfield::update_slabs(const optional_rect& area, bool quiet) {
    if (const std::optional<int_rect> inside = clip_rect(area)) {
        const int_rect stale = slabs_touching(*inside);
        const std::size_t slabs_across = slab_counts().width;

        // A whole row of slabs at a time, so that memory is read in order.
        const auto scan_slab_row = [&](int down) {
            std::vector<float_range> found(stale.width(), nothing_seen);
            const int_rect rows = slab_rect(stale.left, down);
            for (int z = rows.top; z <= rows.bottom; ++z) {
                for (int i = 0; i < stale.width(); ++i) found[i].include(row(z, slab_rect(stale.left + i, down)));
            }
            for (int i = 0; i < stale.width(); ++i) slabs_.set(down * slabs_across + stale.left + i, found[i]);
        };
        for_each_row(stale, nullptr, scan_slab_row, slab_side * slab_side / 4);
    }

    range_from_slabs();

    optional_rect changed = area;
    if (!quiet) notify(heightfield_event::area_changed, changed ? &*changed : nullptr);
}

bool heightfield::take_back_slabs(const slab_ranges& earlier) {
    const int_size counts = slab_counts();
    if (earlier.size() != slabs_.size() || earlier.size() != static_cast<std::size_t>(counts.width) * counts.height) {
        return false;
    }
    normals_.invalidate();
    slabs_.assign(earlier);
    range_from_slabs();
    return true;
}

void heightfield::range_from_slabs() {
    range_ = nothing_seen;
    for (std::size_t index = 0; index < slabs_.size(); ++index) range_.include(slabs_.get(index));
}

// A slab's range is the fold of the ranges of its rows, top to bottom. That gives the bits that one scan of the slab
// gives, as update_slabs makes it: both keep the first of equal extremes, so even the sign of a zero at either end
// comes out the same; NaN is skipped by both.
written_ranges::written_ranges(heightfield& grid, const int_rect& area)
    : grid_(grid),
      area_(area),
      slabs_(slabs_touching(area)),
      found_(static_cast<std::size_t>(area.height()) * slabs_.width()) {}

void written_ranges::row_written(int row) {
    const int left = slabs_.left * slab_side;
    const int right = std::min(slabs_.right * slab_side + slab_side - 1, grid_.width() - 1);
    const std::span<const float> posts = grid_.row(row, int_rect{left, row, right, row});
    const std::span<float_range> found{row_ranges(row), static_cast<std::size_t>(slabs_.width())};
#if defined(__x86_64__)
    if (has_wide_vectors()) return find_slab_ranges_wide(posts, found);
#endif
    find_slab_ranges<four_floats>(posts, found);
}

void written_ranges::finish() {
    const std::size_t slabs_across = grid_.slab_counts().width;
    // The rows of the slabs that lie above or below the area have not been written, so they are read here.
    const auto fold_slab_row = [&](int down) {
        std::vector<float_range> found(slabs_.width(), nothing_seen);
        const int_rect rows = grid_.slab_rect(slabs_.left, down);
        for (int z = rows.top; z <= rows.bottom; ++z) {
            if (z >= area_.top && z <= area_.bottom) {
                const float_range* seen = row_ranges(z);
                for (float_range& slab : found) slab.include(*seen++);
            } else {
                for (int i = 0; i < slabs_.width(); ++i) {
                    found[i].include(grid_.row(z, grid_.slab_rect(slabs_.left + i, down)));
                }
            }
        }
        for (int i = 0; i < slabs_.width(); ++i) grid_.slabs_.set(down * slabs_across + slabs_.left + i, found[i]);
    };
    for_each_row(slabs_, nullptr, fold_slab_row, slab_side);
    grid_.range_from_slabs();
    grid_.normals_.invalidate();
}

std::optional<float_range> heightfield::elevation_range(const optional_rect& area) const {
    if (!has_elevations()) return std::nullopt;
    if (!area) return range_;
    const std::optional<int_rect> inside = clip_to_extents(*area);
    if (!inside) return std::nullopt;

    const float first = elevation(inside->left, inside->top);
    return scan_range(*this, *inside, {first, first});
}

void heightfield::extend_range_over(const int_rect& area) {
    range_ = scan_range(*this, area, range_);
}

std::optional<float_range> heightfield::elevation_range_of(const optional_rect& area) const {
    std::optional<float_range> result = elevation_range(area);
    if (result && result->min > result->max) std::swap(result->min, result->max);
    return result;
}

std::optional<float> heightfield::uniform_border_level() const {
    if (!has_elevations()) return std::nullopt;
    const float level = elevation(0, 0);
    const auto [left, top, right, bottom] = extents();
    for (const int_rect& edge : {int_rect{left, top, right, top}, int_rect{left, top, left, bottom},
                                 int_rect{left, bottom, right, bottom}, int_rect{right, top, right, bottom}}) {
        if (elevation_range(edge) != float_range{level, level}) return std::nullopt;
    }
    return level;
}

}  // namespace quorin
