// Where a line of sight meets the terrain.
//
// Here the grid is centred on the origin, and rows run towards -z: a post stands at (column - (width - 1) / 2,
// elevation, (breadth - 1) / 2 - row). The range must be up to date.
#pragma once

#include <optional>

#include "foundation/geometry/vector.h"
#include "heightfield/heightfield.h"
#include "heightfield/surface/hf_ray_box.h"

namespace quorin {

hf_ray_box get_bounding_box(const heightfield& grid);

// The nearest point where the ray meets the surface, from above or from below.
std::optional<FVector> intersect_ray(const heightfield& grid, const hf_ray_box& bounds, const fray& ray);
std::optional<FVector> cast_ray(const heightfield& grid, const fray& ray);

// For a plane, such as the water's, ten times as wide and as deep as the grid. The point may lie behind the origin.
std::optional<FVector> intersect_level_plane(const heightfield& grid, const fray& ray, float level);

}  // namespace quorin
