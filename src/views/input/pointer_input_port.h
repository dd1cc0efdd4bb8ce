// A pane, as the pointer input context sees it. Wherever a hook is given a tool, that may be null.
#pragma once

#include "foundation/geometry/int_rect.h"
#include "platform/input/tablet.h"
#include "views/input/pointer_tool.h"

namespace mesaform {

enum class pointer_button { left, right, middle };

class pointer_input_port {
public:
    virtual ~pointer_input_port() = default;

    // Says where a pixel of the pane is on the heightfield. When it throws, the event goes out as far as it was filled.
    virtual void fill_event(quorin::int_point point, const pointer_tool* tool, MSF_TOOL_EVENT_CODE kind,
                            pointer_position& position) = 0;
    virtual quorin::stylus_state tablet_sample() const = 0;

    // May change the button: the map pane turns the middle one into the left one of the pan tool.
    virtual pointer_tool* tool_for_button(pointer_button& button) = 0;
    virtual void attach_tool(pointer_tool& tool) = 0;

    virtual void before_move(pointer_tool* /*tool*/, quorin::int_point /*old_point*/) {}
    virtual void hover_done(pointer_tool* /*tool*/, const pointer_position& /*position*/) {}
    virtual void before_down(pointer_tool* /*tool*/, quorin::int_point /*point*/) {}
    virtual void before_drag(pointer_tool* /*tool*/, quorin::int_point /*point*/) {}
    virtual void after_drag(pointer_tool* /*tool*/, quorin::int_point /*point*/) {}
    virtual void before_up(pointer_tool* /*tool*/, quorin::int_point /*point*/) {}
    virtual void after_up(pointer_tool* /*tool*/, quorin::int_point /*point*/) {}

    virtual void right_click_without_tool(quorin::int_point point) = 0;
};

}  // namespace mesaform
