// Where a camera must stand to have the whole of a box in its picture.
#pragma once

#include "foundation/geometry/int_rect.h"
#include "foundation/geometry/ray.h"

namespace quorin {
class camera;
}

namespace mesaform {

// Moves the camera back along its forward axis, as far as it must and no farther, until every corner of `box` (in the
// scene's frame) lies in front of it and inside a picture of `picture` pixels, a little way in from its edges. A
// camera that has all of the box in view already stays where it is.
void step_back_to_frame(quorin::camera& eye, const quorin::fbox& box, quorin::int_size picture);

}  // namespace mesaform
