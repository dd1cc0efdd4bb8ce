// The view's commands for redrawing, the render area, reference shapes, the window's report and the camera:
//
//     view.refresh  view.set_render_area  view.colormap  view.shapes.attach  view.shapes.detach  window.properties
//     navigate.move_to_ground  navigate.set_viewpoint.1 to .4  navigate.go_to_viewpoint.1 to .4
#pragma once

#include "ui/commands/command_table.h"

namespace mesaform {

void add_display_commands(quorin::command_table& table);

}  // namespace mesaform
