// Select Visible and Select Lit: the posts from which there is a clear line to the camera, or to the light.
#include <algorithm>
#include <cmath>
#include <limits>

#include "edits/macros/macro_args.h"
#include "edits/macros/macro_keywords.h"
#include "edits/selection/making/create_selection_edit.h"
#include "edits/selection/making/integrate_selection_dialog.h"
#include "edits/selection/selection_rules.h"
#include "foundation/errors/exceptions.h"
#include "foundation/system/strips.h"
#include "heightfield/surface/hf_ray_box.h"
#include "heightfield/surface/ray_casting.h"
#include "settings/visibility_ray_tolerance.h"
#include "ui/commands/command_table.h"
#include "views/map/map_pane.h"
#include "views/view.h"

namespace mesaform {
namespace {

using quorin::FVector;

// The order must match the words "camera lightsource" in read_macro_args, which are matched to
// these values by position.
enum class sight_source { camera, light };

// A ray starts on the surface, so it meets that at once, give or take the rounding. That must not hide the post.
constexpr float least_tolerance = 0.01f;
constexpr float lift = 0.1f;
constexpr int cost_of_a_ray = 200;

// The map's light is the one that the light tool moves.
FVector position_of(sight_source source, const view& seen_in) {
    return source == sight_source::camera ? seen_in.camera.position.as<float>() : seen_in.map().light_position();
}

// Casts a ray from each post under the mask towards one point. Camera and light are both just such
// a point, so the same test serves both. The point is copied into the edit, so a camera or light
// moved later does not change a replay.
class select_visible_edit : public create_selection_edit {
public:
    explicit select_visible_edit(std::string name = {})
        : create_selection_edit({std::move(name), "", "Selecting pixels"}) {}

    void set_source(const FVector& viewpoint, const std::string& target_name, quorin::selection_mode how) {
        viewpoint_ = viewpoint;
        mode = how;
        description = "Select " + target_name + ", mode = " + mode_name();
    }

    void read_macro_args(quorin::script_args& args, doc_state&) override {
        const auto source = get_enum<sight_source>(args, "from", "camera lightsource", sight_source::camera);
        const auto how = get_simple_blend_mode(args, "style", quorin::selection_mode::replace);
        // A macro is given no view, so the current one supplies the camera or the light; without
        // one the edit cannot go on.
        const view* seen_in = current_view();
        if (!seen_in) throw quorin::general_error("there is no view to take the camera or the light from");

        const bool lit = source == sight_source::light;
        // An edit made by the keyword starts with an empty name, so the title is filled in once
        // the source is known.
        title = lit ? "Select Lit" : "Select Visible";
        set_source(position_of(source, *seen_in), lit ? "lit" : "visible", how);
    }

    // A macro may add to a floating selection, or subtract from it. Then only the ground under its mask counts.
    void perform(doc_state& state) override {
        hf_selection& selection = state.selection;
        const std::uint16_t value = begin_area(selection);
        // The offset leads from mask to heightfield coordinates. With an offset of 30, mask column
        // 0 lies over ground column 30, and set_value below subtracts the 30 again. Parts of the
        // mask beyond the ground are clipped away.
        const quorin::int_point offset = selection.float_offset();
        const quorin::int_rect area =
            selection.extents().translated(offset.x, offset.y).intersected(state.hf.extents());
        // Comes after begin_area, so replace has dropped the old selection even when no ground
        // lies under the mask.
        if (!area.has_cells()) return;

        const quorin::hf_ray_box box = get_bounding_box(state.hf);
        const auto select_in_row = [&](int row) {
            const std::span<const float> posts = state.hf.row(row);
            for (int column = area.left; column <= area.right; ++column) {
                // The box is centred on the origin, and z falls as the rows go down. With a half
                // width of 50, column 0 lies at x = -50 and column 100 at x = 50.
                const FVector post{static_cast<float>(column) - box.half_width(), posts[column],
                                   box.half_breadth() - static_cast<float>(row)};
                // A hidden post keeps its weight, which is 0 after replace.
                if (is_visible(state.hf, box, post)) selection.set_value(column - offset.x, row - offset.y, value);
            }
        };
        quorin::for_each_row(area, progress, select_in_row, cost_of_a_ray);
    }

private:
    // Repeats the ray from a little higher up for as long as it meets the surface it started from.
    // With a tolerance of 0.01 and the viewpoint 500 away, a hit at 0.002 means another try, a hit
    // at 20 hides the post, and one at 600 does not.
    bool is_visible(const quorin::heightfield& ground, const quorin::hf_ray_box& box, FVector start) const {
        for (;;) {
            const float to_viewpoint = (viewpoint_ - start).length();
            // Guards the division below. A post exactly at the viewpoint counts as visible, while
            // a NaN distance fails both tests and counts as hidden.
            if (!(to_viewpoint > 0)) return to_viewpoint == 0;
            const std::optional<FVector> hit = intersect_ray(ground, box, {start, (viewpoint_ - start) / to_viewpoint});
            if (!hit) return true;

            const float to_hit = (*hit - start).length();
            if (to_hit > to_viewpoint) return true;  // ground behind the camera hides nothing
            // Written with a negation so that a NaN distance ends the loop as hidden.
            if (!(to_hit < tolerance_)) return false;
            // Far from 0 the lift can be lost in rounding: 16777216 + 0.1 is still 16777216 as a
            // float. The next larger float then takes over, so the start rises in each turn and
            // the same ray is not cast forever.
            start.y = std::max(start.y + lift, std::nextafter(start.y, std::numeric_limits<float>::infinity()));
        }
    }

    FVector viewpoint_;
    float tolerance_ = std::max(least_tolerance, visibility_ray_tolerance);  // kept, so that a replay gives the same
};

// Asks for the mode before the edit is performed, so cancelling leaves the document unchanged.
void select_seen_from(view& seen_in, sight_source source, const char* title, const char* target_name) {
    auto edit = std::make_unique<select_visible_edit>(title);
    edit->set_source(position_of(source, seen_in), target_name, ask_integrate_mode());
    seen_in.document().perform_edit(std::move(edit));
}

void on_select_visible(view& seen_in) {
    select_seen_from(seen_in, sight_source::camera, "Select Visible Pixels", "visible pixels");
}

void on_select_lit(view& seen_in) {
    select_seen_from(seen_in, sight_source::light, "Select Lit Pixels", "lit pixels");
}

}  // namespace

void add_select_visible_commands(quorin::command_table& table) {
    // These commands take a view and not a document, because the camera and the light are found
    // through it. The check therefore has to go through the view to its document.
    const quorin::command_options options{
        .enabled = [](view& seen_in) { return is_nothing_floating(seen_in.document()); }};
    table.add({
        {"selection.visible", "Select Visible...", "", "Select the pixels that the camera can see", on_select_visible,
         options},
        {"selection.lit", "Select Lit...", "", "Select the pixels that are not in shadow", on_select_lit, options},
    });
    // One keyword covers both commands, as the macro's "from" argument picks the source.
    add_macro_keywords({{"select_visible", maker_of<select_visible_edit>()}});
}

}  // namespace mesaform
