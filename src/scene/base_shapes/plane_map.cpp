/*
 * Scales the grid along its axes, and undoes that for positions looked up in the scene.
 */
#include "scene/base_shapes/plane_map.h"

#include <cmath>

#include "georef/coordsys/heightfield_coordsys.h"

namespace quorin {

void plane_hf_uv_map::set_size(int width, int breadth, const heightfield_coordsys* coordsys) {
    hf_uv_map::set_size(width, breadth, coordsys);
    if (!use_coordsys || !coordsys || !coordsys->has_ground_coordinates()) return;

    const auto aspect =
        static_cast<float>(coordsys->metres_per_pixel(ground_axis::x) / coordsys->metres_per_pixel(ground_axis::z));
    scale = {1, 1, std::isnormal(aspect) ? aspect : 1};
}

DVector plane_hf_uv_map::offset() const {
    // The centre moves with the scale, so the offset is scaled as well: a width of 5 with an X
    // scale of 2 gives -4, not -2.
    const DVector unscaled = hf_uv_map::offset();
    return map(unscaled.x, 0, unscaled.z);
}

std::vector<hf_uv_map::parameter> plane_hf_uv_map::parameters() {
    return {{"sx", "X scale:", &scale.x}, {"sy", "Y scale:", &scale.y}, {"sz", "Z scale:", &scale.z}};
}

std::optional<DVector> plane_hf_uv_map::unmap(const DVector& point) const {
    // A zero scale flattens its axis, and no position can be recovered from that.
    if (scale.x == 0 || scale.y == 0 || scale.z == 0) return std::nullopt;
    return DVector{point.x / scale.x, point.y / scale.y, point.z / scale.z};
}

}  // namespace quorin
