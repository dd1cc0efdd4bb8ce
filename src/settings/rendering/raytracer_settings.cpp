/*
 * Exchanges the raytracer's settings with an archive and puts values that are out of range back to
 * their defaults. The check comes last in loading, when all values are in place.
 */
#include "settings/rendering/raytracer_settings.h"

#include <string>

namespace mesaform {
namespace {

// NaN is out of every range.
template <class T>
void keep_between(T& value, T lowest, T highest, T fallback) {
    // A bad value takes the fallback, not the nearest limit: a gamma of 0.05 becomes 1, not 0.1.
    if (!(value >= lowest && value <= highest)) value = fallback;
}

}  // namespace

void raytracer_settings::keep_in_range() {
    const raytracer_settings defaults;
    keep_between(sky_angle, -360.0f, 360.0f, defaults.sky_angle);
    keep_between(sky_texture_percent, 10.0f, 1000.0f, defaults.sky_texture_percent);
    keep_between(max_trace_depth, 0, 32, defaults.max_trace_depth);
    keep_between(orthographic_width, 1.0f, 20000.0f, defaults.orthographic_width);
    keep_between(samples_per_side, 1, 9, defaults.samples_per_side);
    keep_between(gamma, 0.1f, 10.0f, defaults.gamma);
    keep_between(tone_low_percent, 0.0f, 9999.0f, defaults.tone_low_percent);
    keep_between(tone_high_percent, 0.0f, 9999.0f, defaults.tone_high_percent);
    // Equal ends would leave no span between black and white. This follows the range checks
    // because they can make the ends equal: 100 and 20000 first become 100 and 100, then 0 and
    // 100.
    if (tone_low_percent == tone_high_percent) {
        tone_low_percent = defaults.tone_low_percent;
        tone_high_percent = defaults.tone_high_percent;
    }
    keep_between(area_light_size, 0.0f, 1000.0f, defaults.area_light_size);
    keep_between(area_light_grid, 1, 10, defaults.area_light_grid);
}

void raytracer_settings::archive(const quorin::archiver& ar) {
    ar.exchange_enum("txlerp", interpolation, texture_interpolation::bicubic);
    ar.exchange("txaa", samples_per_side);
    ar.exchange("tmlpct", tone_low_percent);
    ar.exchange("tmhpct", tone_high_percent);
    ar.exchange("gamma", gamma);
    // Not limited like the other enums, since any unknown value is valid and means no sky.
    ar.exchange("skyshape", sky);
    ar.exchange("skyrad", sky_radius);
    ar.exchange("skypos", sky_position);
    ar.exchange("skyang", sky_angle);
    ar.exchange("maxtrc", max_trace_depth);
    ar.exchange("skypuvsc", sky_texture_percent);
    ar.exchange_enum("pmode", projection, ray_projection::orthographic);
    ar.exchange("oz", orthographic_width);
    ar.exchange_enum("hfnormcomp", normal_method, quorin::normal_method::eight_triangles);
    ar.exchange_bool("hfnormsmooth", smooth_normals);
    ar.exchange_bool("shadows", shadows);
    ar.exchange("arealightrad", area_light_size);
    ar.exchange("arealightgrid", area_light_grid);
    ar.exchange_object("shaders_", shaders);
    // The names run from mask0_ to mask3_ in the order of rendermask_use, so renumbering that enum
    // would give stored masks another use.
    for (std::size_t i = 0; i < masks.size(); ++i) ar.exchange_object("mask" + std::to_string(i) + '_', masks[i]);
    if (ar.loading()) keep_in_range();
}

}  // namespace mesaform
