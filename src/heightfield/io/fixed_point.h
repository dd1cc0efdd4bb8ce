// The 16.16 fixed-point numbers of older files.
#pragma once

namespace quorin {

class heightfield;

// For posts that were filled with the bits of 16.16 fixed-point numbers.
void fixed_to_float(heightfield& grid);

}  // namespace quorin
