/*
 * Moves and aims a view's camera from pointer events on the map. A left press decides whether the
 * camera holds a target, each left drag moves the camera and turns it back to that target, and the
 * release applies the last position before all the panes are redrawn. Right drags only turn the
 * camera. Both kinds of drag go through show_moved_camera, which brings the scene up to date.
 */
#include "tools/view_tools/camera_tool.h"

#include <QScopedValueRollback>

#include "tools/tool_settings_panel.h"
#include "tools/view_tools/position_text.h"
#include "ui/cursors.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace mesaform {
namespace {

// Takes the elevation only when the pointer is inside; elsewhere the height is 0.
quorin::FVector scene_point(const pointer_position& position) {
    return {position.centred_x, position.inside ? static_cast<float>(position.elevation) : 0, position.centred_z};
}

}  // namespace

void camera_tool::set_cursor(bool, const pointer_position&) {
    set_cursor_resource(cursor_id::camera_move);
}

void camera_tool::build_settings_panel(tool_settings_panel& panel) {
    tool::build_settings_panel(panel);
    panel.add_label({});
}

void camera_tool::show_settings(tool_settings_panel& panel) {
    panel.set_label(0, position_text("Camera", attached_view()->camera.position));
}

bool camera_tool::on_hover(tool_event& event) {
    set_cursor(false, event.position);
    show_pointer_status(event.position);
    return true;
}

bool camera_tool::on_left_down(tool_event& event) {
    // A press without Ctrl clears the target, so one from an earlier drag can't turn the camera.
    aim_target_ = control_held(event) ? std::optional(scene_point(event.position)) : std::nullopt;
    return true;
}

bool camera_tool::on_left_drag(tool_event& event) {
    set_cursor(true, event.position);
    quorin::camera& camera = attached_view()->camera;
    // The height is left alone. The move comes before look_at, because the direction depends on
    // where the camera stands.
    camera.position.x = event.position.centred_x;
    camera.position.z = event.position.centred_z;
    if (aim_target_) camera.look_at(*aim_target_);
    show_moved_camera();
    refresh_settings();
    return true;
}

bool camera_tool::on_left_up(tool_event& event) {
    on_left_drag(event);
    attached_view()->redraw_panes();
    return true;
}

bool camera_tool::on_right_drag(tool_event& event) {
    set_cursor_resource(cursor_id::camera_aim);
    // The position stays as it was, so the settings label needs no refresh here.
    attached_view()->camera.look_at(scene_point(event.position));
    show_moved_camera();
    return true;
}

bool camera_tool::on_right_up(tool_event&) {
    attached_view()->redraw_panes();
    return true;
}

void camera_tool::show_moved_camera() {
    scene_pane& scene = attached_view()->scene();
    // The flag holds during the update and goes back to its earlier value on leaving, even by an
    // exception.
    const QScopedValueRollback in_flight(scene.navigating, true);
    scene.update_camera({.record = true});
}

}  // namespace mesaform
