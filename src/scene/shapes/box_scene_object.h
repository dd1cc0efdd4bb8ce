// A box around its position. Once any face has been given an image, only the faces that have one are drawn.
#pragma once

#include <array>
#include <memory>

#include "images/textures/texdrape.h"
#include "scene/shapes/scene_object.h"

namespace quorin {

class box_scene_object : public scene_object {
public:
    // In the order -z, -x, +x, +z, +y, -y.
    using face_set = std::array<texdrape, 6>;
    std::unique_ptr<face_set> faces;

    void draw_GL(bool outline) override;
    void draw_on_map(CDrawer& drawer) const override;

    // As if the box were not turned.
    std::optional<FVector> intersect_ray(const fray& ray) const override;
    void replace_bitmap(const bitmap* old, bitmap* replacement) override;

private:
    void draw_faces();
};

}  // namespace quorin
