// The scanline renderer's settings: one set for the whole run of the program, which Render's dialog opens with and
// takes back only on OK. They are never stored.
#pragma once

#include "images/io/image_io_ref.h"
#include "settings/rendering/rendermask.h"

namespace mesaform {

struct scanline_render_settings {
    bool use_opengl = false;  // let OpenGL draw the same geometry
    bool bumpy_terrain = true;
    unsigned bump_strength = 100;  // percent
    rendermask bump_mask;
    bool rocks = false;
    unsigned rock_strength = 25;  // percent: the chance of a rock in a cell
    rendermask rock_mask;
    bool water_waves = false;
    float shore_depth = 0;  // over which the water blends from the terrain's colour to its own
    bool background = false;
    quorin::image_input_ref background_image;
    bool antialias = false;  // at twice the size, then averaged
    bool report_statistics = false;
    unsigned level_of_detail = 4;  // screen pixels: the smallest rock that is drawn
    bool cache_lighting = true;
    bool defer_lighting = false;  // geometry only; the cache is coloured afterwards

    float bump_factor() const { return static_cast<float>(bump_strength) * 0.01f; }
    float rock_factor() const { return static_cast<float>(rock_strength) * 0.01f; }
};

scanline_render_settings& scanline_settings();

}  // namespace mesaform
