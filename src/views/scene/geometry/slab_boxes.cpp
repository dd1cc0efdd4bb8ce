// The boxes around the slabs of a shaped surface.
#include <algorithm>
#include <vector>

#include "foundation/system/strips.h"
#include "heightfield/heightfield.h"
#include "scene/base_shapes/hf_uv_map.h"
#include "views/scene/geometry/shaped_surface.h"

namespace mesaform {

using namespace quorin;

namespace {

constexpr int slab_side = slab_ranges::slab_side;
constexpr int slab_cost = 50 * slab_side * slab_side;
// Inside out, so that the first point included sets both corners. A box that nothing was added to
// keeps its min above its max.
constexpr fbox empty_box{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};

void include(fbox& box, const FVector& point) {
    box.min = {std::min(box.min.x, point.x), std::min(box.min.y, point.y), std::min(box.min.z, point.z)};
    box.max = {std::max(box.max.x, point.x), std::max(box.max.y, point.y), std::max(box.max.z, point.z)};
}

// With a level, that stands in for every elevation.
fbox box_around(const shaped_surface& surface, const int_rect& posts, std::optional<float> level) {
    const std::vector<float> level_row(posts.width(), level.value_or(0));
    std::vector<FVector> points(posts.width());
    fbox box = empty_box;
    for (int row = posts.top; row <= posts.bottom; ++row) {
        // The points come without the shape's offset, which is added once to the finished box
        // below.
        surface.shape().map_model_row(posts.left, 1, row, level ? level_row : surface.hf().row(row, posts), points);
        for (const FVector& point : points) include(box, point);
    }
    const FVector offset = surface.shape().offset().as<float>();
    return {box.min + offset, box.max + offset};
}

// Recomputes only the slabs that hold `heixels`. The other boxes keep their values, so they must
// be up to date already or be covered by a later call.
void compute_boxes(const shaped_surface& surface, const int_rect& heixels, std::optional<float> level,
                   std::vector<fbox>& boxes) {
    const int_size counts = surface.hf().slab_counts();
    boxes.resize(counts.cell_count());

    const int_rect slabs = slab_range(heixels);
    const auto compute_row = [&](int down) {
        for (int across = slabs.left; across <= slabs.right; ++across) {
            boxes[static_cast<std::size_t>(down) * counts.width + across] =
                box_around(surface, slab_posts(surface.hf(), across, down), level);
        }
    };
    // Each row writes only its own elements of `boxes`, which has its full size before the rows
    // start.
    for_each_row(slabs, nullptr, compute_row, slab_cost);
}

}  // namespace

// Both ends are included: a heixel at column slab_side belongs to slab 1, the one before it to
// slab 0.
int_rect slab_range(const int_rect& heixels) {
    return {heixels.left / slab_side, heixels.top / slab_side, heixels.right / slab_side, heixels.bottom / slab_side};
}

// The right and bottom are included too, so slab 0 spans posts 0 to slab_side, one more than its
// own, and shares the last with slab 1. At the far border the extents cut this off.
int_rect slab_posts(const heightfield& hf, int across, int down) {
    const int_rect whole{0, 0, slab_side, slab_side};
    return whole.translated(across * slab_side, down * slab_side).intersected(hf.extents());
}

// Only the address is kept, so the shape must outlive its use here.
void shaped_surface::set_shape(const hf_uv_map& shape) {
    shape_ = &shape;
    invalidate_slabs();
}

bool shaped_surface::is_flat() const {
    return shape_->kind() == uv_map_kind::flat;
}

void shaped_surface::invalidate_slabs(const std::optional<int_rect>& heixels) {
    if (heixels) {
        // A slab's first column and row are also the last of its neighbours.
        stale_ = stale_.united(heixels->inflated(1));
    } else {
        // Forgetting the size makes the next follow_heightfield_size() see a change, which marks
        // all surface boxes stale and drops the water level. Invalidating an area leaves the water
        // boxes alone, since they depend on the level and the shape but not on elevations.
        boxed_size_ = {};
    }
}

void shaped_surface::follow_heightfield_size() {
    if (boxed_size_ == hf_.size()) return;
    boxed_size_ = hf_.size();
    stale_ = hf_.extents();
    boxed_water_level_.reset();
}

// The size must be followed first, because a new size replaces the stale area with the whole
// heightfield. The area may reach past the border after being inflated, hence the clipping. The
// span points into the stored boxes, so a later recomputation may change or move what it shows.
std::span<const fbox> shaped_surface::surface_slabs() {
    follow_heightfield_size();
    if (const auto heixels = hf_.clip_to_extents(stale_); heixels && stale_.has_cells()) {
        compute_surface_slabs(*heixels);
    }
    stale_ = int_rect::none();
    return surface_slabs_;
}

std::span<const fbox> shaped_surface::water_slabs(float water_level) {
    follow_heightfield_size();
    // An unset level differs from every number, so the boxes are also computed on first use and
    // after a change of size.
    if (boxed_water_level_ != water_level) compute_water_slabs(water_level);
    return water_slabs_;
}

void shaped_surface::compute_surface_slabs(const int_rect& heixels) {
    compute_boxes(*this, heixels, std::nullopt, surface_slabs_);
}

void shaped_surface::compute_water_slabs(float level) {
    compute_boxes(*this, hf_.extents(), level, water_slabs_);
    boxed_water_level_ = level;
}

std::size_t shaped_surface::slab_memory() const {
    constexpr std::size_t array_bytes = 16;
    return surface_slabs_.size() * sizeof(fbox) + array_bytes;
}

fbox shaped_surface::surface_bounds() {
    if (!shape_->uses_slabs()) return flat_box(hf_.extents(), hf_.current_min(), hf_.current_max());

    fbox bounds = empty_box;
    for (const fbox& box : surface_slabs()) {
        // The two opposite corners of a box are enough to enclose all of it.
        include(bounds, box.min);
        include(bounds, box.max);
    }
    return bounds;
}

fbox shaped_surface::flat_box(const int_rect& posts, float low, float high) const {
    fbox box = empty_box;
    // Two opposite corners suffice for a shape that is not curved, and include() sorts each axis
    // whichever way the shape runs it.
    include(box, shape_->map_scene_point(posts.left, low, posts.top));
    include(box, shape_->map_scene_point(posts.right, high, posts.bottom));
    return box;
}

}  // namespace mesaform
