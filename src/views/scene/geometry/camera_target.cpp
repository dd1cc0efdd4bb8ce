// Where a camera's line of sight meets a shaped surface.
#include <array>
#include <vector>

#include "heightfield/heightfield.h"
#include "heightfield/surface/hf_ray_box.h"
#include "heightfield/surface/ray_casting.h"
#include "scene/base_shapes/hf_uv_map.h"
#include "scene/camera/object_3D.h"
#include "views/scene/geometry/shaped_surface.h"

namespace mesaform {

using namespace quorin;

namespace {

// A sight line that just slips past the edge, or between two triangles, is tried again to either side.
constexpr float retry_degrees = 0.5f;

FVector divided(const FVector& v, const FVector& by) {
    return {v.x / by.x, v.y / by.y, v.z / by.z};
}

// A negative t lies behind the camera. Distances compare only if the rays' directions have the
// same length.
void keep_nearer_hit(std::optional<float>& nearest, const fray& ray, const std::array<FVector, 3>& triangle) {
    const auto hit = ray.intersect_triangle(triangle);
    if (hit && hit->t >= 0 && (!nearest || hit->t < *nearest)) nearest = hit->t;
}

}  // namespace

// Shapes with slabs are searched box by box, and the triangles of a slab are tested only if the
// ray enters its box. Gives nothing without elevations or when the line misses.
std::optional<FVector> shaped_surface::camera_looks_at_hf(const object_3D& camera) {
    if (!hf_.has_elevations()) return std::nullopt;
    if (!shape_->uses_slabs()) return look_at_flat_shape(camera);

    // The boxes have z mirrored against the camera's space, so the ray is mirrored here and the
    // hit is mirrored back at the end.
    const fray ray{mirror_z(camera.position), mirror_z(camera.orientation.forward)};
    const std::span<const fbox> boxes = surface_slabs();
    const int slabs_across = hf_.slab_counts().width;

    std::optional<float> nearest;
    for (int index = 0; index < std::ssize(boxes); ++index) {
        const auto inside = boxes[index].intersect_ray(ray);
        // The boxes come in no order of distance, so the search can't stop at the first hit. With
        // a hit at 40, a box entered at 55 is skipped, but one entered at 35 may still hold a
        // nearer one.
        if (!inside || (nearest && inside->t_near > *nearest)) continue;
        // Boxes run row by row: with 4 slabs across, index 9 is column 1, row 2.
        const auto distance = distance_to_slab(ray, slab_posts(hf_, index % slabs_across, index / slabs_across));
        if (distance && (!nearest || *distance < *nearest)) nearest = distance;
    }
    if (!nearest) return std::nullopt;
    return mirror_z(ray.point_at(*nearest));
}

// The ray is scaled instead of the terrain.
std::optional<FVector> shaped_surface::look_at_flat_shape(const object_3D& camera) const {
    // Mapping (1, 1, 1) yields the scale of each axis. A zero would make the division below
    // meaningless.
    const FVector scale = shape_->map_model_point(1, 1, 1);
    if (scale.x == 0 || scale.y == 0 || scale.z == 0) return std::nullopt;

    const hf_ray_box bounds = get_bounding_box(hf_);
    for (const float degrees : {0.0f, retry_degrees, -retry_degrees}) {
        CFMatrix axes = camera.orientation;
        if (degrees != 0) axes.rotate_about_axis(camera.orientation.up, degrees);
        const fray ray{divided(camera.position, scale), divided(axes.forward, scale).normalized()};
        if (const auto hit = intersect_ray(hf_, bounds, ray)) {
            // The hit is in unscaled units: with a y scale of 2, a hit at height 10 is returned as
            // 20.
            return FVector{hit->x * scale.x, hit->y * scale.y, hit->z * scale.z};
        }
    }
    return std::nullopt;
}

std::optional<float> shaped_surface::distance_to_slab(const fray& ray, const int_rect& posts) const {
    // Moving the ray back by the offset saves moving every vertex. The direction is unchanged, so
    // the distance also holds for the caller's ray.
    const fray model_ray{ray.origin - shape_->offset().as<float>(), ray.direction};
    std::vector<FVector> above(posts.width());
    std::vector<FVector> below(posts.width());
    shape_->map_model_row(posts.left, 1, posts.top, hf_.row(posts.top, posts), below);

    std::optional<float> nearest;
    for (int row = posts.top + 1; row <= posts.bottom; ++row) {
        // The last row becomes the upper one and its old buffer is overwritten, so each row is
        // mapped only once.
        above.swap(below);
        shape_->map_model_row(posts.left, 1, row, hf_.row(row, posts), below);
        for (std::size_t i = 0; i + 1 < below.size(); ++i) {
            // Each cell is split along the diagonal from above[i + 1] to below[i], which both
            // triangles share, so they leave no gap.
            keep_nearer_hit(nearest, model_ray, {above[i], above[i + 1], below[i]});
            keep_nearer_hit(nearest, model_ray, {above[i + 1], below[i], below[i + 1]});
        }
    }
    return nearest;
}

}  // namespace mesaform
