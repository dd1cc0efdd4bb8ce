// Turns the panes' raw reports of buttons and motion into a clean sequence of tool events: hovers, then a down, at
// least one drag and an up, all with one button and one tool.
#pragma once

#include <cstdint>
#include <optional>

#include "foundation/geometry/int_rect.h"
#include "views/input/pointer_input_port.h"

namespace mesaform {

class pointer_input_context {
public:
    // There is one pointer, so a second context throws text_error.
    pointer_input_context();
    ~pointer_input_context();
    pointer_input_context(const pointer_input_context&) = delete;
    pointer_input_context& operator=(const pointer_input_context&) = delete;

    // ---- What the panes report ----

    void set_held_keys(std::uint32_t flags) { held_keys_ = flags & (MSF_DEVICE_SHIFT | MSF_DEVICE_CONTROL); }

    void pointer_down(pointer_input_port& port, pointer_button button, quorin::int_point point);
    void pointer_move(pointer_input_port& port, quorin::int_point point);
    void pointer_up(pointer_input_port& port, pointer_button button, quorin::int_point point);
    void pointer_double_click(pointer_input_port& port, pointer_button button, quorin::int_point point);
    void pointer_proximity(bool entering);
    // The ground under a pointer that has not moved has changed: between presses, the tool hears it as a move there.
    void pointer_rests(pointer_input_port& port, quorin::int_point point);

    // For a release that will never be reported. If a tool is at work, the press ends when it returns.
    void end_press();

    // A press keeps the tool that it began with.
    void tool_changed(pointer_input_port& port);

    // Before either is destroyed. An open press is dropped.
    void forget(const pointer_input_port& port);
    void forget_tool();

    // ---- What panes and tools ask ----

    pointer_input_port* port() const { return port_; }  // of the last press
    pointer_tool* tool() const { return tool_; }
    bool down() const { return down_; }
    // As the pane reported it, which may not be the button that the tool is told of.
    std::optional<pointer_button> pressed_button() const { return down_ ? std::optional(pressed_) : std::nullopt; }
    bool double_clicked() const { return double_clicked_; }
    bool still_click() const { return still_click_; }  // the press has stayed within the click tolerance
    quorin::int_point current() const { return current_; }
    quorin::int_point previous() const { return previous_; }

private:
    enum class phase { hover, down, drag, up };
    class report_scope;

    pointer_tool* choose_tool(pointer_input_port& port, pointer_button& button) const;
    bool press_is_for_menu() const;
    void move_to(pointer_input_port& port, quorin::int_point point);
    void drag_to_current();
    void hover_at_current(pointer_input_port& port);
    void finish_press(quorin::int_point point);
    void dispatch(pointer_input_port& port, pointer_tool* tool, phase step);

    pointer_input_port* port_ = nullptr;
    pointer_tool* tool_ = nullptr;
    pointer_button button_ = pointer_button::left;  // and so between presses
    pointer_button pressed_ = pointer_button::left;
    bool down_ = false;
    bool double_clicked_ = false;
    bool still_click_ = false;
    bool moved_ = false;
    quorin::int_point current_;
    quorin::int_point previous_;
    quorin::int_point down_point_;
    std::uint32_t held_keys_ = 0;

    int report_depth_ = 0;
    bool end_requested_ = false;
};

// The program's one context.
pointer_input_context& pointer_input();

}  // namespace mesaform
