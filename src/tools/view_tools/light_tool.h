// Drags the view's light about, at the height that it has.
#pragma once

#include "tools/tool.h"

namespace mesaform {

// Keeps no state between events: the pane holds the light's position, and the label reads it from
// there.
class light_tool : public tool {
public:
    light_tool() : tool(tool_id::light, "Light") {}

    bool usable_while_floating() const override { return true; }
    void set_cursor(bool pressed, const pointer_position& position) override;

    void build_settings_panel(tool_settings_panel& panel) override;
    void show_settings(tool_settings_panel& panel) override;

protected:
    bool on_hover(tool_event& event) override;
    bool on_left_down(tool_event& event) override;
    bool on_left_drag(tool_event& event) override;
    bool on_left_up(tool_event& event) override;

private:
    // `is_final` is false while dragging and true on release, so a press without a drag still ends
    // in one final move.
    void move_light(const pointer_position& position, bool is_final);
};

}  // namespace mesaform
