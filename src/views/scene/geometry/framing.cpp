#include "views/scene/geometry/framing.h"

#include <algorithm>
#include <cmath>

#include "foundation/numbers/angles.h"
#include "scene/camera/camera.h"

namespace mesaform {

using namespace quorin;

namespace {

// Of the distance from the middle of the picture to its edge, so that no corner is cut by rounding.
constexpr double inside_the_edge = 0.95;
// A corner that nearly lies in the middle must still be clear of the near clipping plane, which is 0.1 at the least and
// grows with the scene.
constexpr double least_depth = 0.2;
constexpr double least_depth_per_size = 0.01;

}  // namespace

void step_back_to_frame(camera& eye, const fbox& box, int_size picture) {
    if (picture.width <= 0 || picture.height <= 0) picture = {4, 3};
    // As the pane's projection: the field of view belongs to the longer side.
    const double aspect = static_cast<double>(picture.width) / picture.height;
    const double vertical_fov = aspect > 1 ? eye.fov / aspect : eye.fov;
    const double tan_up = std::tan(to_radians(vertical_fov / 2)) * inside_the_edge;
    const double tan_across = tan_up * aspect;

    const DVector forward = eye.orientation.forward.as<double>();
    const DVector up = eye.orientation.up.as<double>();
    const DVector across = cross(forward, up);
    const double closest = least_depth + least_depth_per_size * (box.max - box.min).as<double>().length();

    double back = 0;
    for (const FVector& corner : box.corners()) {
        const DVector to_corner = (corner - eye.position).as<double>();
        const double depth_needed =
            std::max({std::abs(dot(to_corner, across)) / tan_across, std::abs(dot(to_corner, up)) / tan_up, closest});
        back = std::max(back, depth_needed - dot(to_corner, forward));
    }
    if (std::isfinite(back)) eye.position -= eye.orientation.forward * static_cast<float>(back);
}

}  // namespace mesaform
