// The scene pane's projection of a camera, worked out without OpenGL: the same matrices that the pane loads before it
// draws, for a picture of any size. Its points are those of the base shape, whose z runs with the rows.
#pragma once

#include "foundation/geometry/projection.h"

namespace quorin {
class camera;
}

namespace mesaform {

class scene_pane;

struct scene_projection {
    quorin::view_transform transform;
    float near_plane = 0;
    float far_plane = 0;
};

// The field of view belongs to the longer side, as on the screen.
scene_projection project_scene(const scene_pane& pane, const quorin::camera& camera, quorin::int_size viewport);

}  // namespace mesaform
