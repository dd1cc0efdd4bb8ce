// Render: the scanline renderer, which draws the current view in software, triangle by triangle, row after row of the
// heightfield, and can leave what it found at each pixel in the scene pane's scanline cache for Colorize.
#pragma once

#include <string>

namespace quorin {
class command_table;
}

namespace mesaform {

class scene_pane;
struct scanline_render_settings;

struct scanline_result {
    bool stopped = false;  // by Escape
    double seconds = 0;
    std::string statistics;
};

// The settings' dialog, then the rendering, and the statistics if they are asked for.
void render_scanline(scene_pane& pane);

// The rendering alone, into the pane's picture, in software or with OpenGL as the settings say.
scanline_result render_scanline_picture(scene_pane& pane, scanline_render_settings& settings);

// Render, Colorize and the OpenGL rendering's switch.
void add_scanline_commands(quorin::command_table& table);

}  // namespace mesaform
