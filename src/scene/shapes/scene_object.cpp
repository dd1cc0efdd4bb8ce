/*
 * Turns a list of points into pen moves over x and z, and places local points in the scene by
 * scale, orientation, then position.
 */
#include "scene/shapes/scene_object.h"

namespace quorin {

void CDrawer::draw_chain(std::span<const FVector> points) {
    if (points.empty()) return;
    move_to(points[0].x, points[0].z);
    for (const FVector& point : points.subspan(1)) draw_line(point.x, point.z);
}

FVector scene_object::to_scene(const FVector& local) const {
    return position + orientation.transform({local.x * scale.x, local.y * scale.y, local.z * scale.z});
}

}  // namespace quorin
