// The view's commands for what lies on the heightfield and how it is lit:
//
//     view.texture  view.water_texture  view.lightsources  view.light_to_camera  file.output_texture
#pragma once

#include <string_view>

#include "ui/commands/command_table.h"

namespace quorin {
class texdrape;
}

namespace mesaform {

class view;

void add_light_commands(quorin::command_table& table);

// Runs the texture's dialog and loads the chosen image. Reports its own errors; redraws and marks the view modified
// when the texture gained or lost its image, or took a new one.
void attach_texture(view& shown, quorin::texdrape& texture, std::string_view kind_name);

// Runs the Lightsource Properties dialog on the view's lights. Cancel after "Apply" puts back what was there.
void edit_lightsources(view& shown);

void move_scene_light_to_camera(view& shown);

}  // namespace mesaform
