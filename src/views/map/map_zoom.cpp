/*
 * Steps the zoom through whole ratios, by tables for large steps from 300% up and by one
 * otherwise. The steps do not enforce the limits, so can_zoom_in and can_zoom_out have to be asked
 * first.
 */
#include "views/map/map_zoom.h"

#include <algorithm>
#include <array>

#include "foundation/numbers/to_int.h"
#include "foundation/text/number_text.h"

namespace mesaform {
namespace {

// The next numerator, from that of 300% up. The last entry serves all higher levels too.
constexpr int first_large_step = 3;
constexpr std::array large_steps_in{4, 6, 8, 9, 10, 12, 13, 15, 16, 18, 20, 21, 23, 24, 25, 27, 32};
// Not the reverse of the table above: 8 steps in to 12, but 12 steps out to 9.
constexpr std::array large_steps_out{2,  3,  3,  4,  4,  5,  6,  7,  8,  9,  9,  10, 10,
                                     11, 12, 12, 13, 13, 14, 14, 15, 16, 17, 18, 18, 20};

template <std::size_t Count>
int after_large_step(const std::array<int, Count>& steps, int numerator) {
    return steps[std::min<std::size_t>(numerator - first_large_step, Count - 1)];
}

}  // namespace

map_zoom map_zoom::nearest_to(float scale) {
    if (scale >= 1) return {std::min(max_numerator, quorin::round_to_int(scale)), 1};
    // A scale of 0.3 gives 3.33, so one pixel shows 3 heixels.
    return {1, std::max(1, quorin::round_to_int(1 / scale))};
}

std::string map_zoom::text() const {
    return quorin::format_number(percent(), 0, ',') + "%";
}

map_zoom map_zoom::zoomed_in(bool large_step) const {
    if (large_step && numerator >= first_large_step) return {after_large_step(large_steps_in, numerator), denominator};
    // Small steps pass through 1:1, as in 1:2, 1:1, 2:1.
    return denominator > 1 ? map_zoom{numerator, denominator - 1} : map_zoom{numerator + 1, denominator};
}

map_zoom map_zoom::zoomed_out(bool large_step) const {
    if (large_step && numerator >= first_large_step) return {after_large_step(large_steps_out, numerator), denominator};
    return numerator > 1 ? map_zoom{numerator - 1, denominator} : map_zoom{numerator, denominator + 1};
}

}  // namespace mesaform
