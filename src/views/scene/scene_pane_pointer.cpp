// The scene pane's side of the pointer input: with a tool, pixels become places on the heightfield; without one, a drag
// spins the camera.
#include <algorithm>

#include "document/doc.h"
#include "foundation/errors/exceptions.h"
#include "foundation/numbers/to_int.h"
#include "heightfield/surface/ray_casting.h"
#include "heightfield/surface/sampling.h"
#include "ui/status/status_text.h"
#include "views/input/pointer_tool.h"
#include "views/main_window_services.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace mesaform {

using namespace quorin;

// The ray comes from the view's camera. Given a plane, it is met with that level, whatever the
// ground does there; otherwise it is cast at the surface. The result is empty if nothing is hit or
// there is no picture.
std::optional<FVector> scene_pane::pick(int_point pixel, std::optional<float> plane) {
    if (!has_picture()) return std::nullopt;
    const fray ray = picking_projection().pixel_ray(pixel.x, pixel.y);
    return plane ? intersect_level_plane(document().hf, ray, *plane) : cast_ray(document().hf, ray);
}

// A drag stays on the level where it began, so that the ground that a brush moves does not move the brush.
void scene_pane::fill_event(int_point point, const pointer_tool* tool, MSF_TOOL_EVENT_CODE kind,
                            pointer_position& position) {
    const bool on_surface = kind == MSF_TOOL_HOVER || kind == MSF_TOOL_LEFT_DOWN || kind == MSF_TOOL_RIGHT_DOWN ||
                            (tool && tool->id() == tool_id::water);
    position.from_map = false;
    position.pane_x = point.x;
    position.pane_y = point.y;

    const auto picked = pick(point, on_surface ? std::nullopt : std::optional(last_pick_elevation_));
    // By now only from_map and the pane's pixel have been filled in, so a caller that catches this
    // must not use the other fields.
    if (!picked) throw range_error();
    // The level for the drag events that follow. If a press hits the ground at 50 and the brush
    // raises it to 60, the drag is still measured on the plane at 50.
    if (on_surface) last_pick_elevation_ = picked->y;

    const heightfield& hf = document().hf;
    const FVector on_grid = owner().scene_to_grid(*picked);
    position.column = round_to_int(on_grid.x);
    position.row = round_to_int(on_grid.z);
    position.grid_x = on_grid.x;
    position.grid_z = on_grid.z;
    position.centred_x = picked->x;
    position.centred_z = picked->z;
    position.inside = hf.extents().contains(position.column, position.row);
    // Outside the heightfield the grid and scene coordinates are set, but both elevations keep
    // their former values. They may be read only when `inside` is true.
    if (!position.inside) return;

    position.heixel_elevation = hf.elevation(position.column, position.row);
    // Rounding lets a place slightly off the grid count as inside: with a width of 100, a grid_x
    // of 99.4 gives column 99. The clamp brings it back to 99 before the elevations are
    // interpolated.
    position.elevation = on_surface ? picked->y
                                    : interpolated_elevation(hf, std::clamp<double>(on_grid.x, 0, hf.width() - 1),
                                                             std::clamp<double>(on_grid.z, 0, hf.breadth() - 1));
}

bool scene_pane::accepts_tool(const pointer_tool& tool) const {
    using enum tool_id;
    constexpr tool_id map_only[] = {camera, zoom, pan, select_polygon, texture_wand, marker, texture_placer};
    // On a base shape that is not flat, every tool is refused.
    return geometry_.is_flat() && std::ranges::count(map_only, tool.id()) == 0;
}

// A null result stands for no tool, and with no tool before_down starts a spin. A drag with an
// unsuitable tool thus turns the camera.
pointer_tool* scene_pane::tool_for_button(pointer_button&) {
    pointer_tool* tool = tools().current_tool();
    if (!tool || flight_redraw_pending_) return nullptr;
    return document().may_use_tool(tool->usable_while_floating()) && accepts_tool(*tool) ? tool : nullptr;
}

// The second click of a double click is a press like the first.
void scene_pane::on_button_down(pointer_button button, int_point point, bool) {
    if (button == pointer_button::middle) return;
    // Must precede the base class's handling, because tool_for_button offers no tool while the
    // flag is set. It also cancels the full rendering that OnIdle still had to ask for.
    flight_redraw_pending_ = false;
    heightfield_display::on_button_down(button, point, false);
}

void scene_pane::before_down(pointer_tool* tool, int_point point) {
    if (tool) return;
    // navigating stays set across events, so no scope can restore it: update_camera draws each
    // step in the flight style until after_up clears it.
    spinning_ = navigating = true;
    set_status_text("Move mouse to spin the heightfield");
    spin_controller_.begin(owner().camera, point);
}

void scene_pane::after_drag(pointer_tool* tool, int_point point) {
    if (tool || !spinning_) return;
    spin_controller_.drag(point);
    update_camera();
}

void scene_pane::before_up(pointer_tool* tool, int_point) {
    // after_up lifts this again, so the two must come as a pair; otherwise redraw() would go on
    // doing nothing.
    if (tool) suppress_redraw_ = aspects.objects.shown.brush_reticle;
}

void scene_pane::after_up(pointer_tool* tool, int_point point) {
    if (tool) {
        suppress_redraw_ = false;
        document().update_brush_limit_mask();
    } else if (spinning_) {
        spin_controller_.end(point);
        // Cleared before the listeners are told, so that a direct rendering they cause no longer
        // uses the flight style.
        spinning_ = navigating = false;
        notify(scene_pane_event::camera_moved, this);
        if (tools().is_current(tool_id::camera)) main_window().refresh_tool_ui();  // the camera's new place
        owner().redraw_panes();
    }
}

}  // namespace mesaform
