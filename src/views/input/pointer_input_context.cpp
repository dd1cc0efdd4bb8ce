/*
 * Keeps the state of one pointer press and turns it into tool events. A pane's report enters
 * through a public method, which updates the shared positions and flags, calls the port's hooks,
 * and hands the event to the tool through dispatch. A press keeps its port, tool and button until
 * finish_press closes it, whether or not its release was reported. Failures inside a tool's event
 * are swallowed, so the state still advances.
 */
#include "views/input/pointer_input_context.h"

#include <cstdlib>
#include <utility>

#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/system/clocks.h"
#include "settings/prefs.h"
#include "ui/status/status_text.h"

namespace mesaform {
namespace {

using quorin::int_point;

bool context_exists = false;

// One failed step must not break the sequence of down, drag and up that the tools rely on.
template <class Step>
void ignoring_failure(Step step) {
    try {
        step();
    } catch (...) {
    }
}

MSF_DEVICE_STATE device_state(const quorin::stylus_state& stylus, pointer_button button, std::uint32_t flags) {
    if (button == pointer_button::left) flags |= MSF_DEVICE_LEFT_BUTTON;
    if (button == pointer_button::right) flags |= MSF_DEVICE_RIGHT_BUTTON;
    if (stylus.button_1) flags |= MSF_DEVICE_BARREL_BUTTON_1;
    if (stylus.button_2) flags |= MSF_DEVICE_BARREL_BUTTON_2;
    return {{stylus.tilt.x, stylus.tilt.y, stylus.tilt.z}, stylus.pressure, 0, flags};
}

}  // namespace

// A tool may open a dialog in the middle of an event, which ends the press. The up has to wait for that event's end.
class pointer_input_context::report_scope {
public:
    explicit report_scope(pointer_input_context& context) : context_(context) { ++context_.report_depth_; }
    ~report_scope() {
        // Only the outermost scope acts: a request made at depth 2 waits until the count falls to
        // 0. The exchange clears the request first, because end_press opens a scope of its own.
        if (--context_.report_depth_ == 0 && std::exchange(context_.end_requested_, false)) {
            quorin::run_guarded([this] { context_.end_press(); });
        }
    }

private:
    pointer_input_context& context_;
};

pointer_input_context::pointer_input_context() {
    // The flag stays true after this throw, since a constructor that throws runs no destructor,
    // and so the first context keeps its claim.
    if (std::exchange(context_exists, true)) throw quorin::text_error("pointer_input_context: singleton violation");
}

pointer_input_context::~pointer_input_context() {
    context_exists = false;
}

void pointer_input_context::pointer_down(pointer_input_port& port, pointer_button button, int_point point) {
    if (down_ && button != button_) return;
    const report_scope report(*this);
    // The release of the same button was not reported, so the old stroke gets its up where the
    // pointer last was before the new one starts.
    if (down_) finish_press(current_);

    // Stored before choose_tool, which takes the button by reference and may let the port
    // translate it; button_ receives the result.
    pressed_ = button;
    tool_ = choose_tool(port, button);
    port_ = &port;
    button_ = button;
    current_ = previous_ = down_point_ = point;
    down_ = still_click_ = true;
    double_clicked_ = moved_ = false;
    if (press_is_for_menu()) return;

    port.before_down(tool_, current_);
    dispatch(port, tool_, phase::down);
}

void pointer_input_context::pointer_move(pointer_input_port& port, int_point point) {
    if (point == current_ || press_is_for_menu()) return;
    move_to(port, point);
}

void pointer_input_context::pointer_rests(pointer_input_port& port, int_point point) {
    if (!down_) move_to(port, point);
}

void pointer_input_context::move_to(pointer_input_port& port, int_point point) {
    const report_scope report(*this);
    if (!down_) tool_changed(port);

    port.before_move(tool_, current_);
    current_ = point;
    moved_ = true;
    if (down_) {
        drag_to_current();
    } else {
        hover_at_current(port);
    }
    // Updated after the dispatch, so that during a drag the tool can read the step from previous
    // to current.
    previous_ = current_;
}

void pointer_input_context::pointer_up(pointer_input_port& port, pointer_button button, int_point point) {
    pointer_tool* offered = port.tool_for_button(button);
    if (down_ && button != button_) return;
    const report_scope report(*this);

    if (down_) {
        // Asked before finish_press, which sets button_ back to left. Without a tool, the right
        // button opens the menu only if the press stayed within the click tolerance.
        const bool wants_menu = press_is_for_menu() || (button_ == pointer_button::right && !tool_ && still_click_);
        finish_press(point);
        if (wants_menu) port.right_click_without_tool(point);
    } else {
        current_ = point;
        // A tool that accepts double clicks was sent no down for the second press, so it gets a
        // lone up here, with the left code.
        if (button == pointer_button::left && offered && offered->accepts_double_click()) {
            port.before_up(offered, point);
            dispatch(port, offered, phase::up);
            port.after_up(offered, point);
        }
    }
    set_status_text("_");
}

void pointer_input_context::pointer_double_click(pointer_input_port& port, pointer_button button, int_point point) {
    double_clicked_ = true;
    pointer_button translated = button;
    const pointer_tool* offered = port.tool_for_button(translated);
    if (offered && !offered->accepts_double_click()) pointer_down(port, button, point);
}

void pointer_input_context::pointer_proximity(bool entering) {
    if (!entering) end_press();
}

void pointer_input_context::end_press() {
    if (!down_) return;
    // A depth above 0 means that a report is still being handled further up the stack; finishing
    // now would send the tool an up inside its own event.
    if (report_depth_ > 0) {
        end_requested_ = true;
        return;
    }
    const report_scope report(*this);
    finish_press(current_);
    set_status_text("_");
}

void pointer_input_context::tool_changed(pointer_input_port& port) {
    if (down_) return;
    pointer_button button = pointer_button::left;
    tool_ = choose_tool(port, button);
}

void pointer_input_context::forget(const pointer_input_port& port) {
    if (port_ != &port) return;
    port_ = nullptr;
    forget_tool();
}

// Sends no up, and puts button_ back to left, as it must be between presses.
void pointer_input_context::forget_tool() {
    tool_ = nullptr;
    down_ = false;
    button_ = pointer_button::left;
}

pointer_tool* pointer_input_context::choose_tool(pointer_input_port& port, pointer_button& button) const {
    const bool erasing = port.tablet_sample().cursor_flag;
    return erasing ? tools().tool_at(tool_id::flatten) : port.tool_for_button(button);
}

bool pointer_input_context::press_is_for_menu() const {
    return button_ == pointer_button::right && tool_ && !tool_->takes_right_button();
}

void pointer_input_context::drag_to_current() {
    const int tolerance = preferences().ui.click_tolerance;
    const int_point travelled = current_ - down_point_;
    // With a tolerance of 3, travel of (3, -3) is still a click and (4, 0) is not. Moving back
    // does not restore it, since only a new down sets the flag.
    if (std::abs(travelled.x) > tolerance || std::abs(travelled.y) > tolerance) still_click_ = false;

    pointer_input_port& port = *port_;
    port.before_drag(tool_, current_);
    dispatch(port, tool_, phase::drag);
    port.after_drag(tool_, current_);
}

void pointer_input_context::hover_at_current(pointer_input_port& port) {
    ignoring_failure([&] {
        pointer_position position{};
        port.fill_event(current_, tool_, MSF_TOOL_HOVER, position);
        port.hover_done(tool_, position);
    });
    dispatch(port, tool_, phase::hover);
}

void pointer_input_context::finish_press(int_point point) {
    pointer_input_port& port = *port_;
    const int_point last_reported = std::exchange(current_, point);
    // Cleared before the hooks run, so an end_press from inside before_up or after_up does
    // nothing.
    down_ = false;

    if (!press_is_for_menu()) {
        quorin::run_guarded([&] { port.before_up(tool_, point); });
        // The tool must see a drag before the up. A press and release at (5, 5) without a move
        // gives down, drag and up there. After a move to (9, 5), a release at (12, 5) adds a drag
        // at (9, 5) before the up at (12, 5).
        if (!moved_ || point != last_reported) {
            current_ = last_reported;
            down_ = true;
            dispatch(port, tool_, phase::drag);
            current_ = point;
            down_ = false;
        }
        dispatch(port, tool_, phase::up);
        quorin::run_guarded([&] { port.after_up(tool_, point); });
        previous_ = point;
    }
    button_ = pointer_button::left;
}

void pointer_input_context::dispatch(pointer_input_port& port, pointer_tool* tool, phase step) {
    if (!tool) return;
    // Indexed by phase, so the order must match that enum: a right drag is index 2,
    // MSF_TOOL_RIGHT_DRAG.
    static constexpr MSF_TOOL_EVENT_CODE left_codes[] = {MSF_TOOL_HOVER, MSF_TOOL_LEFT_DOWN, MSF_TOOL_LEFT_DRAG,
                                                         MSF_TOOL_LEFT_UP};
    static constexpr MSF_TOOL_EVENT_CODE right_codes[] = {MSF_TOOL_HOVER, MSF_TOOL_RIGHT_DOWN, MSF_TOOL_RIGHT_DRAG,
                                                          MSF_TOOL_RIGHT_UP};
    const MSF_TOOL_EVENT_CODE code =
        (button_ == pointer_button::left ? left_codes : right_codes)[static_cast<int>(step)];

    tool_event event{};
    event.time = static_cast<float>(quorin::seconds_since_start());
    event.code = code;
    ignoring_failure([&] {
        port.attach_tool(*tool);
        port.fill_event(current_, tool, code, event.position);
        event.device = device_state(port.tablet_sample(), button_, held_keys_);
    });
    ignoring_failure([&] { tool->dispatch(event); });
}

pointer_input_context& pointer_input() {
    static pointer_input_context context;
    return context;
}

}  // namespace mesaform
