// A patch of the heightfield as lines or points.
#pragma once

#include "foundation/geometry/int_rect.h"

namespace mesaform {

class patch_mesh;
struct view_aspects;

// The mesh has `size` vertices, and colours unless the style's lines have one of their own. Lines run through the first
// `own` columns and rows only: a further one belongs to the neighbouring patch, and is there so that the two join.
void draw_wireframe(const patch_mesh& mesh, quorin::int_size size, quorin::int_size own, const view_aspects& style);

}  // namespace mesaform
