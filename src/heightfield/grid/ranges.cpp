// The elevation range of a heightfield and of its slabs.
#include <algorithm>
#include <array>
#include <vector>

#include "foundation/system/strips.h"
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

    range_ = nothing_seen;
    for (std::size_t index = 0; index < slabs_.size(); ++index) range_.include(slabs_.get(index));

    optional_rect changed = area;
    if (!quiet) notify(heightfield_event::area_changed, changed ? &*changed : nullptr);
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
