/*
 * Turns (u, v) into post coordinates and samples the heightfield there.
 */
#include "heightfield/surface/geometry_obtainer.h"

#include "heightfield/heightfield.h"
#include "heightfield/surface/sampling.h"

namespace quorin {

void hf_geometry_obtainer::obtain(FPoint uv, FVector* point, FVector* normal) const {
    // Scaled by the last index, not the count, so 1 lands on the last post: with width 5, 0.25
    // gives 1.
    const float x = static_cast<float>(grid_->width() - 1) * uv.x;
    const float z = static_cast<float>(grid_->breadth() - 1) * uv.y;
    if (point) *point = {x, static_cast<float>(interpolated_elevation(*grid_, x, z)), z};
    if (normal) *normal = interpolated_normal(*grid_, x, z);
}

}  // namespace quorin
