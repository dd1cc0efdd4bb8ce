// One drawing of a surface, slab by slab: what is out of sight is skipped, and what is far away is sampled coarsely.
// The heightfield and the water each derive from it, and say what a slab's box is and how a patch is drawn.
#pragma once

#include <optional>

#include "foundation/geometry/int_rect.h"
#include "foundation/geometry/ray.h"
#include "views/scene/objects/patch_mesh.h"

namespace quorin {
class heightfield;
class progress_reporter;
}  // namespace quorin

namespace mesaform {

class shaped_surface;
class view;
struct surface_view_aspects;
struct view_aspects;

class slab_drawing {
public:
    virtual ~slab_drawing() = default;

    // Reports its own failures. With a reporter, waiting input ends it early if the surface's aspects allow that.
    void run(quorin::progress_reporter* progress);

protected:
    struct slab {
        quorin::int_point place;  // across and down
        std::size_t index = 0;
        quorin::int_rect posts;  // with the first column and row of its neighbours
    };

    struct patch {
        quorin::int_rect posts;  // the slab's, as far as they are to be drawn
        int step_x = 1;
        int step_z = 1;
        quorin::fbox box;
    };

    // A slab is always drawn when the camera is within `margin` of its box.
    slab_drawing(view& shown, view_aspects& style, const surface_view_aspects& aspects,
                 const std::optional<quorin::FVector>& target, float margin);

    // In the shape's frame. Nothing for a slab that is hidden from wherever the camera looks.
    virtual std::optional<quorin::fbox> slab_box(const slab& which) = 0;

    // OpenGL's frame is that of the shape's model points.
    virtual void draw_patch(const patch& part) = 0;

    // Whether the slab's picture is the same however few of its posts are drawn, so that its corners will do.
    virtual bool is_plain(const slab&) const { return false; }

    void draw_solid_patch(const patch& part, patch_mesh::content arrays, bool flipped,
                          const std::function<void(const patch_mesh::row&)>& fill_row);

    view& view_;
    view_aspects& style_;
    shaped_surface& surface_;
    const quorin::heightfield& hf_;
    const quorin::FVector eye_;
    quorin::int_rect area_;
    std::optional<patch_mesh> mesh_;

private:
    quorin::FVector towards_target(float fraction) const;
    void draw_slabs(quorin::progress_reporter* progress);
    bool is_near(const quorin::fbox& scene_box) const;
    patch choose_steps(const slab& which, const quorin::fbox& box) const;

    const surface_view_aspects& aspects_;
    std::optional<quorin::FVector> target_;
    float margin_;
};

}  // namespace mesaform
