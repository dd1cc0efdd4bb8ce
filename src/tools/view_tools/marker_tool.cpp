/*
 * Turns presses, drags and releases on the map into marker edits. The press records what was hit
 * and performs the click edit at once; the drag only draws, either ghosts of the selected markers
 * or a selection rectangle; the release chooses the edit that finishes the gesture. While selected
 * markers are dragged, a timer on the pane scrolls the map. That timer's running state also tells
 * the release whether markers were being moved.
 */
#include "tools/view_tools/marker_tool.h"

#include <algorithm>
#include <utility>

#include "document/doc.h"
#include "document/parts/hf_markerset.h"
#include "edits/selection/making/select_all.h"
#include "tools/overlay_draw.h"
#include "tools/tool_settings_panel.h"
#include "tools/view_tools/marker_edits.h"
#include "ui/cursors.h"
#include "ui/status/status_text.h"
#include "views/input/pointer_input_context.h"
#include "views/map/map_pane.h"
#include "views/scene/dialogs/marker_properties_dialog.h"
#include "views/view.h"

namespace mesaform {
namespace {

using quorin::int_point;

// Gives the marker's place in the list, which is what the edits store, or nothing for a null or
// unlisted marker.
std::optional<int> index_of(const doc_state& state, const hf_marker* marker) {
    if (!marker) return std::nullopt;
    const std::vector<hf_marker*> markers = state.markers.all();
    const auto found = std::ranges::find(markers, marker);
    return found != markers.end() ? std::optional(static_cast<int>(found - markers.begin())) : std::nullopt;
}

}  // namespace

marker_tool::marker_tool() : tool(tool_id::marker, "Marker") {}

// Stops the timer, so that the pane does not go on running it for a tool that is gone.
marker_tool::~marker_tool() {
    stop_scrolling();
}

void marker_tool::attach(view* target) {
    // Comes before the base class changes the view, while the timer is still tied to the old
    // view's pane.
    if (target != attached_view()) stop_scrolling();
    tool::attach(target);
    if (!target) return;
    map_pane& map = pane();
    map.set_markers_do(true, display_change::store_only);
    map.appearance_changed(display_change::repaint);  // repaints, and tells the panel
}

void marker_tool::set_cursor(bool, const pointer_position&) {
    show_arrow_cursor();
}

void marker_tool::build_settings_panel(tool_settings_panel& panel) {
    tool::build_settings_panel(panel);
    panel.add_label("Ctrl-click to create a marker.");
}

void marker_tool::start_scrolling() {
    // A second start would otherwise overwrite the pane whose timer has to be stopped.
    stop_scrolling();
    scrolling_pane_ = &pane();
    scrolling_pane_->start_tool_timer(scroll_timer_id, scroll_period_ms);
}

bool marker_tool::stop_scrolling() {
    if (!scrolling_pane_) return false;
    // The pointer is cleared before the call, so a nested stop finds nothing to do.
    std::exchange(scrolling_pane_, nullptr)->stop_tool_timer(scroll_timer_id);
    return true;
}

bool marker_tool::on_hover(tool_event& event) {
    show_arrow_cursor();
    show_pointer_status(event.position);
    return true;
}

bool marker_tool::on_left_down(tool_event& event) {
    if (!event.position.from_map) return false;
    rect_drawn_ = false;
    hit_marker_.reset();
    ghost_offsets_.clear();
    press_pixel_ = pixel_of(event.position);
    create_on_release_ = control_held(event);
    // Ctrl takes precedence over Shift. Nothing is created yet: the release does that, at its own
    // position.
    if (create_on_release_) return true;

    toggle_ = shift_held(event);
    doc& document = this->document();
    hit_marker_ = index_of(document, pane().marker_at(press_pixel_));
    if (!hit_marker_) return true;

    // Read before the edit, which changes it and needs the earlier value.
    const bool was_selected = document.markers.at(static_cast<std::size_t>(*hit_marker_))->is_selected();
    document.perform_edit(std::make_unique<click_marker_edit>(*hit_marker_, was_selected, toggle_));

    // Read again, because a Shift-click may just have deselected the marker. In that case no
    // ghosts or timer are set up, and a drag from it moves nothing.
    if (document.markers.at(static_cast<std::size_t>(*hit_marker_))->is_selected()) {
        // Offsets are taken from the press: a marker at (110, 50) pressed at (100, 48) gives (10,
        // 2), so with the pointer at (130, 60) its ghost is at (140, 62).
        for (const int_point pixel : pane().selected_marker_pixels()) ghost_offsets_.push_back(pixel - press_pixel_);
        start_scrolling();
        pane().marquee_paused = true;
    }
    return true;
}

bool marker_tool::on_left_drag(tool_event& event) {
    if (!event.position.from_map || create_on_release_ || press_was_click()) return true;
    if (!hit_marker_) {
        set_status_text("Drag rectangle to select markers. Hold Shift to invert selection.");
        show_select_rect(quorin::int_rect::between(press_pixel_, pixel_of(event.position)));
    } else if (scrolling_pane_) {
        show_pointer_status(event.position);
        show_arrow_cursor();
        show_ghosts();
        draw_outline_at_current();
    }
    return true;
}

void marker_tool::on_timer(int timer) {
    // Ignores other timers, and a tick that comes after scrolling has stopped or the view has
    // gone.
    if (timer != scroll_timer_id || !scrolling_pane_ || !attached_view()) return;
    const autoscroll scroll = autoscroll_step();
    if (!scroll.is_due()) return;
    const int_point distance{scroll.steps.x * scroll.pixels_per_step, scroll.steps.y * scroll.pixels_per_step};
    pane().scroll_by(distance);
    // Moves the press against the scroll, so that it stays on the same place of the map: a scroll
    // of 16 to the right takes x from 200 to 184. The release measures the move from this pixel.
    press_pixel_ = press_pixel_ - distance;
    show_ghosts();
}

void marker_tool::show_ghosts() {
    std::vector<int_point> centres;
    centres.reserve(ghost_offsets_.size());
    for (const int_point offset : ghost_offsets_) centres.push_back(pixel_of(current_pos) + offset);
    pane().show_marker_ghosts(centres);
}

// XOR: drawing the last rectangle again takes it away.
void marker_tool::show_select_rect(const quorin::int_rect& rect) {
    const auto outline = [](const quorin::int_rect& area) {
        // One is added to the right and bottom because the stored corners are included: 10 to 20
        // becomes 10 to 21.
        return quorin::pixel_rect{area.left, area.top, area.right + 1, area.bottom + 1};
    };
    overlay_draw window(pane());
    // The flag keeps a new gesture's first rectangle from drawing over the place of an old one.
    if (rect_drawn_) window.rectangle(outline(select_rect_));
    select_rect_ = rect;
    window.rectangle(outline(select_rect_));
    rect_drawn_ = true;
}

bool marker_tool::on_left_up(tool_event& event) {
    if (!event.position.from_map) return false;
    map_pane& map = pane();
    map.marquee_paused = false;
    // Scrolling starts only when the press left its marker selected, so this tells a move from a
    // drag off a deselected marker.
    const bool was_moving = stop_scrolling();
    doc& document = this->document();

    if (create_on_release_) {
        const pointer_position& at = event.position;
        document.perform_edit(
            std::make_unique<create_marker_edit>(quorin::DVector{at.grid_x, at.elevation, at.grid_z}));
    } else if (press_was_click()) {
        // A single click on a marker needs nothing more here, as the press has already performed
        // its edit.
        if (pointer_input().double_clicked() && hit_marker_) {
            edit_properties(*hit_marker_);
        } else if (!hit_marker_ && !toggle_) {
            document.perform_edit(std::make_unique<select_all_markers_edit>(false));
        }
    } else if (!hit_marker_) {
        // The release may come without a drag that drew anything; this call sets select_rect_,
        // which the next lines read.
        if (!rect_drawn_) show_select_rect(quorin::int_rect::between(press_pixel_, pixel_of(event.position)));
        const quorin::FPoint from = map.pane_to_grid({select_rect_.left, select_rect_.top}).point;
        const quorin::FPoint to = map.pane_to_grid({select_rect_.right, select_rect_.bottom}).point;
        // The y of a grid point is its row, so it is passed as z.
        document.perform_edit(std::make_unique<rect_select_markers_edit>(toggle_, from.x, to.x, from.y, to.y));
    } else if (was_moving) {
        // Both ends are converted to grid positions after any scrolling, so the offset includes
        // the distance scrolled.
        const quorin::FPoint from = map.pane_to_grid(press_pixel_).point;
        const quorin::FPoint to = map.pane_to_grid(pixel_of(event.position)).point;
        document.perform_edit(std::make_unique<move_markers_edit>(quorin::DVector{to.x - from.x, 0, to.y - from.y}));
    }
    rect_drawn_ = false;
    // The rectangle is not drawn a second time to remove it; the repaint does that.
    map.invalidate_pixels();
    return true;
}

void marker_tool::edit_properties(int marker_index) {
    const auto* marker = static_cast<const hf_marker*>(document().markers.at(static_cast<std::size_t>(marker_index)));
    if (!marker) return;
    marker_properties values{marker_id_text(marker->id()), marker->captions};
    // The dialog works on a copy, so leaving it unconfirmed changes nothing in the document.
    if (!marker_properties_dialog(values, char_test).confirmed()) return;
    document().perform_edit(std::make_unique<hf_marker_edit_edit>(std::move(values), marker_index));
}

}  // namespace mesaform
