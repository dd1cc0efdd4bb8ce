// A heightfield wrapped onto a base shape: its normals, the boxes around its slabs, and where a line of sight meets it.
//
// The shape's points have z running with the rows, against the scene's. Boxes are kept as the shape gives them;
// mirror_z turns one into a box of the scene.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "foundation/geometry/int_rect.h"
#include "foundation/geometry/ray.h"

namespace quorin {
class heightfield;
class hf_uv_map;
class object_3D;
}  // namespace quorin

namespace mesaform {

inline quorin::FVector mirror_z(const quorin::FVector& point) {
    return {point.x, point.y, -point.z};
}

inline quorin::fbox mirror_z(const quorin::fbox& box) {
    return {{box.min.x, box.min.y, -box.max.z}, {box.max.x, box.max.y, -box.min.z}};
}

class shaped_surface {
public:
    // The shape must have the heightfield's size whenever something is asked.
    shaped_surface(const quorin::heightfield& hf, const quorin::hf_uv_map& shape) : hf_(hf), shape_(&shape) {}

    const quorin::heightfield& hf() const { return hf_; }
    const quorin::hf_uv_map& shape() const { return *shape_; }
    void set_shape(const quorin::hf_uv_map& shape);
    bool is_flat() const;  // the default shape

    // ---- Boxes, row after row of slabs. They are computed when next asked for, so an edit costs nothing here. ----

    void invalidate_slabs(const std::optional<quorin::int_rect>& heixels = std::nullopt);
    std::span<const quorin::fbox> surface_slabs();
    std::span<const quorin::fbox> water_slabs(float water_level);
    std::size_t slab_memory() const;

    quorin::fbox surface_bounds();

    // For the shapes that are not curved, which need no boxes kept.
    quorin::fbox flat_box(const quorin::int_rect& posts, float low, float high) const;

    // ---- Normals, in the shape's frame. Any number of threads may ask at once. ----

    quorin::FVector get_vertex_normal(int column, int row) const;
    quorin::FVector get_normal_at(double x, double z) const;
    // The same, with the posts' normals from `posts`, which gives get_vertex_normal's: for many points between the
    // same few posts.
    quorin::FVector get_normal_at(double x, double z, const std::function<quorin::FVector(int, int)>& posts) const;

    // Of every so many heixels of the area, row after row.
    void fill_vertex_normals(std::span<quorin::FVector> normals, const quorin::int_rect& area, int step_x,
                             int step_z) const;

    // ---- Lines of sight ----

    // The nearest point along the camera's forward axis, in scene coordinates.
    std::optional<quorin::FVector> camera_looks_at_hf(const quorin::object_3D& camera);

private:
    void follow_heightfield_size();
    void compute_surface_slabs(const quorin::int_rect& heixels);
    void compute_water_slabs(float level);
    std::optional<quorin::FVector> look_at_flat_shape(const quorin::object_3D& camera) const;
    std::optional<float> distance_to_slab(const quorin::fray& ray, const quorin::int_rect& posts) const;

    const quorin::heightfield& hf_;
    const quorin::hf_uv_map* shape_;

    quorin::int_size boxed_size_;  // of the heightfield that the boxes are for
    std::vector<quorin::fbox> surface_slabs_;
    quorin::int_rect stale_ = quorin::int_rect::none();
    std::vector<quorin::fbox> water_slabs_;
    std::optional<float> boxed_water_level_;
};

// The first and last column and row of the slabs that hold these heixels.
quorin::int_rect slab_range(const quorin::int_rect& heixels);

// The posts that a slab is drawn with: its own, and the next column and row where there are any.
quorin::int_rect slab_posts(const quorin::heightfield& hf, int across, int down);

}  // namespace mesaform
