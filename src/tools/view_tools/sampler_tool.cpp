/*
 * Reads the elevation under the pointer when a button is released and stores it as a user
 * elevation. Drags only update the cursor and status, so the place of the release counts, not that
 * of the press.
 */
#include "tools/view_tools/sampler_tool.h"

#include "tools/tool_settings_panel.h"
#include "ui/cursors.h"
#include "views/main_window_services.h"

namespace mesaform {

void sampler_tool::set_cursor(bool, const pointer_position&) {
    set_cursor_resource(cursor_id::sampler);
}

void sampler_tool::build_settings_panel(tool_settings_panel& panel) {
    tool::build_settings_panel(panel);
    panel.add_label("Click on map to pick an elevation");
}

bool sampler_tool::on_hover(tool_event& event) {
    set_cursor(false, event.position);
    show_pointer_status(event.position);
    return true;
}

bool sampler_tool::on_left_drag(tool_event& event) {
    return on_hover(event);
}

bool sampler_tool::on_right_drag(tool_event& event) {
    return on_hover(event);
}

bool sampler_tool::on_left_up(tool_event& event) {
    // The left button can also set the secondary elevation, when wants_alternate holds for the
    // event's device.
    sample(event.position, wants_alternate(event.device) ? user_elev::secondary : user_elev::primary);
    return true;
}

bool sampler_tool::on_right_up(tool_event& event) {
    sample(event.position, user_elev::secondary);
    return true;
}

void sampler_tool::sample(const pointer_position& position, user_elev which) const {
    // A release outside leaves the stored elevation as it was.
    if (!position.inside) return;
    user_elevations().set_elevation(which, position.heixel_elevation);
    // Follows the store, so that the window shows the new value.
    main_window().show_global_elevations();
}

}  // namespace mesaform
