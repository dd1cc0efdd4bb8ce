// An advanced preference that lasts only while the program runs.
#pragma once

namespace mesaform {

// A ray towards the camera or the light takes a hit that is nearer than this for its own start.
inline float visibility_ray_tolerance = 0;

}  // namespace mesaform
