/*
 * Turns clicks into zoom steps at a pixel and left drags into a zoom to a rectangle, and offers
 * the stepped magnifications in a list. A drag keeps its outline on the window through
 * show_outline, and the release removes it before the zoom changes the map. The list relies on
 * zoom_of_entry and entry_of_zoom being inverses.
 */
#include "tools/view_tools/zoom_tool.h"

#include <string>
#include <vector>

#include "tools/overlay_draw.h"
#include "tools/tool_settings_panel.h"
#include "ui/cursors.h"
#include "views/map/map_pane.h"

namespace mesaform {
namespace {

// The list of magnifications runs from the smallest step to the largest, and this entry is 100%.
constexpr int actual_size_entry = map_zoom::max_stepped_denominator - 1;
// With denominators up to 4 and numerators up to 8, entry 3 would be 100% and the count 11: three
// below it and seven above.
constexpr int entry_count = actual_size_entry + map_zoom::max_numerator;

constexpr int largest_click = 10;  // in pixels each way; more is a rectangle to zoom to

map_zoom zoom_of_entry(int entry) {
    const int steps = entry - actual_size_entry;
    return steps > 0 ? map_zoom{1 + steps, 1} : map_zoom{1, 1 - steps};
}

// A denominator beyond the stepped ones gives a negative number, which is no entry of the list.
int entry_of_zoom(map_zoom zoom) {
    return actual_size_entry + (zoom.numerator > 1 ? zoom.numerator - 1 : 1 - zoom.denominator);
}

}  // namespace

void zoom_tool::set_cursor(bool, const pointer_position&) {
    set_cursor_resource(cursor_id::zoom);
}

void zoom_tool::build_settings_panel(tool_settings_panel& panel) {
    tool::build_settings_panel(panel);
    std::vector<std::string> entries;
    for (int entry = 0; entry < entry_count; ++entry) {
        entries.push_back(std::to_string(zoom_of_entry(entry).percent()) + "%");
    }
    panel.add_list("View magnification:", entries);
}

void zoom_tool::show_settings(tool_settings_panel& panel) {
    panel.select(0, entry_of_zoom(pane().zoom()));
}

void zoom_tool::settings_text_changed(tool_settings_panel& panel) {
    if (const int entry = panel.selection(0); entry >= 0) pane().set_zoom(zoom_of_entry(entry));
}

bool zoom_tool::on_hover(tool_event& event) {
    set_cursor(false, event.position);
    show_pointer_status(event.position);
    return true;
}

bool zoom_tool::on_left_down(tool_event&) {
    // Only forgotten, not drawn: show_outline would otherwise start this drag by drawing a stale
    // rectangle.
    outline_.reset();
    pane().marquee_paused = true;
    return true;
}

bool zoom_tool::on_left_drag(tool_event& event) {
    tool::on_left_drag(event);
    if (event.position.from_map) {
        const quorin::int_rect box = grid_rect_to_pane(drag_rect(drag_units::clipped_heixels));
        show_outline(quorin::pixel_rect{box.left, box.top, box.right + 1, box.bottom + 1});
    }
    return true;
}

bool zoom_tool::on_left_up(tool_event& event) {
    pane().marquee_paused = false;
    show_outline(std::nullopt);
    const quorin::int_rect dragged = drag_rect(drag_units::pane_pixels);
    // One long side is enough, so 11 by 2 is a rectangle and 10 by 10 a click. Only the click
    // needs the release to be on the map.
    if (dragged.width() > largest_click || dragged.height() > largest_click) {
        pane().zoom_to_rect(dragged);
    } else if (event.position.from_map) {
        pane().zoom_in(pixel_of(event.position), shift_held(event));
    }
    return true;
}

bool zoom_tool::on_right_drag(tool_event& event) {
    return on_hover(event);
}

bool zoom_tool::on_right_up(tool_event& event) {
    if (event.position.from_map) pane().zoom_out(pixel_of(event.position), shift_held(event));
    return true;
}

// Drawing the old rectangle again takes it away, so outline_ must match what is on the window.
void zoom_tool::show_outline(std::optional<quorin::pixel_rect> outline) {
    overlay_draw window(pane());
    if (outline_) window.rectangle(*outline_);
    outline_ = outline;
    if (outline_) window.rectangle(*outline_);
}

}  // namespace mesaform
