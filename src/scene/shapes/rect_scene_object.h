// A flat rectangle in its own x and y, perhaps with an image. With an image that has alpha it can be a billboard, such
// as a tree that always faces the camera.
#pragma once

#include <array>

#include "images/textures/texdrape.h"
#include "scene/shapes/scene_object.h"

namespace quorin {

class rect_scene_object : public scene_object {
public:
    texdrape image;
    bool billboard = false;

    // After any change of position, orientation or scale. Throws math_error for a singular orientation.
    void update_geometry();

    // Turns it about the vertical.
    void face_point(const FVector& eye);

    bool is_transparent() const;

    void draw_GL(bool outline) override;
    void draw_on_map(CDrawer& drawer) const override { drawer.draw_chain(loop_); }
    std::optional<FVector> intersect_ray(const fray& ray) const override;
    std::optional<FPoint> surface_coords(const FVector& point) const override;
    void replace_bitmap(const bitmap* old, bitmap* replacement) override;
    void adapt_to_heightfield(const heightfield& hf) override;

private:
    FVector normal() const { return cross(loop_[0] - loop_[1], loop_[2] - loop_[1]).normalized_or_up(); }

    std::array<FVector, 5> loop_;  // the corners from the bottom left upwards, and the first again
    CFMatrix inverse_orientation_;
    float ground_shift_ = 0;  // only the drawing is lifted by it
};

}  // namespace quorin
