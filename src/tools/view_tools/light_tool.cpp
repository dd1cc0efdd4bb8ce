/*
 * Moves the light of the pane with the left button. The press prepares the heightfield for
 * drawing, each drag sets a passing position, and the release sets the final one. Both go through
 * move_light, which also refreshes the settings label.
 */
#include "tools/view_tools/light_tool.h"

#include "tools/tool_settings_panel.h"
#include "tools/view_tools/position_text.h"
#include "ui/cursors.h"
#include "views/map/map_pane.h"

namespace mesaform {

void light_tool::set_cursor(bool, const pointer_position&) {
    set_cursor_resource(cursor_id::light);
}

void light_tool::build_settings_panel(tool_settings_panel& panel) {
    tool::build_settings_panel(panel);
    panel.add_label({});
}

void light_tool::show_settings(tool_settings_panel& panel) {
    panel.set_label(0, position_text("Light", pane().light_position()));
}

bool light_tool::on_hover(tool_event& event) {
    set_cursor(false, event.position);
    show_pointer_status(event.position);
    return true;
}

bool light_tool::on_left_down(tool_event&) {
    pane().prepare_heightfield_for_drawing();
    return true;
}

bool light_tool::on_left_drag(tool_event& event) {
    set_cursor(true, event.position);
    move_light(event.position, false);
    // The base class handles the drag last, when the light has already moved.
    return tool::on_left_drag(event);
}

bool light_tool::on_left_up(tool_event& event) {
    move_light(event.position, true);
    return true;
}

void light_tool::move_light(const pointer_position& position, bool is_final) {
    // Takes the height from the light's present position, so only x and z follow the pointer.
    pane().set_light_position({position.centred_x, pane().light_position().y, position.centred_z}, is_final);
    refresh_settings();
}

}  // namespace mesaform
