// The heixels that one dab covers, and the one loop that changes them. A brush supplies only its formula:
//
//     paint_dab(state, clip_dab(state, centre, mask), [=](const dab_cell& cell) {
//         return cell.towards(target, pressure);
//     });
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "document/doc_state.h"
#include "document/parts/brush_limit_mask.h"
#include "foundation/geometry/int_rect.h"
#include "heightfield/masks/brush_mask.h"

namespace mesaform {

struct dab_frame {
    const quorin::brush_mask_float& mask;
    quorin::int_rect footprint;  // where the mask lies
    quorin::int_rect area;       // the part of it that may change; it can be empty

    dab_frame(const quorin::brush_mask_float& brush, quorin::int_point centre, const quorin::int_rect& bounds)
        : mask(brush),
          footprint(brush.extents().translated(centre.x - brush.half(), centre.y - brush.half())),
          area(footprint.intersected(bounds)) {}

    // Calls visit(run, mask_values) for each row, from the top. The run is one row high, and leaves out the corners.
    template <class Visit>
    void for_each_run(Visit visit) const {
        for (int z = area.top; z <= area.bottom; ++z) {
            const int y = z - footprint.top;
            const int left = footprint.left + mask.row_start(y);
            const auto run = area.intersected({left, z, left + mask.row_length(y) - 1, z});
            if (run.has_cells()) visit(run, mask.row(y).subspan(run.left - footprint.left, run.width()));
        }
    }
};

// Cuts the dab to the heightfield and to the selection's bounds. Brushes take no notice of the work area.
inline dab_frame clip_dab(const doc_state& state, quorin::int_point centre, const quorin::brush_mask_float& mask) {
    return {mask, centre, state.hf.extents().intersected(state.selection_bounds())};
}

// One heixel under a dab. The three weights go from 0 to 1.
struct dab_cell {
    int column;
    int row;
    float elevation;
    float mask;
    float selected;
    bool is_limited = false;  // by the brush-limit mask
    float coverage = 1;       // if so, how far this dab goes beyond the stroke's earlier ones

    // The elevation moved towards a target, by the three weights and by `force`. At full weight it is the very target.
    float towards(float target, float force = 1) const {
        const float pull = coverage * selected * mask * force;
        return pull == 1 ? target : elevation + (target - elevation) * pull;
    }
};

namespace dab_detail {

// Uses up the heixel's share of the brush-limit mask. False when the stroke has been here as strongly before.
inline bool claim(dab_cell& cell, std::uint8_t& unbrushed) {
    const int left = 255 - quorin::quantise_intensity(cell.mask, 255);
    if (unbrushed <= left) return false;
    cell.is_limited = true;
    cell.coverage = static_cast<float>(unbrushed - left) * 0.003921569f;
    unbrushed = static_cast<std::uint8_t>(left);
    return true;
}

}  // namespace dab_detail

struct every_cell {
    bool operator()(const dab_cell&) const { return true; }
};

enum class brush_limit { obeyed, ignored };

// Stores what `new_elevation` makes of each cell, within the editing limits, row by row and from left to right. A cell
// that is not `wanted` stays as it is, and uses up none of the brush-limit mask.
template <class Formula, class Filter = every_cell>
void paint_dab(doc_state& state, const dab_frame& frame, Formula new_elevation, Filter wanted = {},
               brush_limit rule = brush_limit::obeyed) {
    brush_limit_mask& limit = brush_limit_mask::instance();
    const bool is_limited = rule == brush_limit::obeyed && limit.is_set() && limit.covered_rect().contains(frame.area);
    const bool is_weighted = state.selection.has_selection();
    const quorin::float_range limits = state.hf.edit_limits();
    quorin::float_range range = state.hf.range();

    frame.for_each_run([&](const quorin::int_rect& run, std::span<const float> mask) {
        const int z = run.top;
        const std::span<float> posts = state.hf.row(z, run);
        for (int i = 0; i < run.width(); ++i) {
            const int x = run.left + i;
            dab_cell cell{x, z, posts[i], mask[i], is_weighted ? state.selection.get(x, z) : 1};
            if (!wanted(cell)) continue;
            if (is_limited && !dab_detail::claim(cell, limit.row(z - limit.origin_z)[x - limit.origin_x])) continue;
            posts[i] = limits.clamp(new_elevation(cell));
        }
        range.include(posts);
    });
    state.hf.extend_range(range);
}

}  // namespace mesaform
