/*
 * Builds the round footprint in two passes over a square map: a hard disc of full and zero cells,
 * which is then weakened by distance from the centre for the cosine and linear falloffs. Both
 * passes compute one quarter and mirror it into the other three. The float mask also records the
 * run of non-zero cells in each row, so its rows can be asked for only after a build.
 */
#include "heightfield/masks/brush_mask.h"

#include <algorithm>
#include <cmath>

#include "foundation/errors/exceptions.h"
#include "foundation/geometry/vector.h"
#include "foundation/numbers/easing.h"
#include "heightfield/masks/round_footprint.h"

namespace quorin {
namespace {

constexpr int smallest_soft_side = 3;

template <typename Sample>
void set_in_all_quarters(sampled_intensity_map<Sample>& map, int x, int y, Sample sample) {
    for (const int row : {y, map.height() - 1 - y}) {
        for (const int column : {x, map.width() - 1 - x}) map.set_value(column, row, sample);
    }
}

template <typename Sample>
void cut_disc(sampled_intensity_map<Sample>& map) {
    const int side = map.width();
    // The quarter includes the middle row and column of an odd side, which mirror onto themselves:
    // side 5 covers 0 to 2, side 4 covers 0 and 1.
    for (int y = 0; y < (side + 1) / 2; ++y) {
        for (int x = 0; x < (side + 1) / 2; ++x) {
            set_in_all_quarters(map, x, y, in_round_footprint(side, x, y) ? map.full_value : Sample{0});
        }
    }
}

// With an even side the loops reach one cell past the quarter, and that cell's strength replaces its neighbour's.
template <typename Sample>
void soften_disc(sampled_intensity_map<Sample>& map, brush_falloff falloff) {
    const int half = map.width() / 2;
    const double centre = map.width() % 2 ? half : half + 0.5;
    // One more than the centre, so that the edge does not fade to nothing: with side 5 the centre
    // is 2 and the radius 3, and the linear strength at the middle of an edge is a third.
    const double radius = centre + 1;
    for (int y = 0; y <= half; ++y) {
        for (int x = 0; x <= half; ++x) {
            if (map.get_value(x, y) == 0) continue;
            // The cap keeps the linear strength from going below 0.
            const double distance = std::min(DPoint{centre - x, centre - y}.length(), radius);
            const double strength =
                falloff == brush_falloff::cosine ? ease_cosine(distance / radius) : (radius - distance) / radius;
            set_in_all_quarters(map, x, y, static_cast<Sample>(strength * map.full_value));  // truncated, not rounded
        }
    }
}

}  // namespace

template <class Map>
void basic_brush_mask<Map>::build_round_footprint(brush_falloff falloff) {
    if (!this->is_valid() || this->height() != side()) throw range_error();
    // Every cell is rewritten here, so nothing of an earlier falloff is left when the mask is
    // built again.
    cut_disc(*this);
    const bool soft = falloff == brush_falloff::cosine || falloff == brush_falloff::linear;
    if (soft && side() >= smallest_soft_side) soften_disc(*this, falloff);
}

template class basic_brush_mask<intensity_map8>;
template class basic_brush_mask<intensity_map32>;

void brush_mask_float::build_round_footprint(brush_falloff falloff) {
    basic_brush_mask::build_round_footprint(falloff);
    // Rows without a non-zero cell keep this empty run.
    runs_.assign(side(), {});
    for (int y = 0; y < side(); ++y) {
        const std::span<const float> cells = row(y);
        const auto first = std::ranges::find_if(cells, [](float strength) { return strength != 0; });
        // The run ends at the first zero after its start, which relies on the non-zero cells of a
        // row being contiguous. Cells 0, 0.5, 1, 0.5, 0 give start 1 and length 3.
        const auto past = std::find(first, cells.end(), 0.0f);
        if (first != past) runs_[y] = {static_cast<int>(first - cells.begin()), static_cast<int>(past - first)};
    }
}

}  // namespace quorin
