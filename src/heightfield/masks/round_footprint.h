// The disc that round brushes and elliptical selections are cut from.
#pragma once

namespace quorin {

// Whether cell (x, y) of a square of `side` cells belongs to the disc. It is symmetric on both axes.
bool in_round_footprint(int side, int x, int y);

}  // namespace quorin
