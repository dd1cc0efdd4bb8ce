// Everything that a document tells the raytracer. The dialog checks the ranges; what a file holds is checked too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "foundation/archive/archivable.h"
#include "foundation/geometry/vector.h"
#include "heightfield/surface/normal_lattice.h"
#include "settings/rendering/active_shaders.h"
#include "settings/rendering/rendermask.h"

namespace mesaform {

enum class sky_shape : std::int32_t { sphere = 0, plane = 1 };  // any other value means no sky
enum class ray_projection : std::int32_t { perspective = 0, orthographic = 1 };
enum class texture_interpolation : std::int32_t { plain = 0, bilinear = 1, bicubic = 2 };
enum class rendermask_use { hf_bumpmapping = 0, water_bumpmapping = 1, hf_coloring = 2, water_coloring = 3 };

// Lengths are in scene units.
struct raytracer_settings : quorin::archivable {
    sky_shape sky = sky_shape::sphere;
    float sky_radius = 1000;
    quorin::FVector sky_position{0, 50, 0};  // y is the sphere's top, or the plane's distance from the camera
    float sky_angle = 0;                     // the plane's tilt towards the view direction, in degrees
    float sky_texture_percent = 100;         // the plane's texture scale is 10 divided by this

    active_shaders shaders;
    std::array<rendermask, 4> masks;
    std::int32_t max_trace_depth = 5;  // of nested shader calls

    ray_projection projection = ray_projection::perspective;
    float orthographic_width = 50;

    quorin::normal_method normal_method = quorin::normal_method::eight_triangles;
    bool smooth_normals = true;

    texture_interpolation interpolation = texture_interpolation::plain;
    std::int32_t samples_per_side = 1;  // of a pixel

    float gamma = 1;
    float tone_low_percent = 0;     // the intensity that becomes black
    float tone_high_percent = 100;  // and white

    bool shadows = false;              // colorizers may ask for them
    float area_light_size = 5;         // the side of its square
    std::int32_t area_light_grid = 2;  // shadow probes along that side

    rendermask& mask(rendermask_use use) { return masks[static_cast<std::size_t>(use)]; }
    const rendermask& mask(rendermask_use use) const { return masks[static_cast<std::size_t>(use)]; }

    // Values outside the dialog's ranges, and tone-map ends that are equal, take their defaults. Loading does this, and
    // so does every render, since a file may hold anything.
    void keep_in_range();

    void archive(const quorin::archiver& ar) override;
};

}  // namespace mesaform
