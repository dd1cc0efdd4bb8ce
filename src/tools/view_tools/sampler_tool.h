// Picks an elevation from the heightfield: the primary user elevation, or with the right button the secondary.
#pragma once

#include "settings/user_elevs.h"
#include "tools/tool.h"

namespace mesaform {

class sampler_tool : public tool {
public:
    sampler_tool() : tool(tool_id::sampler, "Sample") {}

    bool takes_right_button() const override { return true; }
    bool usable_while_floating() const override { return true; }
    void set_cursor(bool pressed, const pointer_position& position) override;

    void build_settings_panel(tool_settings_panel& panel) override;

protected:
    bool on_hover(tool_event& event) override;
    bool on_left_drag(tool_event& event) override;
    bool on_left_up(tool_event& event) override;
    bool on_right_drag(tool_event& event) override;
    bool on_right_up(tool_event& event) override;

private:
    void sample(const pointer_position& position, user_elev which) const;
};

}  // namespace mesaform
