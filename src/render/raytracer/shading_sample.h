// One sample of the raytracer: the ray, what it hit, and the colour that shading gives it. Shaders see the same fields,
// in the plug-in interface's own record.
#pragma once

#include <cstdint>

#include "foundation/geometry/vector.h"

namespace mesaform {

// Also the index of the object in the scene, of its shaders and of its render masks.
enum class object_kind : std::int32_t { background = 0, sky = 1, heightfield = 2, water = 3 };

inline constexpr int object_kind_count = 4;

struct shading_sample {
    quorin::FVector origin;
    quorin::FVector direction;  // at unit length
    quorin::FVector camera;
    quorin::FVector position;  // of the hit
    quorin::FVector normal;
    quorin::FVector color;            // red, green and blue, nominally from 0 to 1
    quorin::FVector light_direction;  // from the hit towards the light
    quorin::FVector light_position;
    quorin::FVector light_color;  // after shadows, the part that reaches the hit
    object_kind kind = object_kind::background;
    quorin::FVector tint{1, 1, 1};
    float coverage = 0;         // of the object's own colour
    float camera_distance = 0;  // from the camera to the hit; 0 before a primary ray is traced
    float trace_distance = 0;   // along the latest ray
    quorin::FPoint surface_uv;
    quorin::FPoint texture_uv;
    quorin::FPoint pixel;          // where the sample lies in the picture
    bool normal_replaced = false;  // set by a bumpmapper whose normal is absolute
};

}  // namespace mesaform
