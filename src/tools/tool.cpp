/*
 * Keeps the state of a pointer stroke and gives the interactive tools their default behaviour. An
 * event enters through dispatch, which first updates the positions, held buttons and drag count,
 * and then calls the virtual handler that its code selects. The default handlers accept the event,
 * and a release hands the pending stroke_edit to the document. Document, map pane, heightfield and
 * selection are looked up through the attached view at each use, so they follow a change of view
 * and throw while there is none.
 */
#include "tools/tool.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "document/doc.h"
#include "edits/bound_measures.h"
#include "foundation/errors/exceptions.h"
#include "foundation/system/clocks.h"
#include "foundation/text/format_text.h"
#include "foundation/text/text_utilities.h"
#include "tools/pointer_status.h"
#include "tools/tool_edit.h"
#include "tools/tool_manager.h"
#include "tools/tool_settings_panel.h"
#include "views/input/pointer_input_context.h"
#include "views/map/map_pane.h"
#include "views/view.h"

namespace mesaform {
namespace {

using quorin::int_point;
using quorin::int_rect;

void must_be_finite(double number) {
    if (!std::isfinite(number)) throw quorin::text_error("text does not resolve to a number");
}

view& required(view* attached) {
    if (!attached) throw quorin::null_pointer_argument();
    return *attached;
}

// The division truncates towards zero, so the extra 1 makes a step due as soon as the position
// passes a limit. With low 20 and step 16, position 5 gives 0 - 1 = -1, and position 3 gives -1 -
// 1 = -2. A position on a limit gives 0. The step must not be 0.
int steps_beyond(int position, int low, int high, int step) {
    if (position > high) return (position - high) / step + 1;
    if (position < low) return (position - low) / step - 1;
    return 0;
}

}  // namespace

tool::tool(tool_id id, std::string name) : id_(id), name_(std::move(name)) {}

tool::~tool() = default;

// A null target detaches the tool. The view is stored first because pane() reads it for the cursor
// refresh.
void tool::attach(view* target) {
    view_ = target;
    if (!view_ || toolbox().current_tool() != this) return;  // a tool that a button lends for one press says nothing
    try {
        pane().refresh_tool_cursor();
    } catch (...) {
        // A bad setting must not keep the user from the tool, and so from the panel in which to mend it.
    }
}

doc& tool::document() const {
    return required(view_).document();
}

map_pane& tool::pane() const {
    return required(view_).map();
}

quorin::heightfield& tool::heightfield() const {
    return document().hf;
}

hf_selection& tool::selection() const {
    return document().selection;
}

bool tool::takes_right_button() const {
    return false;
}

bool tool::usable_while_floating() const {
    return false;
}

void tool::show_pointer_status(const pointer_position& position) {
    report_pointer(name_, document(), position, pane().zoom().numerator > 1);
}

// ---- Pointer events ----

void tool::dispatch(const tool_event& event) {
    // The code later indexes the handler table without a check, so a code outside the range has to
    // stop here, before it changes any state.
    if (event.code < MSF_TOOL_HOVER || event.code > MSF_TOOL_RIGHT_UP) return;
    // Handlers may change the event, so they get a copy. Until the handler returns, last_event
    // still holds the previous event, and it stays so if the handler throws.
    tool_event handled = event;
    track_pointer(handled);
    call_handler(handled);
    last_event = handled;
}

void tool::track_pointer(const tool_event& event) {
    previous_pos = std::exchange(current_pos, event.position);
    switch (event.code) {
        case MSF_TOOL_HOVER: return;
        case MSF_TOOL_LEFT_DOWN:
        case MSF_TOOL_RIGHT_DOWN:
            // Without resetting the previous position too, the first drag would be compared with a
            // hover from before the press.
            press_pos = previous_pos = current_pos;
            drag_count = 0;
            left_held = event.code == MSF_TOOL_LEFT_DOWN;
            right_held = !left_held;
            break;
        case MSF_TOOL_LEFT_DRAG:
        case MSF_TOOL_RIGHT_DRAG: ++drag_count; break;
        // Either release clears both flags but leaves drag_count, so a release handler can still
        // tell whether the pointer was dragged.
        default: left_held = right_held = false;
    }
    drag_offset = heixel_of(current_pos) - heixel_of(press_pos);
}

bool tool::call_handler(tool_event& event) {
    // The order must match the numeric order of the event codes, with hover at 0.
    static constexpr std::array handlers_by_code{&tool::on_hover,   &tool::on_left_down,  &tool::on_left_drag,
                                                 &tool::on_left_up, &tool::on_right_down, &tool::on_right_drag,
                                                 &tool::on_right_up};
    return (this->*handlers_by_code[event.code])(event);
}

std::unique_ptr<doc_edit> tool::make_edit(const tool_event& /*press*/) {
    return nullptr;
}

// A tool accepts these events, and follows the pointer with its outline and the status line.

bool tool::on_hover(tool_event& event) {
    show_pointer(event, false);
    return true;
}

bool tool::on_left_down(tool_event& /*event*/) {
    return true;
}

bool tool::on_left_drag(tool_event& event) {
    show_pointer(event, false);
    return true;
}

bool tool::on_left_up(tool_event& /*event*/) {
    pane().marquee_paused = false;
    commit_stroke(quorin::seconds_since_start());
    return true;
}

bool tool::on_right_down(tool_event& /*event*/) {
    return true;
}

bool tool::on_right_drag(tool_event& event) {
    show_pointer(event, false);
    return true;
}

// The call is virtual, so a tool that overrides only on_left_up gets the same behaviour for the
// right button.
bool tool::on_right_up(tool_event& event) {
    return on_left_up(event);
}

void tool::show_pointer(const tool_event& event, bool outline_anywhere) {
    // Drags come through here as well but update only the status line; outline_anywhere lifts the
    // test for being inside, not the one for a hover.
    if (event.code == MSF_TOOL_HOVER && (outline_anywhere || event.position.inside)) {
        required(view_).draw_brush_outline(event.position.column, event.position.row);
    }
    show_pointer_status(event.position);
}

void tool::commit_stroke(double start_time) {
    // A release without a pending edit does nothing. The duration has to be set before the move,
    // which leaves stroke_edit empty for the next stroke.
    if (!stroke_edit) return;
    stroke_edit->duration = tool_edit::duration_since(start_time);
    document().add_edit(std::move(stroke_edit));
}

// ---- The settings panel ----

std::function<void(const std::string&)> tool::ground_distance_reading() const {
    // The function holds this tool's pointer, so it must not outlive the tool.
    return [this](const std::string& text) {
        must_be_finite(bound_to(document(), ground_measure(text)).to_pixel_distance());
    };
}

std::function<void(const std::string&)> tool::elevation_reading() const {
    return [this](const std::string& text) {
        const elev_measure bound = bound_to(document(), elev_measure(text));
        must_be_finite(bound.to_raw());
        must_be_finite(bound.to_raw_span());
    };
}

std::function<void(const std::string&)> tool::whole_number_reading(int lowest, int highest) {
    // The limits serve only the message: with 1 to 100, a typed 500 passes. Empty text, "12px",
    // "+5" and numbers too large for an int are refused.
    return [lowest, highest](const std::string& text) {
        const std::string_view typed = quorin::trim_view(text);
        int number = 0;
        const auto [end, failure] = std::from_chars(typed.data(), typed.data() + typed.size(), number);
        if (typed.empty() || failure != std::errc() || end != typed.data() + typed.size()) {
            throw quorin::text_error(
                quorin::format_text("Please enter a whole number from %d to %d.", lowest, highest));
        }
    };
}

void tool::build_settings_panel(tool_settings_panel& panel) {
    panel.set_title(name_ + " Tool Settings");
}

void tool::show_settings(tool_settings_panel& /*panel*/) {}

void tool::settings_text_changed(tool_settings_panel& /*panel*/) {}

void tool::settings_button_clicked(tool_settings_panel& /*panel*/) {}

void tool::refresh_settings() {
    tool_settings_panel* panel = toolbox().settings_panel;
    if (panel && panel->shown_tool() == this) panel->refresh_tool_ui();
}

// ---- What the built-in tools share ----

bool tool::press_was_click() const {
    return pointer_input().still_click();
}

void tool::draw_outline_at_current() const {
    required(view_).draw_brush_outline(current_pos.column, current_pos.row);
}

int_rect tool::drag_rect(drag_units units) const {
    int_rect area = int_rect::between(heixel_of(press_pos), heixel_of(current_pos));
    if (press_pos.from_map) {
        const int_point from = pixel_of(press_pos);
        const int_point to = pixel_of(current_pos);
        if (units == drag_units::pane_pixels) return int_rect::between(from, to);
        area = int_rect::between(pane().grid_to_pane_clamped(from), pane().grid_to_pane_clamped(to));
    }
    // A stroke pressed outside the map arrives here even when pane pixels were asked for, and gets
    // heixels. Only clipped_heixels keeps the area within the heightfield; otherwise it may reach
    // past the edge.
    return units == drag_units::clipped_heixels ? area.intersected(heightfield().extents()) : area;
}

int_rect tool::grid_rect_to_pane(const int_rect& heixels) const {
    int_rect pixels = pane().heixel_rect_to_pane(heixels);
    // At a magnification of 4 the right and bottom edges move 4 pixels further, the size of one
    // heixel. At 1 or below nothing is added.
    if (const int magnification = pane().zoom().numerator; magnification > 1) {
        pixels.right += magnification;
        pixels.bottom += magnification;
    }
    return pixels;
}

autoscroll tool::autoscroll_step() const {
    constexpr int margin = 20;
    constexpr int usual_pixels = 16;
    static constexpr std::array heixels_by_magnification{0, 16, 8, 5, 4, 4, 3, 2, 2, 2, 2, 2, 2};

    autoscroll scroll;
    const auto [numerator, denominator] = pane().zoom();
    // This covers full size and every reduction: at 1:4 a step is 16 pixels, or 64 heixels.
    if (numerator == 1) {
        scroll = {usual_pixels, usual_pixels * denominator};
    } else {
        // A step is a whole number of heixels that stays near 16 pixels at low magnifications: at
        // 3 it is 5 heixels, or 15 pixels. Beyond the table's end, from 13 up, it is a single
        // heixel.
        const int heixels = numerator < std::ssize(heixels_by_magnification) ? heixels_by_magnification[numerator] : 1;
        scroll = {heixels * numerator, heixels};
    }

    // A position from outside the map has its heixel converted to map pane pixels, so the margins
    // below apply to it too.
    const int_point pointer =
        current_pos.from_map ? pixel_of(current_pos) : pane().grid_to_pane(heixel_of(current_pos));
    const auto [width, height] = pane().pane_size();
    // In a pane 400 pixels wide at full size the far limit is 380, so a pointer at 410 gives 30 /
    // 16 + 1 = 2 steps to the right.
    scroll.steps = {steps_beyond(pointer.x, margin, width - margin, scroll.pixels_per_step),
                    steps_beyond(pointer.y, margin, height - margin, scroll.pixels_per_step)};
    return scroll;
}

}  // namespace mesaform
