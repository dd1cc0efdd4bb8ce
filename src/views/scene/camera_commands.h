// The commands that place the camera by the terrain:
//
//     navigate.fit_scene  navigate.return_to_scene  navigate.go_to_marker
//     navigate.straighten_pitch  navigate.straighten_roll  navigate.straighten_both
#pragma once

#include "foundation/geometry/vector.h"

namespace quorin {
class command_table;
}

namespace mesaform {

class view;

void add_camera_commands(quorin::command_table& table);

// Moves the camera along its line of sight until all of the terrain is in view; and back to where it was before that.
void on_fit_scene(view& shown);
void on_return_to_scene(view& shown);

// Keeps the camera's height and bearing, and puts it `distance` heixels from a place on the grid, looking at it.
void approach_grid_point(view& shown, quorin::DPoint place, float distance);

}  // namespace mesaform
