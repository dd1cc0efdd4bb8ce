// The terrain that benchmarks work on.
#pragma once

#include "bench.h"
#include "heightfield/heightfield.h"

namespace mesaform {
class doc;
}

namespace bench {

// Makes `grid` a square of hills between 0 and about 500 that are rough down to the single post, with its range up to
// date. The same size always gives the same terrain.
void make_rough_terrain(quorin::heightfield& grid, int side = grid_side);

// The same for a document, whose journal starts anew.
void give_rough_terrain(mesaform::doc& document);

}  // namespace bench
