/*
 * Walks the slabs of a surface within the area to be drawn, leaves out those out of sight, and
 * picks a sampling step for the others. `run` sets up the mesh and the OpenGL frame before
 * `draw_slabs` asks the derived class for boxes and hands it patches; `draw_solid_patch` then
 * fills and draws the one shared mesh. Boxes come in the shape's frame, but eye, target and view
 * volume are in the scene's, so boxes are mirrored in z before they are compared.
 */
#include "views/scene/objects/slab_drawing.h"

#include <algorithm>

#include "foundation/errors/catch_ladder.h"
#include "foundation/numbers/to_int.h"
#include "foundation/progress_reporter.h"
#include "heightfield/heightfield.h"
#include "platform/input/input_gate.h"
#include "views/scene/geometry/view_volume.h"
#include "views/scene/objects/gl_drawing.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace mesaform {

using namespace quorin;

slab_drawing::slab_drawing(view& shown, view_aspects& style, const surface_view_aspects& aspects,
                           const std::optional<FVector>& target, float margin)
    : view_(shown),
      style_(style),
      surface_(shown.scene().geometry()),
      hf_(surface_.hf()),
      eye_(style.objects.camera.position),
      aspects_(aspects),
      target_(target),
      margin_(margin) {
    const FVector focus = shown.scene_to_grid(towards_target(style.objects.hf.subsectctr));
    area_ = draw_rect(style.objects.hf, hf_.extents(), {round_to_int(focus.x), round_to_int(focus.z)});
}

FVector slab_drawing::towards_target(float fraction) const {
    return target_ ? eye_ + (*target_ - eye_) * fraction : eye_;
}

void slab_drawing::run(progress_reporter* progress) {
    if (!area_.has_cells()) return;

    style_.general.surface_ready = false;
    mesh_.emplace();
    style_.general.surface_ready = true;

    run_guarded([&] {
        const gl_drawing_scope scope(GL_LIGHTING_BIT | GL_POLYGON_BIT);
        glScalef(1, 1, -1);
        surface_.shape().apply_gl_offset();
        // OpenGL moves a light by the modelview in force when it is placed, so this comes after
        // the mirroring and the offset, in the frame the vertices use.
        if (style_.gl_lighting) gl_place_light(view_.scene_to_grid(style_.objects.light_position));
        draw_slabs(progress);
    });
}

void slab_drawing::draw_slabs(progress_reporter* progress) {
    const view_volume volume(style_.modelview, style_.projection);
    const int_rect slabs = slab_range(area_);
    int done = 0;
    for (int down = slabs.top; down <= slabs.bottom; ++down) {
        for (int across = slabs.left; across <= slabs.right; ++across) {
            ++done;
            const std::size_t index = static_cast<std::size_t>(down) * hf_.slab_counts().width + across;
            const slab which{{across, down}, index, slab_posts(hf_, across, down)};
            if (!which.posts.intersected(area_).is_non_empty()) continue;

            const auto box = slab_box(which);
            if (!box || !(is_near(mirror_z(*box)) || volume.may_show(mirror_z(*box)))) continue;
            draw_patch(choose_steps(which, *box));

            // Looked at only after a patch is drawn, so waiting input cannot stop a run before its
            // first visible slab.
            if (progress && aspects_.interruptible && input_pending()) {
                style_.cut_short = true;
                return;
            }
            report_progress(progress, static_cast<float>(done) / static_cast<float>(slabs.cell_count()));
        }
    }
}

bool slab_drawing::is_near(const fbox& scene_box) const {
    // Positive where the eye lies outside the box on that side. For a box from 0 to 10 in x and an
    // eye at 14, above.x is 4. The largest gap counts, so the margin is a box, not a sphere.
    const FVector below = scene_box.min - eye_;
    const FVector above = eye_ - scene_box.max;
    return std::max({below.x, below.y, below.z, above.x, above.y, above.z}) <= margin_;
}

slab_drawing::patch slab_drawing::choose_steps(const slab& which, const fbox& box) const {
    patch part{which.posts.intersected(area_), std::max(aspects_.stepx, 1), std::max(aspects_.stepz, 1), box};
    // The cost of a plain slab, such as any of a New document's, is that of the few pixels it covers, not its posts.
    if (is_plain(which)) part.step_x = part.step_z = slab_ranges::slab_side;
    if (!aspects_.alod) return part;

    // The whole slab counts here, not the part within `area_`, so cutting a slab off does not
    // change its detail. Posts 0 to 31 give 16 as the middle.
    const int_rect own = hf_.slab_rect(which.place.x, which.place.y);
    const int_point middle{(own.left + own.right + 1) / 2, (own.top + own.bottom + 1) / 2};
    const FVector centre = surface_.shape().uses_slabs() ? (box.min + box.max) / 2.0f
                                                         : surface_.shape().map_scene_point(middle.x, 0, middle.y);
    const float distance = (towards_target(aspects_.adsctr) - mirror_z(centre)).length();
    part.step_x = steps_by_distance(part.step_x, distance);
    part.step_z = steps_by_distance(part.step_z, distance);
    return part;
}

void slab_drawing::draw_solid_patch(const patch& part, patch_mesh::content arrays, bool flipped,
                                    const std::function<void(const patch_mesh::row&)>& fill_row) {
    for (const sample_run& rows : cover_with_runs(part.posts.top, part.posts.bottom, part.step_z)) {
        for (const sample_run& columns : cover_with_runs(part.posts.left, part.posts.right, part.step_x)) {
            // The mesh can be filled again as soon as it is drawn, since glDrawElements has read
            // the arrays by the time it returns.
            mesh_->fill(columns, rows, fill_row);
            mesh_->draw_triangles(arrays, flipped);
        }
    }
}

}  // namespace mesaform
