/*
 * Works out the colour of heixels and surface points, starting from the elevation's band and
 * laying texture, light, water tint, selection mask and shadow over it. begin derives from the
 * options what a pass needs: the bands and their scale, the water level, the ray bounds, the
 * texture lookups and the normal method. The shading methods are const and read that state, so
 * begin has to come first. shade_patch and the 24-bit methods choose between a short quick path
 * and the full shade_heixel. end closes the lookups and puts back the heightfield's normal
 * interpolation.
 */
#include "views/shading/hf_shading_context.h"

#include <algorithm>
#include <vector>

#include "document/doc.h"
#include "foundation/drawing/dib.h"
#include "foundation/system/strips.h"
#include "heightfield/surface/normals.h"
#include "heightfield/surface/ray_casting.h"
#include "heightfield/surface/sampling.h"
#include "settings/prefs.h"
#include "views/shading/visualization.h"
#include "views/view.h"

namespace mesaform {
namespace {

using quorin::_RGBcolor;
using quorin::FVector;

// Roughly, in additions, for sharing the work between the cores.
constexpr int heixel_cost = 20;

_RGBcolor at_most_white(const _RGBcolor& color) {
    return {std::min(color.r, 1.0f), std::min(color.g, 1.0f), std::min(color.b, 1.0f)};
}

// NaN gives 0.
int truncated_within(float value, float highest) {
    // std::max returns its first argument when the comparison fails, so 0 has to come first to
    // catch NaN. The clamp precedes the cast because converting a float outside the range of int
    // is undefined.
    return static_cast<int>(std::min(std::max(0.0f, value), highest));
}

void put_bgr(const _RGBcolor& color, std::uint8_t* pixel) {
    pixel[0] = static_cast<std::uint8_t>(truncated_within(color.b * 255, 255));
    pixel[1] = static_cast<std::uint8_t>(truncated_within(color.g * 255, 255));
    pixel[2] = static_cast<std::uint8_t>(truncated_within(color.r * 255, 255));
}

void blend_texture(_RGBcolor& color, const quorin::texdrape& texture, float x, float z, float opacity) {
    // Where the texture yields no texel, the colour stays as it was.
    if (const auto texel = texture.sample(x, z)) color.lerp(texel->color, texel->alpha * opacity);
}

}  // namespace

hf_shading_context::hf_shading_context(view& shown)
    : hf_shading_context(shown.document(), shown.hf_vis, shown.water_vis) {}

// Keeps references only, so the document and both visualizations must outlive the context, whose
// destructor still calls end.
hf_shading_context::hf_shading_context(doc_state& state, hf_visualization& land, water_visualization& water)
    : state_(state), hf_(state.hf), land_(land), water_(water) {
    use_texture = land.texture.image() != nullptr;
    shadow_bias = preferences().shadow_bias;
}

void hf_shading_context::begin() {
    // Closes a pass that is still open. Otherwise prepare_normals would save that pass's
    // interpolation as if it were the heightfield's own.
    end();
    prepare_bands();
    water_level_ = state_.water_level();
    ray_bounds_ = get_bounding_box(hf_);
    // The mask is read by heixel, so a selection of another size cannot be used. This comes before
    // the quick path is chosen, which a dropped mask no longer rules out.
    if (state_.selection.size() != hf_.size()) show_mask = false;
    if (!use_water_opacity) water_opacity = 1;
    quick_path_ =
        !show_mask && !shadows && !tint_under_water && !use_texture && lighting_quality == lighting_level::quick;

    if (use_texture) land_.texture.begin_lookup(hf_.width(), hf_.breadth(), lookup_mode);
    if (use_water_texture) water_.texture.begin_lookup(hf_.width(), hf_.breadth(), lookup_mode);
    prepare_normals();
}

void hf_shading_context::end() {
    // The saved value doubles as the mark of an open pass, so a second end does nothing.
    if (!saved_interpolation_) return;
    set_interpolate_normals(hf_, *saved_interpolation_);
    saved_interpolation_.reset();
    if (use_texture) land_.texture.end_lookup();
    if (use_water_texture) water_.texture.end_lookup();
}

void hf_shading_context::prepare_bands() {
    const quorin::elevation_coordsys* mapping = state_.elevation_mapping();
    if (land_.colormap.has_real_units() && mapping) {
        const double to_metres = mapping->units().factor;
        // The colour map holds real units here, so the lowest and highest elevations go to it in
        // metres.
        land_.make_usable(mapping->to_real(hf_.current_min()) * to_metres,
                          mapping->to_real(hf_.current_max()) * to_metres);
        bands_ = land_.colormap.float_table();
    } else {
        bands_ = land_.color_table();
    }

    const float range = hf_.current_max() - hf_.current_min();
    elevation_base_ = hf_.current_min();
    // With 5 bands over elevations 0 to 8 the scale is 0.5: elevation 5 gives 2.5, hence band 2,
    // and only 8 reaches band 4. Flat ground divides by 1 instead of 0 and gets band 0.
    band_scale_ = static_cast<float>(bands_.size() - 1) / (range == 0 ? 1 : range);
}

void hf_shading_context::prepare_normals() {
    using enum quorin::normal_method;
    // Saved at every lighting level, since end relies on it. The levels none and quick leave the
    // normal method alone.
    saved_interpolation_ = interpolates_normals(hf_);
    if (lighting_quality == lighting_level::good) set_normal_comp_method(hf_, one_triangle);
    if (lighting_quality == lighting_level::better) set_normal_comp_method(hf_, four_triangles);
    if (lighting_quality == lighting_level::best) {
        set_normal_comp_method(hf_, eight_triangles);
        set_interpolate_normals(hf_, true);
    }
}

// In the middle of a brush stroke, elevations lie on both sides of the range that the heightfield remembers.
const _RGBcolor& hf_shading_context::band_at(float elevation) const {
    return bands_[truncated_within((elevation - elevation_base_) * band_scale_, static_cast<float>(bands_.size() - 1))];
}

_RGBcolor hf_shading_context::shade_quickly(int column, int row) const {
    return band_at(hf_.elevation(column, row)) * gradient_at(hf_, column, row);
}

_RGBcolor hf_shading_context::shade_heixel(int column, int row) const {
    const float elevation = hf_.elevation(column, row);
    // A brightness of 1 would leave the colour unchanged, so no ray is cast for it.
    const bool shadowing = shadows && shadow_brightness < 1;
    quorin::fray to_light;
    if (shadowing || light_by_normal) {
        // Scene coordinates have their origin at the centre of the grid, and z runs against the
        // rows: on a 5 by 5 heightfield, column 0 of row 0 lies at x -2, z 2.
        to_light.origin = {column - (hf_.width() - 1) * 0.5f, elevation, (hf_.breadth() - 1) * 0.5f - row};
        to_light.direction = (light_position - to_light.origin).normalized_or_up();
    }

    _RGBcolor color = band_at(elevation);
    if (use_texture) blend_texture(color, land_.texture, column, row, texture_opacity);
    if (light_by_normal) {
        FVector normal = normal_at(hf_, column, row);
        // The normal comes in grid coordinates, so its z is turned round to match the direction to
        // the light.
        normal.z = -normal.z;
        color = at_most_white(color * (light_color * std::max(dot(normal, to_light.direction), 0.0f)));
    } else if (lighting_quality == lighting_level::quick) {
        color *= gradient_at(hf_, column, row);
    }
    // The tint follows the light, so the water's colour is not shaded by the slope beneath it. The
    // shadow comes last and darkens the water too.
    if (tint_under_water && elevation < water_level_) color = under_water(color, column, row);
    if (show_mask) color = with_mask(color, column, row);
    if (shadowing && in_shadow(to_light)) color *= shadow_brightness;
    return color;
}

// Without texture, light, tint, mask or shadow a heixel's colour is its band's, which a loop without calls looks up.
void hf_shading_context::shade_heixels(int row, int first, int end, std::span<_RGBcolor> colors) const {
    // These terms mirror the steps of shade_heixel. A layer added there needs its term here, or
    // this loop would leave it out.
    const bool band_alone = !use_texture && !light_by_normal && lighting_quality != lighting_level::quick &&
                            !tint_under_water && !show_mask && !(shadows && shadow_brightness < 1);
    if (!band_alone) {
        for (int column = first; column < end; ++column)
            colors[static_cast<std::size_t>(column)] = shade_heixel(column, row);
        return;
    }
    const std::span<const float> elevations = hf_.row(row);
    for (int column = first; column < end; ++column) {
        const auto i = static_cast<std::size_t>(column);
        colors[i] = band_at(elevations[i]);
    }
}

_RGBcolor hf_shading_context::under_water(_RGBcolor color, int column, int row) const {
    if (use_water_texture) {
        blend_texture(color, water_.texture, column, row, water_opacity);
    } else {
        color.lerp(water_color, water_opacity);
    }
    return color;
}

_RGBcolor hf_shading_context::with_mask(const _RGBcolor& color, int column, int row) const {
    _RGBcolor masked = color * unselected_brightness;
    // With brightnesses 0.5 and 1, a selection value of 13107 is a fifth of 65535 and gives 0.6.
    masked.lerp(color * selected_brightness, state_.selection.get_value(column, row) / 65535.0f);
    return at_most_white(masked);
}

// A ray that meets the ground close to its own start is tried again from a little higher.
bool hf_shading_context::in_shadow(quorin::fray to_light) const {
    constexpr float lift = 0.1f;
    while (const std::optional<FVector> hit = intersect_ray(hf_, ray_bounds_, to_light)) {
        if ((*hit - to_light.origin).length() >= shadow_bias) return true;
        const float lifted = to_light.origin.y + lift;
        // Once the height is so large that adding the lift rounds back to the same float, as from
        // 2097152 on, the ray cannot rise further. Without this test the loop would not end.
        if (!(lifted > to_light.origin.y)) break;
        to_light.origin.y = lifted;
    }
    return false;
}

_RGBcolor hf_shading_context::shade_point(const FVector& point) const {
    _RGBcolor color = band_at(point.y);
    if (use_texture) blend_texture(color, land_.texture, point.x, point.z, texture_opacity);
    return color;
}

_RGBcolor hf_shading_context::shade_point(const FVector& normal, const FVector& point) const {
    if (lighting_quality != lighting_level::quick) return shade_point(point);
    // The clamp keeps the factor below within 0 and 1: a surface facing the light gets 1, one
    // edge-on 0.5, and one turned away 0.
    const float facing_away = std::clamp(dot((point - light_position).normalized_or_up(), normal), -1.0f, 1.0f);
    return shade_point(point) * (1 - (facing_away + 1) / 2);
}

void hf_shading_context::shade_patch(std::span<_RGBcolor> colors, const quorin::int_rect& area, int step_x,
                                     int step_z) const {
    auto color = colors.begin();
    // Both bounds are inclusive and the steps must be positive. Columns 0 to 10 at step 4 give 0,
    // 4 and 8, and `colors` needs room for them all.
    for (int row = area.top; row <= area.bottom; row += step_z) {
        for (int column = area.left; column <= area.right; column += step_x) {
            *color++ = quick_path_ ? shade_quickly(column, row) : shade_heixel(column, row);
        }
    }
}

void hf_shading_context::shade_row_bgr(int row, std::span<const int> columns, std::uint8_t* pixels) const {
    for (std::size_t i = 0; i < columns.size(); ++i, pixels += 3) {
        // A column repeated next to itself, as in an enlarged picture, is shaded once and then
        // copied.
        if (i > 0 && columns[i] == columns[i - 1]) {
            std::copy_n(pixels - 3, 3, pixels);
        } else {
            put_bgr(quick_path_ ? shade_quickly(columns[i], row) : shade_heixel(columns[i], row), pixels);
        }
    }
}

void hf_shading_context::shade_bgr(quorin::dib& bitmap, const quorin::int_rect& area, int step_x) const {
    std::vector<int> columns;
    // Only columns are skipped; each row of the area is shaded. The list is built once and merely
    // read by the rows, which may run on several cores.
    for (int column = area.left; column <= area.right; column += step_x) columns.push_back(column);
    quorin::for_each_row(
        area, nullptr, [&](int row) { shade_row_bgr(row, columns, bitmap.picture_row(row - area.top)); }, heixel_cost);
}

}  // namespace mesaform
