/*
 * Builds the view transform of a camera from its position, orientation and field of view, with the
 * clipping planes that the pane's own drawing uses. The camera is mirrored in z instead of the
 * points, so the shape's points go in unchanged.
 */
#include "views/scene/geometry/scene_projection.h"

#include "scene/camera/camera.h"
#include "views/scene/scene_pane.h"
#include "views/scene/scene_rendering.h"

namespace mesaform {

using namespace quorin;

scene_projection project_scene(const scene_pane& pane, const camera& camera, int_size viewport) {
    const clipping_planes planes = scene_clipping_planes(pane.aspects, pane, camera.position);
    const double aspect = static_cast<double>(viewport.width) / viewport.height;

    // As gl_look_along: the eye in the shape's frame, whose points are projected as they are.
    const DVector eye = camera.position.as<double>();
    // Only the direction to this point counts, not its distance.
    const DVector centre = eye + camera.orientation.forward.as<double>() * 100.0;
    const DVector up = camera.orientation.up.as<double>();
    const auto mirrored = [](const DVector& v) { return DVector{v.x, v.y, -v.z}; };

    scene_projection result{.near_plane = planes.near_plane, .far_plane = planes.far_plane};
    result.transform.modelview = look_at_matrix(mirrored(eye), mirrored(centre), mirrored(up));
    // At 800 by 400 the aspect is 2, so a field of view of 60 is halved to 30 for the height.
    result.transform.projection =
        perspective_matrix(aspect > 1 ? camera.fov / aspect : camera.fov, aspect, planes.near_plane, planes.far_plane);
    result.transform.viewport = {0, 0, viewport.width, viewport.height};
    return result;
}

}  // namespace mesaform
