// Gives a heightfield true proportions in raw units.
#pragma once

namespace quorin {

class heightfield;
class heightfield_coordsys;

// Afterwards one raw unit is as long as one step between posts, and the lowest real elevation is raw 0. The elevation
// mapping, which `cs` must have, changes with the posts, so every real elevation stays. The listeners hear nothing.
// A raster system throws function_not_supported before anything has changed.
void rescale_raw_to_post_spacing(heightfield& hf, heightfield_coordsys& cs);

}  // namespace quorin
