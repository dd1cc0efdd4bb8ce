// A mesh that an 8-bit image lifts off a stretch of the heightfield's surface.
#pragma once

#include <cstdint>

#include "foundation/memory/tracked_array.h"
#include "images/textures/texdrape.h"
#include "scene/shapes/scene_object.h"

namespace quorin {

class geometry_obtainer;

class hf_scene_object : public scene_object {
public:
    // Both in fractions of the heightfield's width and breadth.
    FPoint origin;
    FPoint extent;

    float vertical_scale = 0.1f;  // the height of level 255, as a fraction of the mesh's diagonal
    texdrape displacement;
    geometry_obtainer* surface = nullptr;  // without one, nothing is drawn

    hf_scene_object() { grounded = true; }

    FPoint far_corner() const { return origin + extent; }

    // Row by row. Empty until the mesh is built, and when the image will not do for one.
    std::span<const FVector> vertices() const { return vertices_.span(); }

    void draw_GL(bool outline) override;
    void draw_on_map(CDrawer& drawer) const override;
    void replace_bitmap(const bitmap* old, bitmap* replacement) override;
    void adapt_to_heightfield(const heightfield&) override { build_mesh(); }

private:
    void build_mesh();
    void lift_vertices(const bitmap& image);

    tracked_array<FVector> vertices_;
    tracked_array<FVector> normals_;
    tracked_array<_RGBcolor> colors_;
    tracked_array<std::uint32_t> strips_;  // a triangle strip for each pair of rows
    std::size_t strip_length_ = 0;
};

}  // namespace quorin
