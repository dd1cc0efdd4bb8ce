// The two ways of giving an area of the map its colours. Both fill all of the area, which must lie on the 24-bit
// bitmap, and both need a shading context whose pass has begun.
#pragma once

#include "foundation/color/color.h"
#include "foundation/drawing/pixel_rect.h"

namespace quorin {
class dib;
class heightfield;
}  // namespace quorin

namespace mesaform {

class hf_shading_context;
class map_geometry;

struct map_coloring {
    const quorin::heightfield& hf;
    const map_geometry& geometry;
    const hf_shading_context& shading;
    quorin::packed_color background;

    // Each pixel shows one heixel, and each heixel that shows is shaded once.
    void color_heixels(quorin::dib& bitmap, const quorin::pixel_rect& area) const;

    // Each pixel shows the surface between the posts.
    void color_surface(quorin::dib& bitmap, const quorin::pixel_rect& area) const;
};

}  // namespace mesaform
