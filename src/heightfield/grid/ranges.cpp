// The elevation range of a heightfield and of its slabs.
#include <algorithm>
#include <array>
#include <vector>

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
    float_range* out = row_ranges(row);
    const int down = row / slab_side;
    for (int across = slabs_.left; across <= slabs_.right; ++across) {
        float_range seen = nothing_seen;
        seen.include(grid_.row(row, grid_.slab_rect(across, down)));
        *out++ = seen;
    }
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
