/*
 * Scrolls the map by the pointer's movement during a left drag, then refreshes the cursor and
 * status as a hover does.
 */
#include "tools/view_tools/pan_tool.h"

#include "tools/tool_settings_panel.h"
#include "ui/cursors.h"
#include "views/map/map_pane.h"

namespace mesaform {

void pan_tool::set_cursor(bool, const pointer_position&) {
    set_cursor_resource(cursor_id::size_all);
}

void pan_tool::build_settings_panel(tool_settings_panel& panel) {
    tool::build_settings_panel(panel);
    panel.add_label("Click and drag on the map to pan it.");
}

bool pan_tool::on_hover(tool_event& event) {
    set_cursor(false, event.position);
    show_pointer_status(event.position);
    return true;
}

bool pan_tool::on_left_drag(tool_event& event) {
    // Previous minus current makes the map follow the pointer: from x = 100 to 110 the pane
    // scrolls by -10.
    if (event.position.from_map) pane().scroll_by(pixel_of(previous_pos) - pixel_of(current_pos));
    return on_hover(event);
}

bool pan_tool::on_right_drag(tool_event& event) {
    return on_hover(event);
}

}  // namespace mesaform
