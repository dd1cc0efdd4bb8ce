// The base of the interactive tools, which turn the panes' pointer events into edits. A new tool derives from it,
// overrides the handlers that it needs, and takes one line in builtin_tools.cpp. Plug-in tools have a class of their
// own, in plugin_tool.h.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "document/edits/doc_edit.h"
#include "foundation/geometry/int_rect.h"
#include "views/input/pointer_tool.h"

namespace mesaform {

class doc;
class doc_state;
class hf_selection;
class map_pane;
class tool_settings_panel;

inline quorin::int_point heixel_of(const pointer_position& position) {
    return {position.column, position.row};
}
inline quorin::int_point pixel_of(const pointer_position& position) {
    return {position.pane_x, position.pane_y};
}
inline bool shift_held(const tool_event& event) {
    return (event.device.flags & MSF_DEVICE_SHIFT) != 0;
}
inline bool control_held(const tool_event& event) {
    return (event.device.flags & MSF_DEVICE_CONTROL) != 0;
}

// The right button, or the button on the stylus that stands for it.
inline bool wants_alternate(const MSF_DEVICE_STATE& device) {
    return (device.flags & (MSF_DEVICE_RIGHT_BUTTON | MSF_DEVICE_BARREL_BUTTON_1)) != 0;
}

// How far to scroll the map while a drag is near the pane's edge.
struct autoscroll {
    int pixels_per_step = 0;
    int heixels_per_step = 0;
    quorin::int_point steps;  // across and down

    bool is_due() const { return steps != quorin::int_point{}; }
};

class tool : public pointer_tool {
public:
    static constexpr int nowhere = -30000;

    // The heixels that the stroke has touched so far.
    quorin::int_rect dirty_rect{nowhere, nowhere, nowhere, nowhere};

    // Kept up to date by `dispatch`, before it calls a handler.
    pointer_position press_pos{};
    pointer_position previous_pos{};
    pointer_position current_pos{};
    bool left_held = false;
    bool right_held = false;
    quorin::int_point drag_offset;  // in heixels, from the press
    int drag_count = 0;

    tool_event last_event{};  // the one before, as its handler left it

    tool(tool_id id, std::string name);
    ~tool() override;
    tool(const tool&) = delete;
    tool& operator=(const tool&) = delete;

    tool_id id() const final { return id_; }
    const std::string& name() const { return name_; }

    void attach(view* target) override;
    view* attached_view() const final { return view_; }

    // Those of the attached view. There is one whenever a pointer handler runs or the panel is built.
    doc& document() const;
    map_pane& pane() const;
    quorin::heightfield& heightfield() const;
    hf_selection& selection() const;

    void dispatch(const tool_event& event) final;

    bool takes_right_button() const override;
    bool usable_while_floating() const override;
    void show_pointer_status(const pointer_position& position) final;

    // ---- The settings panel (tool_settings_panel.h) ----

    // The panel comes empty. This one gives it its title; a tool then adds its controls.
    virtual void build_settings_panel(tool_settings_panel& panel);
    virtual void show_settings(tool_settings_panel& panel);
    virtual void settings_text_changed(tool_settings_panel& panel);    // a field or a list
    virtual void settings_button_clicked(tool_settings_panel& panel);  // the button or the check box

    // Brings the panel up to date after a setting has changed elsewhere, if this is the tool that it shows.
    void refresh_settings();

    // How the panel reads a field of a measure, as every use of it does: bound to the attached document, where a
    // text that gives no finite number says why. An elevation must read both as a level and as a difference.
    std::function<void(const std::string&)> ground_distance_reading() const;
    std::function<void(const std::string&)> elevation_reading() const;
    // A whole number, which the tool then brings within its range.
    static std::function<void(const std::string&)> whole_number_reading(int lowest, int highest);

    autoscroll autoscroll_step() const;

protected:
    // The edit of the running stroke, until it is committed.
    std::unique_ptr<doc_edit> stroke_edit;

    virtual std::unique_ptr<doc_edit> make_edit(const tool_event& press);

    // Each returns whether it accepts the event. A refused press is still followed by its drags and its release.
    virtual bool on_hover(tool_event& event);
    virtual bool on_left_down(tool_event& event);
    virtual bool on_left_drag(tool_event& event);
    virtual bool on_left_up(tool_event& event);
    virtual bool on_right_down(tool_event& event);
    virtual bool on_right_drag(tool_event& event);
    virtual bool on_right_up(tool_event& event);

    // What the release of a stroke does with its edit, which has changed the document already.
    void commit_stroke(double start_time);

    // The brush outline where a hover points, and the status line.
    void show_pointer(const tool_event& event, bool outline_anywhere);

    bool press_was_click() const;
    bool pointer_over_heightfield() const { return current_pos.inside; }
    bool moved_to_new_heixel() const { return drag_count == 1 || heixel_of(current_pos) != heixel_of(previous_pos); }
    void set_dirty_point(int column, int row) { dirty_rect = {column, row, column, row}; }
    void draw_outline_at_current() const;

    // From the press to the pointer. A drag in the scene pane is always in heixels.
    enum class drag_units { pane_pixels, heixels, clipped_heixels };
    quorin::int_rect drag_rect(drag_units units) const;

    // When the map is magnified, this covers the far heixels whole.
    quorin::int_rect grid_rect_to_pane(const quorin::int_rect& heixels) const;

private:
    void track_pointer(const tool_event& event);
    bool call_handler(tool_event& event);

    tool_id id_;
    std::string name_;
    view* view_ = nullptr;
};

}  // namespace mesaform
