/*
 * Holds what the selection tools share: the anchor, the mode keys, the autoscroll timer, the
 * constrained drag box, and the choice between drawing a new area and moving a floating piece.
 * floating_selection_tool::on_left_down makes that choice, on_left_drag and on_timer carry the
 * piece along, and on_left_up either records the move or drops the piece and calls
 * make_selection_edit. The mode is set on the selection from the keys before make_selection_edit
 * runs, since the edits read it there. A move is under way exactly while move_edit_ holds an edit.
 */
#include "tools/selection/selection_tool.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "document/doc.h"
#include "edits/bound_measures.h"
#include "edits/selection/floating/float_selection.h"
#include "edits/selection/making/select_all.h"
#include "edits/selection/making/select_area.h"
#include "edits/selection/move_selection.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"
#include "georef/coordsys/heightfield_coordsys.h"
#include "heightfield/merge_function.h"
#include "tools/tool_settings_panel.h"
#include "ui/cursors.h"
#include "ui/status/auxilliary_status_bar.h"
#include "ui/status/status_text.h"
#include "views/map/map_pane.h"

namespace mesaform {
namespace {

using quorin::int_point;
using quorin::int_rect;

// How long the journal expects a replayed move to take.
constexpr float move_replay_seconds = 0.01f;

std::string pixels_text(int pixels) {
    return quorin::format_text("%d px", pixels);
}

std::string ground_text(double value) {
    return quorin::format_number(value, 3, ',');
}

}  // namespace

// ---- selection_tool ----

selection_tool::~selection_tool() {
    // The timer runs on the pane, so it has to be stopped before the tool is gone.
    stop_scrolling();
}

void selection_tool::attach(view* target) {
    // Stopped while the old pane is still attached. Attaching the same view again leaves a running
    // scroll alone.
    if (target != attached_view()) stop_scrolling();
    tool::attach(target);
}

void selection_tool::start_scrolling() {
    // Ends an earlier timer first, so the tool has at most one. The pane is remembered because the
    // timer must be stopped on the pane that started it, whatever is attached by then.
    stop_scrolling();
    scrolling_pane_ = &pane();
    scrolling_pane_->start_tool_timer(scroll_timer_id, scroll_period_ms);
}

void selection_tool::stop_scrolling() {
    // The pointer is emptied as the timer is stopped, so calling this again, or without a start,
    // does nothing.
    if (scrolling_pane_) std::exchange(scrolling_pane_, nullptr)->stop_tool_timer(scroll_timer_id);
}

void selection_tool::set_cursor(bool, const pointer_position&) {
    set_cursor_resource(cursor_id::crosshair);
}

void selection_tool::take_anchor(const tool_event& event) {
    // Over the map the pixel is converted by the pane into a point of the selection; elsewhere
    // only the heixel is known.
    if (event.position.from_map) {
        anchor = pane().pane_to_selection(pixel_of(event.position)).point;
    } else {
        anchor = heixel_of(event.position);
    }
}

bool selection_tool::on_left_down(tool_event& event) {
    take_anchor(event);
    return true;
}

bool selection_tool::on_hover(tool_event& event) {
    draw_outline_at_current();
    return tool::on_hover(event);
}

void selection_tool::set_mode_from_keys(const tool_event& event) {
    const bool shift = shift_held(event);
    const bool control = control_held(event);
    // Shift alone adds and Ctrl alone subtracts. Neither key, or both together, gives replace.
    quorin::selection_mode mode = quorin::selection_mode::replace;
    if (shift && !control) mode = quorin::selection_mode::add;
    if (control && !shift) mode = quorin::selection_mode::subtract;
    selection().set_mode(mode);
}

int selection_tool::line_width_px() const {
    // Worked out against the document at each call. A width in ground units may round to 0 where
    // the cells are large, and a line has to be at least one heixel wide.
    return std::max(1, bound_to(document(), line_width).to_pixel_distance_rounded());
}

// Returns true when the text was unreadable or came to less than one heixel and was replaced by "1
// px", which tells the caller to refresh its panel. The text is stored first because the
// measurement reads line_width.
bool selection_tool::take_line_width(std::string text) {
    line_width.text = std::move(text);
    try {
        if (bound_to(document(), line_width).to_pixel_distance_rounded() > 0) return false;
    } catch (const quorin::text_error&) {
        // A drag could not read it either.
    }
    line_width.text = "1 px";
    return true;
}

int_rect selection_tool::constrained_drag_rect(bool clip) const {
    const int_rect extents = heightfield().extents();
    int_rect area = int_rect::between(heixel_of(press_pos), heixel_of(current_pos));
    // Clipping comes before the constraint, so a square takes its side from the part of the drag
    // that lies on the heightfield.
    if (clip) area = area.intersected(extents);

    // Directions are compared in pixels where both ends are on the map: when magnified, a drag
    // within one heixel still has a direction.
    const bool by_pixels = press_pos.from_map && current_pos.from_map;
    const int_point from = by_pixels ? pixel_of(press_pos) : heixel_of(press_pos);
    const int_point to = by_pixels ? pixel_of(current_pos) : heixel_of(current_pos);
    const bool leftwards = to.x < from.x;
    const bool upwards = to.y < from.y;

    if (constrain == constraint::square) {
        // The longer side wins and the pressed corner stays put. A drag from (10, 20) to (30, 25)
        // has a side of 20 and ends at (30, 40); dragged leftwards, the right edge is held
        // instead.
        const int side = std::max(area.right - area.left, area.bottom - area.top);
        if (leftwards) {
            area.left = area.right - side;
        } else {
            area.right = area.left + side;
        }
        if (upwards) {
            area.top = area.bottom - side;
        } else {
            area.bottom = area.top + side;
        }
    } else if (constrain == constraint::fixed_width) {
        // Only the shorter side is replaced, and both edges count as inside. A box of columns 10
        // to 12 and rows 20 to 60 with a width of 5 becomes columns 10 to 14. When the sides are
        // equal, the height is the one set.
        const int width = line_width_px();
        if (area.right - area.left < area.bottom - area.top) {
            if (leftwards) {
                area.left = area.right - width + 1;
            } else {
                area.right = area.left + width - 1;
            }
        } else if (upwards) {
            area.top = area.bottom - width + 1;
        } else {
            area.bottom = area.top + width - 1;
        }
    }
    // The constraint may have pushed an edge past the heightfield again, so a square at the border
    // is cut and no longer square. An area that misses the heightfield altogether is returned as
    // it is.
    if (clip && area.intersects(extents)) area = area.intersected(extents);
    return area;
}

// ---- floating_selection_tool ----

void floating_selection_tool::build_settings_panel(tool_settings_panel& panel) {
    panel.set_title("Selection Tool Settings");
    panel.add_label("Click and drag on the map to select area.");
}

// Sorts the press into one of three cases: move the piece that already floats, draw a new area, or
// lift the selected ground and move that. Otherwise nothing is started, and the release settles
// what happens.
bool floating_selection_tool::on_left_down(tool_event& event) {
    drawn_outline.reset();
    move_edit_.reset();
    selection_tool::on_left_down(event);
    pane().marquee_paused = true;
    drawing_area_ = false;

    hf_selection& mask = selection();
    if (mask.is_floating()) {
        // A press beside the floating piece starts no move, which lets on_left_up put the piece
        // down.
        if (mask.is_selected(anchor.x, anchor.y)) {
            pane().marquee_paused = false;
            begin_move();
        }
        return true;
    }
    if (!pointer_over_heightfield()) return true;

    // A held key means adding or subtracting, so it draws a new area even on top of the selection.
    // Only a plain press inside the selection goes on to lift it.
    if (shift_held(event) || control_held(event) || !mask.has_selection() || !mask.is_selected(anchor.x, anchor.y)) {
        drawing_area_ = true;
        return true;
    }

    pane().marquee_paused = false;
    auto lift = std::make_unique<float_selection_edit>(document());
    lift->flags.repaint_now = true;
    // The piece must be floating before begin_move, which saves its place and reads its offset.
    document().perform_edit(std::move(lift));
    pane().invalidate_pixels();
    begin_move();
    return true;
}

void floating_selection_tool::begin_move() {
    auto move = std::make_unique<move_floating_selection_edit>();
    move->flags.repaint_now = true;
    move->save_backing_store(document(), 0);  // the piece's present place
    move->duration = move_replay_seconds;
    move_edit_ = std::move(move);
    // The offset at the press. Drags add the whole drag_offset to it, so repeated drag events do
    // not add up.
    float_start_ = selection().float_offset();
    start_scrolling();
}

bool floating_selection_tool::on_left_drag(tool_event& event) {
    set_cursor_resource(move_edit_ && !drawing_area_ ? cursor_id::arrow : cursor_id::crosshair);
    // The piece is redrawn only when the pointer has reached another heixel, not at each small
    // movement.
    if (move_edit_ && moved_to_new_heixel()) {
        selection().set_float_offset(float_start_ + drag_offset);
        selection().update_selection();
        pane().paint();
    }
    show_pointer_status(event.position);
    return true;
}

bool floating_selection_tool::on_hover(tool_event& event) {
    take_anchor(event);
    const hf_selection& mask = selection();
    const bool over_selection = mask.has_selection() && mask.is_selected(anchor.x, anchor.y);
    const bool keys = shift_held(event) || control_held(event);
    // Foretells what on_left_down would do: a floating piece is moved whatever keys are held, but
    // over a fixed selection a key means a new area.
    const bool arrow = over_selection && (mask.is_floating() || !keys);
    selection_tool::on_hover(event);
    // Set last, so that the base class's hover handling cannot override it.
    set_cursor_resource(arrow ? cursor_id::arrow : cursor_id::crosshair);
    return true;
}

void floating_selection_tool::on_timer(int timer) {
    // move_edit_ is empty while an area is drawn, so such a drag does not scroll the map.
    if (timer != scroll_timer_id || !move_edit_ || !attached_view()) return;
    const autoscroll scroll = autoscroll_step();
    if (!scroll.is_due()) return;
    selection().move_float_offset({scroll.steps.x * scroll.heixels_per_step, scroll.steps.y * scroll.heixels_per_step});
    selection().update_selection();
    pane().scroll_by({scroll.steps.x * scroll.pixels_per_step, scroll.steps.y * scroll.pixels_per_step});
}

bool floating_selection_tool::on_left_up(tool_event& event) {
    pane().marquee_paused = false;
    stop_scrolling();
    // Must come before make_selection_edit, because the lasso's edit and commit_area_edit take the
    // mode from the selection.
    set_mode_from_keys(event);

    if (move_edit_) {
        // The piece is put where the journal will put it, so that a replay finds it there too.
        const selection_move move{float_start_ + drag_offset, false};
        move_edit_->set_move(move);
        selection().set_float_offset(move.amount);
        selection().update_selection();
        // Added, not performed: the selection has already been brought to its final place above.
        // Ownership passes to the document, which leaves move_edit_ empty.
        document().add_edit(std::move(move_edit_));
        return true;
    }

    bool dropped = false;
    // The piece is merged into the ground before any new selection is made, so the new one applies
    // to a settled heightfield.
    if (selection().is_floating()) {
        auto drop = std::make_unique<defloat_selection_edit>();
        drop->set_style(quorin::merge_mode::replace);
        drop->flags.repaint_now = true;
        document().perform_edit(std::move(drop));
        pane().paint();
        dropped = true;
    }

    if (!press_was_click()) {
        // A plain click clears the selection, but not when that click has just dropped a piece:
        // one click does one thing. With Shift or Ctrl alone a click leaves the selection as it
        // is.
        make_selection_edit();
    } else if (!dropped && selection().has_selection() && selection().mode() == quorin::selection_mode::replace) {
        auto none = std::make_unique<select_none_of_hf_edit>();
        none->flags.repaint_now = true;
        document().perform_edit(std::move(none));
    }
    return true;
}

void floating_selection_tool::show_area_status(const int_rect& area) const {
    set_status_text(quorin::format_text("Selecting area from (%d, %d) to (%d, %d), size = %d x %d px", area.left,
                                        area.top, area.right, area.bottom, area.width(), area.height()));

    const quorin::heightfield_coordsys* system = document().coordsys();
    quorin::auxilliary_status_bar* bar = quorin::auxilliary_status_bar::instance();
    if (!system || !bar) return;
    const std::string unit(system->linear_unit().abbreviation);
    // Without a ground unit the auxiliary bar would only repeat the pixels in the main one, so it
    // is left alone.
    if (unit.empty() || unit == "px") return;

    constexpr int out_of_sight = 2400;
    const quorin::DPoint from = system->pixel_to_ground(quorin::DPoint{double(area.left), double(area.top)});
    const quorin::DPoint to = system->pixel_to_ground(quorin::DPoint{double(area.right), double(area.bottom)});
    // The sentence below needs the full width of the bar, so the other panes are blanked and moved
    // away. report_pointer puts them back.
    for (int pane = 1; pane < quorin::auxilliary_status_bar::pane_count; ++pane) {
        bar->set_pane_text(pane, "");
        bar->set_pane_position(pane, out_of_sight);
    }
    // The sizes are absolute differences, since a ground coordinate may fall while the column or
    // row rises.
    bar->set_pane_text(0, "Selecting area from (" + ground_text(from.x) + ", " + ground_text(from.y) + ") to (" +
                              ground_text(to.x) + ", " + ground_text(to.y) + ") " + unit +
                              ", size = " + ground_text(std::abs(to.x - from.x)) + " x " +
                              ground_text(std::abs(to.y - from.y)) + " " + unit);
    bar->redraw();
}

void floating_selection_tool::commit_area_edit(std::unique_ptr<select_area_edit> edit, bool clip) {
    // Computed again from the same positions as the outline, so clip must be the value used during
    // the drag.
    const int_rect area = constrained_drag_rect(clip);
    edit->flags.repaint_now = true;
    const quorin::heightfield_coordsys* system = document().coordsys();
    // The corners go into the edit as measures written in pixels, such as "12 px", together with
    // the coordinate system they refer to.
    const ground_point_measure from{ground_measure(pixels_text(area.left), system),
                                    ground_measure(pixels_text(area.top), system)};
    const ground_point_measure to{ground_measure(pixels_text(area.right), system),
                                  ground_measure(pixels_text(area.bottom), system)};
    edit->set_area(from, to, selection().mode());
    document().perform_edit(std::move(edit));
}

}  // namespace mesaform
