// The colour of a heixel or of a point on the surface: the colour map's band for its elevation, under the texture, the
// light, the water, the selection and the shadows.
//
// Set the options, call begin, and ask. Between begin and end, any number of threads may ask at once.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "foundation/color/color.h"
#include "foundation/geometry/int_rect.h"
#include "foundation/geometry/vector.h"
#include "heightfield/surface/hf_ray_box.h"
#include "images/textures/texdrape.h"
#include "settings/styles/view_aspects.h"

namespace quorin {
class dib;
class heightfield;
}  // namespace quorin

namespace mesaform {

class doc_state;
class view;
struct hf_visualization;
struct water_visualization;

struct shading_options {
    bool use_texture = false;
    float texture_opacity = 1;
    quorin::lookup_filter lookup_mode = quorin::lookup_filter::nearest;

    bool tint_under_water = false;
    bool use_water_texture = false;  // instead of the water's colour
    bool use_water_opacity = false;  // else it is opaque
    float water_opacity = 1;
    quorin::_RGBcolor water_color{0, 0, 1};

    bool show_mask = false;
    float unselected_brightness = 0.5f;
    float selected_brightness = 1;

    lighting_level lighting_quality = lighting_level::quick;
    bool light_by_normal = false;  // instead of the quick shade
    quorin::FVector light_position;
    quorin::_RGBcolor light_color{1, 1, 1};

    bool shadows = false;
    float shadow_brightness = 0.5f;
    float shadow_bias = 0;  // nearer hits cast no shadow
};

class hf_shading_context : public shading_options {
public:
    // The shadow bias is that of the preferences, and the texture is used if there is one.
    explicit hf_shading_context(view& shown);
    hf_shading_context(doc_state& state, hf_visualization& land, water_visualization& water);
    ~hf_shading_context() { end(); }
    hf_shading_context(const hf_shading_context&) = delete;
    hf_shading_context& operator=(const hf_shading_context&) = delete;

    void begin();
    void end();

    bool shadows_on() const { return shadows; }

    // The heixels must be on the heightfield.
    quorin::_RGBcolor shade_heixel(int column, int row) const;
    // Those of columns `first` to `end` - 1 of a row, into `colors` by column.
    void shade_heixels(int row, int first, int end, std::span<quorin::_RGBcolor> colors) const;

    // For a point in grid coordinates: the band, the texture, and with a normal the quick lighting.
    quorin::_RGBcolor shade_point(const quorin::FVector& normal, const quorin::FVector& point) const;
    quorin::_RGBcolor shade_point(const quorin::FVector& point) const;

    // Every so many heixels of the area, row after row from its top left one.
    void shade_patch(std::span<quorin::_RGBcolor> colors, const quorin::int_rect& area, int step_x, int step_z) const;

    // These give 24-bit pixels, whose levels are truncated. The area goes to the top left of the bitmap.
    void shade_bgr(quorin::dib& bitmap, const quorin::int_rect& area, int step_x) const;
    void shade_row_bgr(int row, std::span<const int> columns, std::uint8_t* pixels) const;

    bool in_shadow(quorin::fray to_light) const;  // the ray is in scene coordinates

private:
    void prepare_bands();
    void prepare_normals();

    const quorin::_RGBcolor& band_at(float elevation) const;
    quorin::_RGBcolor shade_quickly(int column, int row) const;
    quorin::_RGBcolor under_water(quorin::_RGBcolor color, int column, int row) const;
    quorin::_RGBcolor with_mask(const quorin::_RGBcolor& color, int column, int row) const;

    doc_state& state_;
    quorin::heightfield& hf_;
    hf_visualization& land_;
    water_visualization& water_;

    std::span<const quorin::_RGBcolor> bands_;
    float elevation_base_ = 0;
    float band_scale_ = 0;
    float water_level_ = 0;
    quorin::hf_ray_box ray_bounds_;
    bool quick_path_ = false;
    std::optional<bool> saved_interpolation_;  // while a pass is open
};

}  // namespace mesaform
