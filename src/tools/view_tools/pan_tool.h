// Drags the map about in its pane. The middle button borrows this tool, whichever is current.
#pragma once

#include "tools/tool.h"

namespace mesaform {

class pan_tool : public tool {
public:
    pan_tool() : tool(tool_id::pan, "Pan") {}

    bool usable_while_floating() const override { return true; }
    void set_cursor(bool pressed, const pointer_position& position) override;

    void build_settings_panel(tool_settings_panel& panel) override;

protected:
    bool on_hover(tool_event& event) override;
    bool on_left_drag(tool_event& event) override;
    bool on_right_drag(tool_event& event) override;
};

}  // namespace mesaform
