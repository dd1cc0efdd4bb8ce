/*
 * Converts between pixels of the pane and positions on the heightfield, using a zoom kept as a
 * fraction and a pan in pixels. The two axes are worked out separately by the same small helpers.
 * Going to the pane multiplies by the zoom and subtracts the pan; coming back adds the pan first
 * and then divides by the zoom.
 */
#include "views/map/map_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/numbers/to_int.h"
#include "heightfield/heightfield.h"

namespace mesaform {
namespace {

using quorin::FPoint;
using quorin::int_point;
using quorin::int_rect;
using quorin::pixel_rect;

// Far off any pane or grid, and yet a few such numbers can be added.
constexpr int far_away = 1 << 28;
constexpr int largest_denominator = 1 << 16;

// Seven numbers of this size still add up within an int: 7 x 2^28 is 1,879,048,192, which is under
// 2^31.
int bounded(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, -far_away, far_away));
}

int truncated(float value) {
    return bounded(quorin::to_int(value));
}

// Rounds down, so that the pixels just before the grid show nothing and stand for no heixel either.
int heixel_shown_at(int pixel, int pan, map_zoom zoom) {
    const std::int64_t scaled = (std::int64_t{pixel} + pan) * zoom.denominator;
    // Plain division would round towards zero and give heixel 0 to pixels before the grid. At zoom
    // 3/1 and pan 0, pixel -1 gives (-1 - 3 + 1) / 3 = -1, and pixel 5 gives 5 / 3 = 1.
    return bounded((scaled >= 0 ? scaled : scaled - zoom.numerator + 1) / zoom.numerator);
}

// end_pixel is left out but last_cell is included. Heixels never decrease along the pixels, so the
// loop can stop at the first one past the end, and the list has no gaps, which at_pixel relies on.
// At zoom 3/1 and pan 0, pixels -2 to 4 over cells 0 to 9 give first_pixel 0 and heixels 0, 0, 0,
// 1, 1.
shown_heixels heixels_along(int first_pixel, int end_pixel, int pan, map_zoom zoom, int first_cell, int last_cell) {
    shown_heixels shown{first_pixel, {}};
    for (int pixel = first_pixel; pixel < end_pixel; ++pixel) {
        const int heixel = heixel_shown_at(pixel, pan, zoom);
        if (heixel > last_cell) break;
        if (heixel < first_cell) {
            shown.first_pixel = pixel + 1;
        } else {
            shown.heixels.push_back(heixel - first_cell);
        }
    }
    return shown;
}

}  // namespace

quorin::int_size map_geometry::grid_size() const {
    return hf_.size();
}

// A numerator or denominator of zero or less becomes 1, since both serve as divisors.
void map_geometry::store_zoom(map_zoom zoom) {
    zoom_ = {std::clamp(zoom.numerator, 1, map_zoom::max_numerator),
             std::clamp(zoom.denominator, 1, largest_denominator)};
}

void map_geometry::store_pan(int_point pan) {
    pan_ = {bounded(pan.x), bounded(pan.y)};
}

// ---- From the grid to the pane ----

int_point map_geometry::grid_to_pane(int_point heixel) const {
    const auto along = [this](std::int64_t cell, int pan) {
        // Zoomed out, several heixels share a pixel: at 1/4 and pan 0, cells 4 to 7 all give pixel
        // 1, for which pane_to_heixel gives back 4.
        return bounded(cell * zoom_.numerator / zoom_.denominator - pan);
    };
    return {along(heixel.x, pan_.x), along(heixel.y, pan_.y)};
}

int_point map_geometry::grid_point_to_pane(FPoint point) const {
    const auto along = [scale = zoom_.scale()](float position, int pan) {
        return truncated(std::round(position * scale) - static_cast<float>(pan) + 0.5f * scale);
    };
    return {along(point.x, pan_.x), along(point.y, pan_.y)};
}

int_rect map_geometry::heixel_rect_to_pane(const int_rect& heixels) const {
    const int_point from = grid_to_pane(heixels.top_left());
    // The first pixel of the last heixel, not its last one: at zoom 4 and pan 0, heixels 2 to 3
    // give 8 to 12.
    const int_point to = grid_to_pane(heixels.bottom_right());
    return {from.x, from.y, to.x, to.y};
}

pixel_rect map_geometry::pixels_showing(const int_rect& heixels) const {
    return pixel_rect::covering(
        heixel_rect_to_pane({heixels.left, heixels.top, heixels.right + 1, heixels.bottom + 1}));
}

// ---- From the pane to the grid ----

// As the colours are placed: a pixel that shows the sky is on no heixel.
located<int_point> map_geometry::pane_to_heixel(int_point pixel) const {
    const int_point heixel{heixel_shown_at(pixel.x, pan_.x, zoom_), heixel_shown_at(pixel.y, pan_.y, zoom_)};
    return {heixel, hf_.extents().contains(heixel)};
}

int_point map_geometry::grid_to_pane_clamped(int_point pixel) const {
    return hf_.extents().clamp_point(pane_to_heixel(pixel).point);
}

located<FPoint> map_geometry::pane_to_grid(int_point pixel) const {
    const auto along = [this](int position, int pan) {
        // Undoes grid_point_to_pane: at zoom 4 and pan 0, pixel 10 gives (10 - 2) / 4 = 2, while
        // pixel 8 gives 1.5.
        return static_cast<float>((position + pan - 0.5 * zoom_.scale()) * zoom_.denominator / zoom_.numerator);
    };
    const FPoint point{along(pixel.x, pan_.x), along(pixel.y, pan_.y)};
    return {point, hf_.contains(point.x, point.y)};
}

located<int_point> map_geometry::pane_to_grid_checked(int_point pixel) const {
    const auto [point, inside] = pane_to_grid(pixel);
    return {{truncated(std::round(point.x)), truncated(std::round(point.y))}, inside};
}

located<FPoint> map_geometry::pane_to_centred(int_point pixel) const {
    const auto [point, inside] = pane_to_grid(pixel);
    // The origin moves to the middle and the second axis turns round: on a grid of 5 by 5, column
    // 0, row 0 becomes (-2, 2).
    return {{point.x - (hf_.width() - 1) * 0.5f, (hf_.breadth() - 1) * 0.5f - point.y}, inside};
}

int_rect map_geometry::visible_grid_rect(const pixel_rect& area) const {
    // An empty area has no last pixel, so right - 1 and bottom - 1 below would name pixels outside
    // it.
    if (area.is_empty()) return int_rect::none();
    const int_rect shown{heixel_shown_at(area.left, pan_.x, zoom_), heixel_shown_at(area.top, pan_.y, zoom_),
                         heixel_shown_at(area.right - 1, pan_.x, zoom_),
                         heixel_shown_at(area.bottom - 1, pan_.y, zoom_)};
    return shown.intersected(hf_.extents());
}

shown_heixels map_geometry::columns_in(const pixel_rect& area, const int_rect& cells) const {
    return heixels_along(area.left, area.right, pan_.x, zoom_, cells.left, cells.right);
}

shown_heixels map_geometry::rows_in(const pixel_rect& area, const int_rect& cells) const {
    return heixels_along(area.top, area.bottom, pan_.y, zoom_, cells.top, cells.bottom);
}

}  // namespace mesaform
