// What the views ask of the tools, which live in a folder above this one and install their manager at start-up.
#pragma once

#include "foundation/drawing/pixel_rect.h"
#include "foundation/plugin/tool_records.h"

namespace quorin {
class drawing_context;
}

namespace mesaform {

class view;

using pointer_position = MSF_POINTER_POSITION;
using tool_event = MSF_TOOL_EVENT;

// The key bindings store these numbers.
enum class tool_id {
    camera,
    light,
    zoom,
    pan,
    sampler,
    select_rectangle,
    select_ellipse,
    select_arbitrary,
    select_polygon,
    magic_wand,
    texture_wand,
    selection_brush,
    selection_marquee,
    dig,
    raise,
    tween,
    crater,
    text,
    line,
    rectangle,
    ellipse,
    flatten,
    blur,
    smudge,
    clone,
    ramp,
    water,
    marker,
    texture_placer,
    first_plugin,  // and so on up
};

class pointer_tool {
public:
    virtual ~pointer_tool() = default;

    virtual tool_id id() const = 0;
    bool is_plugin() const { return id() >= tool_id::first_plugin; }

    // The view that it works in. Null lets go of it.
    virtual void attach(view* target) = 0;
    virtual view* attached_view() const = 0;

    // Every press arrives as a down, one drag or more, and an up.
    virtual void dispatch(const tool_event& event) = 0;

    // If not, the right button opens the pane's context menu.
    virtual bool takes_right_button() const { return false; }
    // If so, the second click starts no press, and arrives as an up alone.
    virtual bool accepts_double_click() const { return false; }
    virtual bool usable_while_floating() const { return false; }

    virtual void set_cursor(bool /*pressed*/, const pointer_position& /*position*/) {}
    virtual void show_pointer_status(const pointer_position& /*position*/) {}
    virtual void on_timer(int /*timer*/) {}

    virtual bool is_brush_tool() const { return false; }
    virtual int brush_size() const { return 0; }  // the diameter, in heixels

    // Returns false to leave the outline to the map pane, which draws a circle.
    virtual bool draw_own_outline(quorin::drawing_context& /*dc*/, const quorin::pixel_rect& /*box*/) { return false; }
};

// As it stands, it has no tools.
class tool_source {
public:
    virtual ~tool_source() = default;

    virtual pointer_tool* current_tool() { return nullptr; }
    virtual pointer_tool* tool_at(tool_id /*id*/) { return nullptr; }
    virtual void select_tool(tool_id /*id*/) {}

    // The view is being destroyed: no tool may stay attached to it.
    virtual void forget_view(view& /*closing*/) {}

    bool is_current(tool_id id) {
        const pointer_tool* tool = current_tool();
        return tool && tool->id() == id;
    }
};

tool_source& tools();

// The caller keeps the source alive; null returns to the empty one.
void set_tool_source(tool_source* source);

}  // namespace mesaform
