// The surface normals of a heightfield, and the lattice of them that it keeps.
//
// A post stands at (column, elevation * scale, row).
#pragma once

#include <span>

#include "foundation/geometry/int_rect.h"
#include "foundation/geometry/vector.h"
#include "heightfield/heightfield.h"
#include "heightfield/surface/normal_lattice.h"

namespace quorin {

inline normal_method normal_comp_method(const heightfield& grid) {
    return grid.normals().method();
}
inline void set_normal_comp_method(heightfield& grid, normal_method method) {
    grid.normals().set_method(method);
}
inline bool interpolates_normals(const heightfield& grid) {
    return grid.normals().interpolates();
}
inline void set_interpolate_normals(heightfield& grid, bool interpolate) {
    grid.normals().set_interpolates(interpolate);
}

FVector normal_at(const heightfield& grid, int column, int row, float scale = 1);

// Keeps the normals (at scale 1) of every step-th post of `area`, until the next range update.
void build_normals_cache(heightfield& grid, const int_rect& area, int step);
inline void invalidate_normals_cache(heightfield& grid) {
    grid.normals().invalidate();
}

// A triangle of a post and two of its neighbours, given as offsets from it.
struct fan_triangle {
    int_point second;
    int_point third;
};

// For a grid of at least 2 x 2 posts. On its border the method makes no difference.
std::span<const fan_triangle> normal_fan(int_size grid, int_point post, normal_method method);

}  // namespace quorin
