// The space that a heightfield takes up, as rays see it.
#pragma once

#include "foundation/geometry/ray.h"

namespace quorin {

// Casting only reads it, so one serves any number of rays and threads, until the size or the range changes.
struct hf_ray_box {
    fbox box;

    float half_width() const { return box.max.x; }
    float half_breadth() const { return box.max.z; }
};

}  // namespace quorin
