#include "settings/rendering/raytracer_settings.h"

#include <string>

namespace mesaform {

void raytracer_settings::archive(const quorin::archiver& ar) {
    ar.exchange_enum("txlerp", interpolation, texture_interpolation::bicubic);
    ar.exchange("txaa", samples_per_side);
    ar.exchange("tmlpct", tone_low_percent);
    ar.exchange("tmhpct", tone_high_percent);
    ar.exchange("gamma", gamma);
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
    for (std::size_t i = 0; i < masks.size(); ++i) ar.exchange_object("mask" + std::to_string(i) + '_', masks[i]);
}

}  // namespace mesaform
