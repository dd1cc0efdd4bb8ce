/*
 * Colours a rectangle of a bitmap row by row, in one of two ways. color_heixels finds the columns
 * and rows that the pixels show, fills the surroundings with the background, shades a row of
 * distinct heixels, and copies the result sideways and down. color_surface maps each pixel back to
 * a grid point and shades that point by itself. Both give the row loops a cost for each cell,
 * which is higher when shadows are on.
 */
#include "views/map/map_coloring.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/drawing/drawing_context.h"
#include "foundation/system/strips.h"
#include "heightfield/heightfield.h"
#include "heightfield/surface/sampling.h"
#include "views/map/map_geometry.h"
#include "views/shading/hf_shading_context.h"

namespace mesaform {
namespace {

using quorin::_RGBcolor;
using quorin::FVector;
using quorin::pixel_rect;

constexpr std::size_t pixel_bytes = 3;

// Roughly how many additions a pixel is worth.
constexpr int heixel_cost = 16;
constexpr int surface_cost = 100;
constexpr int shadow_cost = 1000;

// Two bands of full width lie above and below the hole, and two pieces beside it, so nothing is
// painted twice. The hole must lie within the area; an empty one has no usable edges, so the whole
// area is filled.
void fill_around(quorin::dib& bitmap, const pixel_rect& area, const pixel_rect& hole, quorin::packed_color color) {
    quorin::drawing_context dc(bitmap);
    if (hole.is_empty()) return dc.fill_rect(area, color);
    dc.fill_rect({area.left, area.top, area.right, hole.top}, color);
    dc.fill_rect({area.left, hole.top, hole.left, hole.bottom}, color);
    dc.fill_rect({hole.right, hole.top, area.right, hole.bottom}, color);
    dc.fill_rect({area.left, hole.bottom, area.right, area.bottom}, color);
}

// Spreads one colour for each column, packed at the start of the row, over all the pixels that show the column. From
// the right, so that nothing is overwritten before it has been read.
void widen_heixels(std::uint8_t* pixels, const std::vector<int>& columns) {
    // Columns 5 5 6 6 7 have their colours packed at 0, 1 and 2: pixel 4 takes 2, pixels 3 and 2
    // take 1, and pixel 1 takes 0. Pixel 0 is already right. The packed index is a difference of
    // column numbers, so the columns must rise without gaps.
    for (std::size_t x = columns.size(); x-- > 1;) {
        const auto packed = static_cast<std::size_t>(columns[x] - columns.front());
        std::memmove(pixels + x * pixel_bytes, pixels + packed * pixel_bytes, pixel_bytes);
    }
}

_RGBcolor surface_color(const quorin::heightfield& hf, const hf_shading_context& shading, quorin::FPoint at,
                        quorin::corner_normal_cache& corners) {
    const auto elevation = static_cast<float>(interpolated_elevation(hf, at.x, at.y));
    // The scene has its origin in the middle of the heightfield, and its z runs against the grid's
    // y. With 101 posts each way, grid point (0, 0) lies at x -50 and z 50.
    const FVector in_scene{at.x - (hf.width() - 1) * 0.5f, elevation, (hf.breadth() - 1) * 0.5f - at.y};
    const FVector to_light = (shading.light_position - in_scene).normalized_or_up();

    _RGBcolor color = shading.shade_point({at.x, elevation, at.y});
    if (shading.light_by_normal) {
        const FVector normal = interpolated_normal(hf, at.x, at.y, 1, corners);
        // The normal's z is turned to match the scene, and a surface facing away from the light
        // gets 0 instead of a negative brightness.
        color = color * shading.light_color * std::max(0.0f, dot(to_light, FVector{normal.x, normal.y, -normal.z}));
    } else if (shading.lighting_quality == lighting_level::quick) {
        // The casts drop the fraction, so a point at (7.8, 3.2) takes the gradient of post (7, 3).
        color *= gradient_at(hf, static_cast<int>(at.x), static_cast<int>(at.y));
    }
    color.clamp();

    // A brightness of 1 or more would not darken anything, so the costly shadow test is left out.
    const bool casts_shadows = shading.shadows && shading.shadow_brightness < 1;
    if (casts_shadows && shading.in_shadow({in_scene, to_light})) color *= shading.shadow_brightness;
    return color;
}

}  // namespace

void map_coloring::color_heixels(quorin::dib& bitmap, const pixel_rect& area) const {
    const shown_heixels columns = geometry.columns_in(area, hf.extents());
    const shown_heixels rows = geometry.rows_in(area, hf.extents());
    const pixel_rect land{columns.first_pixel, rows.first_pixel, columns.end_pixel(), rows.end_pixel()};
    fill_around(bitmap, area, land, background);
    if (land.is_empty()) return;

    std::vector<int> distinct = columns.heixels;
    // std::unique drops only neighbouring duplicates, which suffices because equal columns lie
    // side by side.
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    const std::size_t row_start = land.left * pixel_bytes;

    const auto color_strip = [&](const quorin::work_strip& strip) {
        for (int y = strip.rect.top; y <= strip.rect.bottom; ++y) {
            std::uint8_t* pixels = bitmap.row(y) + row_start;
            // A row that shows the same heixels as the one above is copied. The first row of a
            // strip is shaded regardless, since the row above belongs to another strip and may not
            // be filled yet.
            if (y > strip.rect.top && rows.at_pixel(y) == rows.at_pixel(y - 1)) {
                std::memcpy(pixels, bitmap.row(y - 1) + row_start, land.width() * pixel_bytes);
                continue;
            }
            shading.shade_row_bgr(rows.at_pixel(y), distinct, pixels);
            if (distinct.size() < columns.heixels.size()) widen_heixels(pixels, columns.heixels);
        }
    };
    quorin::for_each_row_strip(land.cells(), color_strip, shading.shadows_on() ? shadow_cost : heixel_cost);
}

void map_coloring::color_surface(quorin::dib& bitmap, const pixel_rect& area) const {
    const auto color_row = [&](int y) {
        quorin::corner_normal_cache corners;
        for (int x = area.left; x < area.right; ++x) {
            const auto [point, inside] = geometry.pane_to_grid({x, y});
            bitmap.set_pixel24(x, y, inside ? surface_color(hf, shading, point, corners).to_colorref() : background);
        }
    };
    quorin::for_each_row(area.cells(), nullptr, color_row, shading.shadows_on() ? shadow_cost : surface_cost);
}

}  // namespace mesaform
