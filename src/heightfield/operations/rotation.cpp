/*
 * Turns a rectangle by going over the cells of the result and looking up where each came from, so
 * that no cell is left unfilled. The constructor settles the angle and the result's size, which
 * the caller uses to allocate the planes for `apply`. Multiples of 90 degrees copy cells one to
 * one; other angles average several lookups. Both ways share the tile loop.
 */
#include "heightfield/operations/rotation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

#include "foundation/errors/exceptions.h"
#include "foundation/geometry/vector.h"
#include "foundation/numbers/to_int.h"
#include "foundation/system/strips.h"

namespace quorin {
namespace {

// Turns the corner cells and counts the box around them with both ends included: 10 x 5 cells
// turned by 90 degrees give 5 x 10.
int_size size_after_turning(const int_rect& area, double degrees) {
    int_rect bounds = int_rect::none();
    for (const int x : {area.left, area.right}) {
        for (const int y : {area.top, area.bottom}) {
            const DPoint turned = rotate_point_2d({static_cast<double>(x), static_cast<double>(y)}, degrees);
            const int_point corner{to_int(turned.x), to_int(turned.y)};
            bounds = bounds.united(int_rect::between(corner, corner));
        }
    }
    return bounds.size();
}

// Goes tile by tile: a row of the result crosses many rows of the source, and the next row needs the same ones.
template <typename Sample>
void fill_by_tiles(resample::plane<Sample> result, progress_reporter* progress, auto value_at) {
    constexpr int side = 32;
    // Holds tile numbers, not cells. A width of 70 gives tiles 0 to 2, and the intersection below
    // cuts the last one to 6 columns.
    const int_rect tiles{0, 0, (result.size.width - 1) / side, (result.size.height - 1) / side};
    const auto fill_tile_row = [&](int down) {
        for (int across = 0; across <= tiles.right; ++across) {
            const int_rect tile = int_rect::of_size(side, side)
                                      .translated(across * side, down * side)
                                      .intersected(int_rect::of_size(result.size));
            for (int y = tile.top; y <= tile.bottom; ++y) {
                for (int x = tile.left; x <= tile.right; ++x) result.at(x, y) = value_at(x, y);
            }
        }
    };
    for_each_row(tiles, progress, fill_tile_row, 8 * side * side);
}

// Halves go away from zero. Unlike std::lround, this is no call into the library.
int nearest(double value) {
    // The cast drops the fraction, so the half must carry the value's sign: -1.7 becomes -2.2 and
    // then -2, where adding 0.5 would give -1.
    return static_cast<int>(value + std::copysign(0.5, value));
}

}  // namespace

rotation::rotation(const int_rect& area, double degrees, int oversampling)
    : area_(area), degrees_(degrees), oversampling_(std::clamp(oversampling, 1, max_oversampling)) {
    // Checked first, since neither fmod nor the conversions to int give a usable result for an
    // infinite angle or a NaN.
    if (!std::isfinite(degrees)) throw range_error();
    // fmod keeps the sign, so 4 is added before the last remainder: -90 gives -1 and then 3, and
    // 450 gives 1.
    if (std::fmod(degrees, 90) == 0) quarter_turns_ = (to_int(std::fmod(degrees, 360)) / 90 + 4) % 4;
    result_size_ = size_after_turning(area, degrees);
}

// Maps a result cell back to its source. After one clockwise turn, the upper left cell comes from
// the lower left corner of the area.
int_point rotation::quarter_turn_source(int x, int y) const {
    switch (*quarter_turns_) {
        case 0: return {area_.left + x, area_.top + y};
        case 1: return {area_.left + y, area_.bottom - x};
        case 2: return {area_.right - x, area_.bottom - y};
        default: return {area_.right - y, area_.top + x};
    }
}

template <typename Sample>
void rotation::apply(resample::plane<Sample> result, resample::plane<const Sample> source, Sample background,
                     progress_reporter* progress) const {
    if (quarter_turns_) {
        return fill_by_tiles(result, progress, [&](int x, int y) {
            const int_point from = quarter_turn_source(x, y);
            return source.at(from.x, from.y);
        });
    }

    // The source's centre is rounded down and the result's is not. Replayed edits depend on that shift.
    const int_point centre{(area_.left + area_.right) / 2, (area_.top + area_.bottom) / 2};
    // Negative because the lookup runs from the result back to the source, against the turn.
    const double radians = -to_radians(std::fmod(degrees_, 360));
    const double sine = std::sin(radians);
    const double cosine = std::cos(radians);
    std::array<DPoint, max_oversampling> offsets;
    for (int k = 0; k < oversampling_; ++k) {
        // Lookups start at the cell's near edge: with 2 per side and a result 10 wide, the offsets
        // are -5 and -4.5.
        const double within_cell = static_cast<double>(k) / oversampling_;
        offsets[k] = {within_cell - result_size_.width / 2.0, within_cell - result_size_.height / 2.0};
    }

    fill_by_tiles(result, progress, [&](int x, int y) {
        double sum = 0;
        int count = 0;
        for (int down = 0; down < oversampling_; ++down) {
            for (int across = 0; across < oversampling_; ++across) {
                const double dx = x + offsets[across].x;
                const double dy = y + offsets[down].y;
                const int_point from{nearest(centre.x + dx * cosine - dy * sine),
                                     nearest(centre.y + dx * sine + dy * cosine)};
                // Lookups outside the area are left out of the mean, so the background does not
                // bleed into the edges. A single hit out of four gives its full value.
                if (!area_.contains(from)) continue;
                sum += source.at(from.x, from.y);
                ++count;
            }
        }
        // The cast to an integer sample cuts off the fraction, so a half is added first: a mean of
        // 10.5 is stored as 11.
        constexpr double rounding = std::is_integral_v<Sample> ? 0.5 : 0;
        return count == 0 ? background : static_cast<Sample>(sum / count + rounding);
    });
}

// The template's body is visible only here, so another sample type needs its own line to link.
template void rotation::apply(resample::plane<float>, resample::plane<const float>, float, progress_reporter*) const;
template void rotation::apply(resample::plane<std::uint16_t>, resample::plane<const std::uint16_t>, std::uint16_t,
                              progress_reporter*) const;

}  // namespace quorin
